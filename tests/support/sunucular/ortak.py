"""What the local test servers share: the port file, the JSON log, leaving when stdin closes."""
import json
import os
import threading


def portu_yaz(yol, port):
    # Written under another name and renamed, so a reader never sees half a number.
    gecici = yol + ".yaziliyor"
    with open(gecici, "w", encoding="ascii") as dosya:
        dosya.write("%d\n" % port)
    os.replace(gecici, yol)


class Gunluk:
    """One JSON object per line, flushed at once: a test reads the file while the server runs."""

    def __init__(self, yol):
        self._dosya = open(yol, "a", encoding="utf-8") if yol else None
        self._kilit = threading.Lock()

    def yaz(self, **alanlar):
        if self._dosya is None:
            return
        satir = json.dumps(alanlar)
        with self._kilit:
            self._dosya.write(satir + "\n")
            self._dosya.flush()


def stdin_kapaninca_cik():
    """The test keeps our stdin open as a pipe; when it closes (the test ended or died), we go too."""

    def bekle():
        try:
            while os.read(0, 4096):
                pass
        except OSError:
            pass
        os._exit(0)

    threading.Thread(target=bekle, name="stdin", daemon=True).start()
