"""What the soak checks after every kill and every day, read without the program's own code.

The archives against the SQL Server stand-in's journal of written backups (unzip and Python's zipfile),
the FTP copies, the settings database (Python's SQLite, on a copy), the logs' encoding and line
ends, and, once a day is over, that nothing but the expected files is left anywhere.
"""
import hashlib
import json
import os
import shutil
import sqlite3
import subprocess
import time
import zipfile

TAMAM_SATIRI = " BULUT Gönderim tamamlandı."
YEDEKLENDI = ("  Dosya yedeklendi", "  Dosya yedeklenmiş")
CALISMA_DOSYALARI = {"ZuzorAzuvir.mdb", "ZuzorAzuvirKurulum.ini", "ZuzorAzuvir.ini", "ZuzorAzuvir.Log",
                     "ZuzorAzuvir.lock"}
HARF = str.maketrans({"İ": "I", "Ş": "S", "Ö": "O", "Ğ": "G", "Ü": "U", "Ç": "C",
                      "ş": "s", "ö": "o", "ğ": "g", "ü": "u", "ç": "c", " ": "_"})


def sha256_dosya(yol):
    h = hashlib.sha256()
    with open(yol, "rb") as f:
        while True:
            parca = f.read(1 << 20)
            if not parca:
                return h.hexdigest()
            h.update(parca)


def metin_denetle(yol):
    """Check 4: Windows-1254, every line ended by CR LF. None when sound."""
    with open(yol, "rb") as f:
        b = f.read()
    if not b:
        return "boş dosya: %s" % yol
    try:
        b.decode("cp1254")
    except UnicodeDecodeError as e:
        return "Windows-1254 olarak okunamıyor: %s (%s)" % (yol, e)
    if not b.endswith(b"\r\n"):
        return "son satır CR LF ile bitmiyor: %s" % yol
    for i, s in enumerate(b.split(b"\r\n")[:-1], 1):
        if b"\r" in s or b"\n" in s:
            return "%d. satırda tek başına CR ya da LF: %s" % (i, yol)
    return None


def bayraklar_oku(db_yolu, salt_okunur):
    """(SQLDB, BAK, ZIP, FTP) of every job, or None when the file cannot be read now."""
    try:
        if salt_okunur:
            c = sqlite3.connect("file:%s?mode=ro" % db_yolu, uri=True, timeout=0.2)
        else:
            c = sqlite3.connect(db_yolu, timeout=2)
        try:
            return [tuple(r) for r in c.execute("SELECT SQLDB, BAK, ZIP, FTP FROM Islemler ORDER BY Id")]
        finally:
            c.close()
    except sqlite3.Error:
        return None


class Denetci:
    def __init__(self, calisma, yedek_yol, ftp_klasoru, defter_yolu, kontrol, veritabanlari, kapatma_isareti,
                 tarih=None):
        self.calisma = calisma
        self.yedek_yol = yedek_yol  # ends with "/", as the program's YedekYol
        self.ftp_klasoru = ftp_klasoru
        self.defter_yolu = defter_yolu
        self.kontrol = kontrol
        self.veritabanlari = veritabanlari
        self.kapatma_isareti = kapatma_isareti
        self.sabit_tarih = tarih
        self.eski_gunluk = None  # the working folder's log as the previous day left it
        self.onbellek = {}
        os.makedirs(kontrol, exist_ok=True)

    # ---- names -------------------------------------------------------------------------------

    def tarih(self):
        return self.sabit_tarih or time.strftime("%d_%m_%Y")

    def run_klasoru(self):
        return self.yedek_yol + self.tarih() + "/"

    def arsiv_adi(self, db):
        return db.translate(HARF) + "_" + self.tarih() + "vRD.DLL"

    def bak_yolu(self, db):
        return os.path.join(self.calisma, db + "_" + self.tarih() + "vRD.BAK")

    def db_yolu(self):
        return os.path.join(self.calisma, "ZuzorAzuvir.mdb")

    def sifirlama_yapildi(self):
        try:
            with open(os.path.join(self.calisma, "ZuzorAzuvir.ini"), "rb") as f:
                return any(s.strip().lower().startswith(b"sonsifirlama=") for s in f.read().split(b"\n"))
        except FileNotFoundError:
            return False

    # ---- readers -----------------------------------------------------------------------------

    def defter_sonlari(self):
        """The journal's last line for every backup file."""
        sonlar = {}
        try:
            with open(self.defter_yolu, "rb") as f:
                for s in f:
                    try:
                        k = json.loads(s)
                    except ValueError:
                        continue
                    sonlar[k["yol"]] = k
        except FileNotFoundError:
            pass
        return sonlar

    def arsiv_denetle(self, yol, sonlar):
        """Check 1 for one archive: None when sound, else what is wrong."""
        try:
            st = os.stat(yol)
        except FileNotFoundError:
            return "arşiv yok: %s" % yol
        anahtar = ("arsiv", yol, st.st_size, st.st_mtime_ns, st.st_ino)
        if anahtar in self.onbellek:
            ad, ozet = self.onbellek[anahtar]
            beklenen = sonlar.get(os.path.join(self.calisma, ad))
            if beklenen and beklenen["sha256"] == ozet:
                return None
        dil = dict(os.environ, LC_ALL="C.UTF-8")
        t = subprocess.run(["unzip", "-tq", yol], env=dil, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if t.returncode != 0:
            return "unzip -t başarısız (%d): %s: %s" % (t.returncode, yol,
                                                         " ".join(t.stdout.decode(errors="replace").split())[:200])
        try:
            with zipfile.ZipFile(yol) as z:
                adlar = z.namelist()
        except zipfile.BadZipFile as e:
            return "zip okunamadı: %s: %s" % (yol, e)
        if len(adlar) != 1:
            return "%d girdi var (tek olmalı): %s: %s" % (len(adlar), yol, adlar)
        ad = adlar[0]
        beklenen = sonlar.get(os.path.join(self.calisma, ad))
        if beklenen is None:
            return "yedek defterinde %s için kayıt yok (arşiv %s)" % (os.path.join(self.calisma, ad), yol)
        h = hashlib.sha256()
        boy = 0
        with subprocess.Popen(["unzip", "-p", yol], env=dil, stdout=subprocess.PIPE) as p:
            while True:
                parca = p.stdout.read(1 << 20)
                if not parca:
                    break
                boy += len(parca)
                h.update(parca)
        if p.returncode != 0:
            return "unzip -p başarısız (%d): %s" % (p.returncode, yol)
        if h.hexdigest() != beklenen["sha256"] or boy != beklenen["boyut"]:
            return ("arşivdeki yedek, defterin son kaydıyla aynı değil: %s (%d bayt, defterde %d bayt)"
                    % (yol, boy, beklenen["boyut"]))
        self.onbellek[anahtar] = (ad, beklenen["sha256"])
        return None

    def ayni_icerik(self, a, b):
        def ozet(y):
            st = os.stat(y)
            k = ("ozet", y, st.st_size, st.st_mtime_ns, st.st_ino)
            if k not in self.onbellek:
                self.onbellek[k] = sha256_dosya(y)
            return self.onbellek[k]
        return os.path.getsize(a) == os.path.getsize(b) and ozet(a) == ozet(b)

    # ---- the checks --------------------------------------------------------------------------

    def denetle(self, gun_sonu):
        """Checks 1-6 on what is there now, with the program not running.

        Returns the findings, a list of (check number, text), and whether a hot SQLite journal was
        there."""
        k = []
        klasor = self.run_klasoru()
        sonlar = self.defter_sonlari()

        # 3: on a copy, with a hot journal beside it when there is one, as the program will see it.
        db = self.db_yolu()
        for n in os.listdir(self.kontrol):
            os.remove(os.path.join(self.kontrol, n))
        kopya = os.path.join(self.kontrol, "ZuzorAzuvir.mdb")
        shutil.copyfile(db, kopya)
        sicak = os.path.exists(db + "-journal")
        if sicak:
            shutil.copyfile(db + "-journal", kopya + "-journal")
        try:
            c = sqlite3.connect(kopya, timeout=2)
            try:
                cevap = " | ".join(str(r[0]) for r in c.execute("PRAGMA integrity_check"))
            finally:
                c.close()
        except sqlite3.Error as e:
            cevap = "açılamadı: %s" % e
        if cevap != "ok":
            k.append((3, "PRAGMA integrity_check: %s" % cevap[:300]))
        bayraklar = bayraklar_oku(kopya, False)
        if bayraklar is None:
            k.append((3, "Islemler tablosu okunamadı"))
            bayraklar = []

        # 1: every archive under its final name.
        arsivler = []
        if os.path.isdir(klasor):
            arsivler = sorted(n for n in os.listdir(klasor) if n.endswith("vRD.DLL") and not n.startswith("."))
        for n in arsivler:
            hata = self.arsiv_denetle(klasor + n, sonlar)
            if hata:
                k.append((1, hata))

        # 2 and 6 on the flags, once the day's reset has run (before it they are the previous day's).
        if self.sifirlama_yapildi():
            for ad, bak, zp, ftp in bayraklar:
                arsiv = klasor + self.arsiv_adi(ad)
                if zp and not os.path.exists(arsiv):
                    k.append((6, "%s: ZIP işaretli ama arşiv yok: %s" % (ad, arsiv)))
                if bak and not zp and not os.path.exists(self.bak_yolu(ad)):
                    k.append((6, "%s: BAK işaretli, ZIP değil, ama yedek dosyası yok: %s" % (ad, self.bak_yolu(ad))))
                if ftp:
                    uzak = os.path.join(self.ftp_klasoru, self.arsiv_adi(ad))
                    if not os.path.exists(arsiv):
                        k.append((2, "%s: FTP işaretli ama yerel arşiv yok: %s" % (ad, arsiv)))
                    elif not os.path.exists(uzak):
                        k.append((2, "%s: FTP işaretli ama sunucuda dosya yok: %s" % (ad, uzak)))
                    elif not self.ayni_icerik(arsiv, uzak):
                        k.append((2, "%s: sunucudaki dosya yerel arşivden farklı: %s" % (ad, uzak)))

        # 4 on both logs and the state file; 6 on the log lines that report a backup.
        gunlukler = [klasor + "ZuzorAzuvir.Log", os.path.join(self.calisma, "ZuzorAzuvir.Log")]
        for yol in gunlukler:
            if not os.path.exists(yol):
                if gun_sonu:
                    k.append((4, "günlük yok: %s" % yol))
                continue
            hata = metin_denetle(yol)
            if hata:
                k.append((4, hata))
            with open(yol, "rb") as f:
                icerik = f.read()
            if yol == gunlukler[1] and icerik == self.eski_gunluk:
                continue  # still the previous day's copy: its archives were moved aside
            for satir in icerik.decode("cp1254", errors="replace").split("\r\n"):
                for ek in YEDEKLENDI:
                    if satir.endswith(ek):
                        arsiv = satir[:-len(ek)]
                        if not os.path.exists(arsiv):
                            k.append((6, "günlükte '%s' ama arşiv yok: %s (%s)" % (ek.strip(), arsiv, yol)))
                        else:
                            hata = self.arsiv_denetle(arsiv, sonlar)
                            if hata:
                                k.append((6, "günlükte '%s': %s" % (ek.strip(), hata)))
        durum = os.path.join(self.calisma, "ZuzorAzuvir.ini")
        if os.path.exists(durum):
            hata = metin_denetle(durum)
            if hata:
                k.append((4, hata))

        if gun_sonu:
            beklenen = {self.arsiv_adi(ad) for ad in self.veritabanlari}
            for ad, bak, zp, ftp in bayraklar:
                if not (bak and zp and ftp):
                    k.append((6, "gün bitti ama %s işaretleri eksik: BAK=%s ZIP=%s FTP=%s" % (ad, bak, zp, ftp)))
            for n in sorted(beklenen):
                if not os.path.exists(klasor + n):
                    k.append((1, "gün bitti ama arşiv yok: %s" % (klasor + n)))
            # 5: only the expected files anywhere the program writes.
            for n in sorted(os.listdir(self.calisma)):
                if n not in CALISMA_DOSYALARI and n + "/" != self.yedek_yol[len(self.calisma) + 1:]:
                    k.append((5, "çalışma klasöründe artık: %s" % n))
            for n in sorted(os.listdir(self.yedek_yol)):
                if n != self.tarih():
                    k.append((5, "yedek klasöründe artık: %s" % n))
            for n in sorted(os.listdir(klasor)) if os.path.isdir(klasor) else []:
                if n not in beklenen and n != "ZuzorAzuvir.Log":
                    k.append((5, "gün klasöründe artık: %s" % n))
            for n in sorted(os.listdir(self.ftp_klasoru)):
                if n not in beklenen:
                    k.append((5, "FTP klasöründe artık: %s" % n))
            if os.path.exists(self.kapatma_isareti):
                k.append((5, "SistemKapat kapalıyken kapatma komutu çalıştı"))
        return k, sicak
