#!/usr/bin/python3
"""HTTPS server for tests, on 127.0.0.1: the same answer to every request, and a log of them."""
import argparse
import http.server
import ssl
import sys

from ortak import Gunluk, portu_yaz, stdin_kapaninca_cik


def secenekler():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--port-file", required=True)
    p.add_argument("--cert", required=True)
    p.add_argument("--key")
    govde = p.add_mutually_exclusive_group()
    govde.add_argument("--body", default="")
    govde.add_argument("--body-file")
    p.add_argument("--status", type=int, default=200)
    p.add_argument("--location")
    p.add_argument("--log")
    return p.parse_args()


def isleyici_sinifi(s, govde, gunluk):
    class Isleyici(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"  # keeps a 1.1 client's connection; 1.0 requests still close

        def version_string(self):
            return "ZuzorAzuvirTest/1"

        def setup(self):
            # In this request's own thread: a client that never finishes its handshake holds up
            # only itself, not the accepting loop.
            self.request.do_handshake()
            super().setup()

        def _cevapla(self):
            gunluk.yaz(method=self.command, path=self.path, request_version=self.request_version,
                       headers=dict(self.headers.items()))
            self.send_response(s.status)
            if s.location:
                self.send_header("Location", s.location)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(govde)))
            self.end_headers()
            if self.command != "HEAD":
                self.wfile.write(govde)

        do_GET = _cevapla
        do_HEAD = _cevapla

        def do_POST(self):
            self.rfile.read(int(self.headers.get("Content-Length", 0)))
            self._cevapla()

    return Isleyici


class Sunucu(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client refusing our certificate is an expected event in these tests, not a traceback.
        print("request from %s failed: %s" % (client_address, sys.exc_info()[1]), file=sys.stderr)


def main():
    s = secenekler()
    stdin_kapaninca_cik()
    if s.body_file:
        with open(s.body_file, "rb") as f:
            govde = f.read()
    else:
        govde = s.body.encode("utf-8")

    baglam = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    baglam.minimum_version = ssl.TLSVersion.TLSv1_2
    baglam.load_cert_chain(s.cert, s.key)

    sunucu = Sunucu(("127.0.0.1", 0), isleyici_sinifi(s, govde, Gunluk(s.log)))
    sunucu.socket = baglam.wrap_socket(sunucu.socket, server_side=True, do_handshake_on_connect=False)
    portu_yaz(s.port_file, sunucu.server_address[1])
    sunucu.serve_forever()


if __name__ == "__main__":
    main()
