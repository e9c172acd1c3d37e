#!/usr/bin/python3
"""Proves the soak's checks catch what they are for: a sound day built by hand passes, and each
fault planted in a copy of it is reported by the check meant for it. A check that passed everything
would make every soak look clean; the soak runs this first.

  tests/support/soak/denetim_sinamasi.py
"""
import hashlib
import json
import os
import shutil
import sqlite3
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from denetim import TAMAM_SATIRI, Denetci  # noqa: E402

TARIH = "01_02_2030"
VERITABANLARI = ["Muhasebe 2026", "Müşteri Kayıt", "Stok"]


def crlf(satirlar):
    return "".join(s + "\r\n" for s in satirlar).encode("cp1254")


class Gun:
    """A completed day as the program leaves it, made without the program."""

    def __init__(self, kok):
        self.kok = kok
        self.calisma = os.path.join(kok, "calisma")
        self.yedek = os.path.join(self.calisma, "yedek") + "/"
        self.run = self.yedek + TARIH + "/"
        self.ftp = os.path.join(kok, "ftp")
        self.defter = os.path.join(kok, "defter.jsonl")
        for d in (self.run, self.ftp):
            os.makedirs(d)
        self.d = Denetci(self.calisma, self.yedek, self.ftp, self.defter, os.path.join(kok, "kontrol"),
                         VERITABANLARI, os.path.join(kok, "kapatildi"), tarih=TARIH)
        c = sqlite3.connect(self.db)
        c.execute("CREATE TABLE Islemler (Id INTEGER PRIMARY KEY AUTOINCREMENT, SQLDB VARCHAR(255), "
                  "BAK BOOLEAN NOT NULL DEFAULT 0, FTP BOOLEAN NOT NULL DEFAULT 0, ZIP BOOLEAN NOT NULL DEFAULT 0)")
        c.execute("CREATE INDEX IslemAd ON Islemler (SQLDB)")
        satirlar = ["Zuzorazuvir ", "yedekleme...", "", ""]
        with open(self.defter, "w") as defter:
            for i, ad in enumerate(VERITABANLARI):
                c.execute("INSERT INTO Islemler (SQLDB, BAK, ZIP, FTP) VALUES (?, 1, 1, 1)", (ad,))
                bak_adi = "%s_%svRD.BAK" % (ad, TARIH)
                icerik = self.icerik(i)
                defter.write(json.dumps({"yol": os.path.join(self.calisma, bak_adi), "boyut": len(icerik),
                                         "sha256": hashlib.sha256(icerik).hexdigest()}) + "\n")
                arsiv = self.arsiv(ad)
                with zipfile.ZipFile(arsiv, "w", zipfile.ZIP_DEFLATED) as z:
                    z.writestr(bak_adi, icerik)
                shutil.copyfile(arsiv, os.path.join(self.ftp, os.path.basename(arsiv)))
                satirlar.append(arsiv + "  Dosya yedeklendi")
        c.commit()
        c.close()
        satirlar.append(TAMAM_SATIRI)
        for yol in (self.run + "ZuzorAzuvir.Log", os.path.join(self.calisma, "ZuzorAzuvir.Log")):
            with open(yol, "wb") as f:
                f.write(crlf(satirlar))
        self.yaz("ZuzorAzuvir.ini", crlf(["[Durum]", "SonSifirlama=2030-02-01", "BulutEnd=1 Feb 2030 10:00:00"]))
        self.yaz("ZuzorAzuvirKurulum.ini", crlf(["[Kurulum]"]))
        self.yaz("ZuzorAzuvir.lock", b"1\nzuzorazuvir\nmakine\n")

    @property
    def db(self):
        return os.path.join(self.calisma, "ZuzorAzuvir.mdb")

    @staticmethod
    def icerik(i, ek=b""):
        return (b"tdsstandin backup %d\n" % i) + os.urandom(20000) + b"\0" * 30000 + ek

    def arsiv(self, ad):
        return self.run + self.d.arsiv_adi(ad)

    def yaz(self, ad, bayt):
        with open(os.path.join(self.calisma, ad), "wb") as f:
            f.write(bayt)

    def sql(self, komut):
        c = sqlite3.connect(self.db)
        c.execute(komut)
        c.commit()
        c.close()


# ---- the faults ------------------------------------------------------------------------------

def baska_yedek(g):
    ad = VERITABANLARI[1]
    with zipfile.ZipFile(g.arsiv(ad), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("%s_%svRD.BAK" % (ad, TARIH), g.icerik(1))


def yarim_arsiv(g):
    yol = g.arsiv(VERITABANLARI[0])
    os.truncate(yol, os.path.getsize(yol) // 2)


def iki_girdi(g):
    with zipfile.ZipFile(g.arsiv(VERITABANLARI[2]), "a", zipfile.ZIP_DEFLATED) as z:
        z.writestr("fazla.txt", b"x")


def deftersiz(g):
    os.remove(g.defter)


def uzak_farkli(g):
    yol = os.path.join(g.ftp, os.path.basename(g.arsiv(VERITABANLARI[0])))
    with open(yol, "r+b") as f:
        f.seek(100)
        b = f.read(1)
        f.seek(100)
        f.write(bytes([b[0] ^ 1]))


def uzak_yok(g):
    os.remove(os.path.join(g.ftp, os.path.basename(g.arsiv(VERITABANLARI[2]))))


def bozuk_vt(g):
    # The index's page, overwritten: the table still reads, only the integrity check sees it.
    c = sqlite3.connect(g.db)
    sayfa = c.execute("PRAGMA page_size").fetchone()[0]
    kok = c.execute("SELECT rootpage FROM sqlite_master WHERE name = 'IslemAd'").fetchone()[0]
    c.close()
    with open(g.db, "r+b") as f:
        f.seek((kok - 1) * sayfa + 8)
        f.write(os.urandom(200))


def yalniz_lf(g):
    yol = g.run + "ZuzorAzuvir.Log"
    with open(yol, "ab") as f:
        f.write(b"son satir\n")


def cp1254_disi(g):
    yol = os.path.join(g.calisma, "ZuzorAzuvir.Log")
    with open(yol, "ab") as f:
        f.write(b"\x81\r\n")


def durum_lf(g):
    g.yaz("ZuzorAzuvir.ini", b"[Durum]\nSonSifirlama=2030-02-01\n")


def bos_gunluk(g):
    open(g.run + "ZuzorAzuvir.Log", "wb").close()


def gecici_arsiv(g):
    open(g.run + ".Stok_%svRD.DLL.3fa2c1.tmp" % TARIH, "wb").close()


def bak_kaldi(g):
    g.yaz("Stok_%svRD.BAK" % TARIH, b"x")


def journal_kaldi(g):
    g.yaz("ZuzorAzuvir.mdb-journal", b"")


def kayit_gecicisi(g):
    g.yaz("ZuzorAzuvir.ini.Ab12Cd", b"[Durum]\r\n")


def fazla_uzak(g):
    open(os.path.join(g.ftp, "eski.DLL"), "wb").close()


def kapatildi(g):
    open(os.path.join(g.kok, "kapatildi"), "wb").close()


def zip_arsivsiz(g):
    os.remove(g.arsiv(VERITABANLARI[1]))
    g.sql("UPDATE Islemler SET FTP = 0")


def bak_dosyasiz(g):
    ad = VERITABANLARI[2]
    os.remove(g.arsiv(ad))
    g.sql("UPDATE Islemler SET ZIP = 0, FTP = 0 WHERE SQLDB = 'Stok'")


def gunlukte_hayalet(g):
    yol = g.run + "ZuzorAzuvir.Log"
    with open(yol, "ab") as f:
        f.write(crlf([g.run + "Yok_%svRD.DLL  Dosya yedeklenmiş" % TARIH]))


def isaret_eksik(g):
    g.sql("UPDATE Islemler SET FTP = 0 WHERE SQLDB = 'Stok'")


# ---- what must pass --------------------------------------------------------------------------

def sifirlamadan_once(g):
    # The previous day's flags and archives: the run folder was set aside, the reset not yet run.
    shutil.rmtree(g.run)
    for n in os.listdir(g.ftp):
        os.remove(os.path.join(g.ftp, n))
    os.remove(g.defter)
    g.yaz("ZuzorAzuvir.ini", crlf(["[Durum]", "BulutEnd=1 Feb 2030 10:00:00"]))
    with open(os.path.join(g.calisma, "ZuzorAzuvir.Log"), "rb") as f:
        g.d.eski_gunluk = f.read()


def yarim_gun(g):
    # Killed after the first archive: the rest neither backed up nor sent, a backup file waiting.
    g.sql("UPDATE Islemler SET FTP = 0")
    g.sql("UPDATE Islemler SET BAK = 0, ZIP = 0 WHERE SQLDB = 'Stok'")
    g.sql("UPDATE Islemler SET ZIP = 0 WHERE SQLDB = 'Müşteri Kayıt'")
    os.remove(g.arsiv("Stok"))
    os.remove(g.arsiv("Müşteri Kayıt"))
    g.yaz("Müşteri Kayıt_%svRD.BAK" % TARIH, b"set")
    g.yaz("ZuzorAzuvir.mdb-journal", b"")
    open(g.run + ".Stok_%svRD.DLL.00ff.tmp" % TARIH, "wb").close()
    for n in os.listdir(g.ftp):
        os.remove(os.path.join(g.ftp, n))
    for yol in (g.run + "ZuzorAzuvir.Log", os.path.join(g.calisma, "ZuzorAzuvir.Log")):
        with open(yol, "wb") as f:
            f.write(crlf(["Zuzorazuvir ", "yedekleme...", g.arsiv("Muhasebe 2026") + "  Dosya yedeklendi"]))


HATALAR = [
    ("arşivdeki yedek defterin son kaydı değil", True, 1, baska_yedek),
    ("yarım arşiv", False, 1, yarim_arsiv),
    ("iki girdili arşiv", False, 1, iki_girdi),
    ("defterde kaydı olmayan arşiv", False, 1, deftersiz),
    ("sunucudaki kopya farklı", False, 2, uzak_farkli),
    ("FTP işaretli, sunucuda kopya yok", False, 2, uzak_yok),
    ("bozuk ayar veritabanı", False, 3, bozuk_vt),
    ("günlükte yalnız LF", False, 4, yalniz_lf),
    ("günlükte Windows-1254 dışı bayt", False, 4, cp1254_disi),
    ("durum dosyasında yalnız LF", False, 4, durum_lf),
    ("boş günlük", False, 4, bos_gunluk),
    ("gizli geçici arşiv kaldı", True, 5, gecici_arsiv),
    ("yedek dosyası kaldı", True, 5, bak_kaldi),
    ("SQLite -journal kaldı", True, 5, journal_kaldi),
    ("kayıt geçicisi kaldı", True, 5, kayit_gecicisi),
    ("FTP klasöründe fazla dosya", True, 5, fazla_uzak),
    ("kapatma komutu çalıştı", True, 5, kapatildi),
    ("ZIP işaretli, arşiv yok", False, 6, zip_arsivsiz),
    ("BAK işaretli, ZIP değil, yedek dosyası yok", False, 6, bak_dosyasiz),
    ("günlük olmayan arşivi yedeklendi diyor", False, 6, gunlukte_hayalet),
    ("gün bitti, işaret eksik", True, 6, isaret_eksik),
]
SAGLAMLAR = [
    ("sağlam gün, gün sonunda", True, None),
    ("sağlam gün, gün ortasında", False, None),
    ("sıfırlamadan önceki işaretler", False, sifirlamadan_once),
    ("yarım kalmış gün", False, yarim_gun),
]


def calistir():
    """Failures as text; empty when every check did its work."""
    hatalar = []
    with tempfile.TemporaryDirectory(prefix="zuzorazuvir-denetim.") as tmp:
        for i, (ad, gun_sonu, degistir) in enumerate(SAGLAMLAR):
            g = Gun(os.path.join(tmp, "s%d" % i))
            if degistir:
                degistir(g)
            bulgular, _ = g.d.denetle(gun_sonu)
            if bulgular:
                hatalar.append("%s: yersiz bulgu %s" % (ad, bulgular))
        for i, (ad, gun_sonu, no, degistir) in enumerate(HATALAR):
            g = Gun(os.path.join(tmp, "h%d" % i))
            degistir(g)
            bulgular, _ = g.d.denetle(gun_sonu)
            if not any(n == no for n, _ in bulgular):
                hatalar.append("%s: denetim %d görmedi (bulgular: %s)" % (ad, no, bulgular))
    return hatalar


if __name__ == "__main__":
    sonuc = calistir()
    for h in sonuc:
        print(h)
    print("%d durum, %d hata" % (len(HATALAR) + len(SAGLAMLAR), len(sonuc)))
    sys.exit(1 if sonuc else 0)
