#!/usr/bin/python3
"""SMTP server for tests (aiosmtpd), with STARTTLS and AUTH LOGIN on request, on 127.0.0.1.

Every accepted message is kept as <dir>/<n>.eml (the bytes that came after DATA, dot-unstuffed)
and <dir>/<n>.json (envelope, whether it came under TLS, who logged in).
"""
import argparse
import asyncio
import json
import logging
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult

from ortak import Gunluk, portu_yaz, stdin_kapaninca_cik


def secenekler():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--port-file", required=True)
    p.add_argument("--dir", required=True)
    p.add_argument("--log")
    p.add_argument("--tls-cert")
    p.add_argument("--tls-key")
    p.add_argument("--auth-login", metavar="USER:PASSWORD")
    p.add_argument("--refuse-rcpt", metavar="SUBSTRING")
    return p.parse_args()


class Sunucu(SMTP):
    # The prompts most servers send; aiosmtpd's own are "User Name\0" and "Password\0".
    AuthLoginUsernameChallenge = "Username:"
    AuthLoginPasswordChallenge = "Password:"

    def __init__(self, gunluk, *args, **kwargs):
        self._gunluk = gunluk
        super().__init__(*args, **kwargs)
        # Every command is logged on its way to its handler, so a test sees the order the client
        # used (STARTTLS before AUTH, AUTH before MAIL) and which of them went over TLS.
        for ad, yontem in list(self._smtp_methods.items()):
            self._smtp_methods[ad] = self._kaydederek(ad, yontem)

    def _kaydederek(self, ad, yontem):
        async def sarili(arg):
            self._gunluk.yaz(cmd=ad, arg=arg or "", tls=self.session.ssl is not None)
            await yontem(arg)

        return sarili


class Isleyici:
    def __init__(self, s, gunluk):
        self._klasor = s.dir
        self._gunluk = gunluk
        self._reddedilen = s.refuse_rcpt
        self.kimlik = None
        if s.auth_login:
            kullanici, _, parola = s.auth_login.partition(":")
            self.kimlik = (kullanici.encode("utf-8"), parola.encode("utf-8"))
        self._sayi = 0

    def dogrula(self, sunucu, oturum, zarf, mekanizma, veri):
        basarili = self.kimlik is not None and (veri.login, veri.password) == self.kimlik
        self._gunluk.yaz(event="auth", mechanism=mekanizma, success=basarili,
                         login=veri.login.decode("utf-8", "replace"),
                         password=veri.password.decode("utf-8", "replace"))
        if basarili:
            return AuthResult(success=True, auth_data={"mechanism": mekanizma,
                                                       "login": veri.login.decode("utf-8", "replace")})
        # handled=False makes aiosmtpd answer 535; with handled=True it answers nothing at all
        # and the client waits for its time-out.
        return AuthResult(success=False, handled=False)

    async def handle_EHLO(self, sunucu, oturum, zarf, ad, yanitlar):
        # With this hook aiosmtpd leaves remembering the greeting to us.
        oturum.host_name = ad
        if self.kimlik is None:
            # aiosmtpd announces "AUTH" even with no mechanism left; a server without AUTH says nothing.
            yanitlar = [y for y in yanitlar if not y.startswith("250-AUTH")]
        return yanitlar

    async def handle_RCPT(self, sunucu, oturum, zarf, adres, secenek):
        if self._reddedilen and self._reddedilen in adres:
            return "550 5.1.1 Recipient address rejected"
        zarf.rcpt_tos.append(adres)
        zarf.rcpt_options.extend(secenek)
        return "250 OK"

    async def handle_DATA(self, sunucu, oturum, zarf):
        self._sayi += 1
        taban = os.path.join(self._klasor, str(self._sayi))
        with open(taban + ".eml", "wb") as f:
            f.write(zarf.original_content)
        giris = oturum.auth_data if oturum.authenticated else None
        ozet = {
            "mail_from": zarf.mail_from,
            "rcpt_tos": zarf.rcpt_tos,
            "mail_options": zarf.mail_options,
            "tls": oturum.ssl is not None,
            "auth_mechanism": giris["mechanism"] if giris else None,
            "login": giris["login"] if giris else None,
        }
        # The .json is the sign that a message is complete: it appears, renamed, after the .eml.
        with open(taban + ".json.yaziliyor", "w", encoding="utf-8") as f:
            json.dump(ozet, f)
        os.replace(taban + ".json.yaziliyor", taban + ".json")
        return "250 OK"


def main():
    s = secenekler()
    logging.basicConfig(level=logging.INFO, stream=sys.stderr)
    stdin_kapaninca_cik()
    os.makedirs(s.dir, exist_ok=True)
    gunluk = Gunluk(s.log)
    isleyici = Isleyici(s, gunluk)

    tls = None
    if s.tls_cert:
        tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        tls.minimum_version = ssl.TLSVersion.TLSv1_2
        tls.load_cert_chain(s.tls_cert, s.tls_key)

    dongu = asyncio.new_event_loop()
    asyncio.set_event_loop(dongu)

    def yeni_oturum():
        return Sunucu(
            gunluk, isleyici, loop=dongu,
            hostname="localhost",  # socket.getfqdn() may wait on DNS
            decode_data=False,  # raw bytes kept, and 8BITMIME announced
            tls_context=tls,
            # As a mail provider does: AUTH only over TLS when TLS is there, and then required.
            auth_require_tls=tls is not None,
            auth_required=isleyici.kimlik is not None,
            auth_exclude_mechanism=["PLAIN"] if isleyici.kimlik else ["PLAIN", "LOGIN"],
            authenticator=isleyici.dogrula,
        )

    sunucu = dongu.run_until_complete(dongu.create_server(yeni_oturum, "127.0.0.1", 0))
    portu_yaz(s.port_file, sunucu.sockets[0].getsockname()[1])
    dongu.run_forever()


if __name__ == "__main__":
    main()
