#!/usr/bin/python3
"""FTP server for tests (pyftpdlib), explicit FTPS on request, on 127.0.0.1 at a port of its own.

Besides a well-behaved server it can play the faulty ones a client meets in the field: one that
loses half of every upload or download, one whose LIST is whatever bytes it is given, one without MLSD, one
that never says a word, and one that stops reading in the middle of an upload. Uploads can also be
received slowly, so that a test can act while one is under way.
"""
import argparse
import logging
import os
import socket
import sys

from ortak import Gunluk, portu_yaz, stdin_kapaninca_cik


def secenekler():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--port-file", required=True)
    p.add_argument("--log")
    p.add_argument("--user", default="zuzor")
    p.add_argument("--password", default="Parola.1")
    p.add_argument("--home", default=".")
    p.add_argument("--tls-cert")
    p.add_argument("--tls-key")
    p.add_argument("--tls-required", action="store_true")
    p.add_argument("--truncate-stor", action="store_true")
    p.add_argument("--truncate-retr", action="store_true",
                   help="every download sends the first half of the file, then reports it complete")
    p.add_argument("--list-file")
    p.add_argument("--no-mlsd", action="store_true")
    p.add_argument("--no-size", action="store_true")
    p.add_argument("--silent", action="store_true")
    p.add_argument("--stall-after-bytes", type=int, default=-1)
    p.add_argument("--die-after-bytes", type=int, default=-1,
                   help="the whole server exits, as if killed, once an upload has brought this many bytes")
    p.add_argument("--stor-reply", metavar="REPLY",
                   help="every upload is answered with this reply in place of 226 (vsftpd's full disk: "
                        "'451 Failure writing to local file.'); the connection stays")
    p.add_argument("--login-reply", metavar="REPLY",
                   help="a refused login is answered with this whole reply (control characters allowed)")
    p.add_argument("--upload-limit", type=int, default=0, metavar="BYTES_PER_SECOND",
                   help="receive uploads no faster than this (pyftpdlib's throttling: bursts, then pauses)")
    return p.parse_args()


def sessiz_calis(s, gunluk):
    # Plain sockets: pyftpdlib would send its greeting, and this server must not even do that.
    dinleyici = socket.create_server(("127.0.0.1", 0))
    portu_yaz(s.port_file, dinleyici.getsockname()[1])
    acik = []  # held so they are never closed
    while True:
        baglanti, _ = dinleyici.accept()
        acik.append(baglanti)
        gunluk.yaz(event="connect")


def tls_baglami(s):
    from OpenSSL import SSL

    baglam = SSL.Context(SSL.TLS_SERVER_METHOD)
    baglam.set_min_proto_version(SSL.TLS1_2_VERSION)
    baglam.set_options(SSL.OP_NO_COMPRESSION)
    baglam.use_certificate_chain_file(s.tls_cert)
    baglam.use_privatekey_file(s.tls_key or s.tls_cert)
    return baglam


def isleyici_sinifi(s, gunluk):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import DTPHandler, FTPHandler
    from pyftpdlib.ioloop import RetryError

    if s.tls_cert:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        taban, veri_tabani = TLS_FTPHandler, TLS_DTPHandler
    else:
        taban, veri_tabani = FTPHandler, DTPHandler

    if s.upload_limit > 0:
        from pyftpdlib.handlers import ThrottledDTPHandler

        # Slow uploads give a test time to act while a transfer is under way; over TLS the
        # throttling sits below the TLS layer.
        tabanlar = (ThrottledDTPHandler,) if veri_tabani is DTPHandler else (veri_tabani, ThrottledDTPHandler)
        veri_tabani = type("KisitliVeriKanali", tabanlar, {"read_limit": s.upload_limit})

    hazir_liste = None
    if s.list_file:
        with open(s.list_file, "rb") as f:
            hazir_liste = f.read()

    class VeriKanali(veri_tabani):
        def readable(self):
            # curl starts the TLS handshake on a data connection as soon as it connects, before
            # it sends LIST or STOR; pyftpdlib 1.5.7 takes that early ClientHello for a dead
            # channel and closes it. A handshake in progress is always worth reading.
            if getattr(self, "_ssl_accepting", False):
                return True
            return super().readable()

        def recv(self, boyut):
            if self.receive and 0 <= s.die_after_bytes:
                parca = super().recv(boyut)
                if self.tot_bytes_received + len(parca) >= s.die_after_bytes:
                    if self.file_obj is not None:
                        self.file_obj.write(parca)
                        self.file_obj.flush()
                    os._exit(3)
                return parca
            if not self.receive or s.stall_after_bytes < 0:
                return super().recv(boyut)
            kalan = s.stall_after_bytes - self.tot_bytes_received
            if kalan <= 0:
                self._takil()
                raise RetryError
            parca = super().recv(min(boyut, kalan))
            if len(parca) >= kalan:
                self._takil()
            return parca

        def close(self):
            # Cut before the 226 goes out (pyftpdlib's on_file_received comes after it), so a
            # client that hears "complete" finds the shorter file whatever it does next.
            if (s.truncate_stor and self.receive and self.transfer_finished
                    and not getattr(self, "_kesildi", False)
                    and self.file_obj is not None and not self.file_obj.closed):
                self._kesildi = True
                self.file_obj.flush()
                tanitici = self.file_obj.fileno()
                os.truncate(tanitici, os.fstat(tanitici).st_size // 2)
            super().close()

        def _takil(self):
            # Off the event loop, as pyftpdlib's own throttling pauses a channel: the socket stays
            # open, nothing reads it again, and the client's send buffer fills up.
            self.del_channel()
            self.ioloop.call_later(0, self._dosyayi_bosalt)

        def _dosyayi_bosalt(self):
            if self.file_obj is not None and not self.file_obj.closed:
                self.file_obj.flush()

    if s.stall_after_bytes >= 0:
        VeriKanali.timeout = 0  # no idle time-out either: it would close the stalled channel

    class Isleyici(taban):
        dtp_handler = VeriKanali
        banner = "ZuzorAzuvir test FTP"
        auth_failed_timeout = 0  # pyftpdlib waits 3 s before a 530; no test needs that

        def respond(self, yanit, *args, **kwargs):
            if s.stor_reply and yanit.startswith("226") and getattr(self, "_son_komut", "") in ("STOR", "APPE"):
                yanit = s.stor_reply
            elif s.login_reply and yanit.startswith("530") and getattr(self, "_son_komut", "") == "PASS":
                yanit = s.login_reply
            return super().respond(yanit, *args, **kwargs)

        def pre_process_command(self, line, cmd, arg):
            self._son_komut = cmd
            # Before pyftpdlib looks at it, so refused and unknown commands are there too.
            gunluk.yaz(cmd=cmd, arg=arg, tls=bool(getattr(self, "_ssl_established", False)))
            return super().pre_process_command(line, cmd, arg)

        def ftp_RETR(self, dosya):
            if not s.truncate_retr:
                return super().ftp_RETR(dosya)
            with open(dosya, "rb") as f:
                veri = f.read()
            self.push_dtp_data(veri[: len(veri) // 2], cmd="RETR")
            return dosya

        def ftp_LIST(self, yol):
            if hazir_liste is None:
                return super().ftp_LIST(yol)
            self.push_dtp_data(hazir_liste, cmd="LIST")
            return yol

    cikan = (("MLSD", "MLST") if s.no_mlsd else ()) + (("SIZE",) if s.no_size else ())
    if cikan:
        Isleyici.proto_cmds = {k: v for k, v in taban.proto_cmds.items() if k not in cikan}
    if s.tls_cert:
        Isleyici.ssl_context = tls_baglami(s)
        Isleyici.tls_control_required = s.tls_required
        Isleyici.tls_data_required = s.tls_required

    os.makedirs(s.home, exist_ok=True)
    yetki = DummyAuthorizer()
    yetki.add_user(s.user, s.password, s.home, perm="elradfmwMT")
    Isleyici.authorizer = yetki
    return Isleyici


def main():
    s = secenekler()
    logging.basicConfig(level=logging.INFO, stream=sys.stderr)
    stdin_kapaninca_cik()
    gunluk = Gunluk(s.log)
    if s.silent:
        sessiz_calis(s, gunluk)
        return

    from pyftpdlib.servers import FTPServer

    sunucu = FTPServer(("127.0.0.1", 0), isleyici_sinifi(s, gunluk))
    portu_yaz(s.port_file, sunucu.address[1])
    sunucu.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
