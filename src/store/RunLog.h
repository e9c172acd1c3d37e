#pragma once
// The run log: ordered text lines in memory (the settings window's hidden Memo1), saved as
// "ZuzorAzuvir.Log" in Windows-1254 with CR LF after every line, and mailed as text.
#include <QObject>
#include <QStringList>

class RunLog : public QObject {
    Q_OBJECT
public:
    static constexpr auto DosyaAdi = "ZuzorAzuvir.Log";
    // The lines the program reads back from a saved log (the tray's night, the past days): a
    // failure's beginning, and the end of the send stage.
    static QString hataBasi() { return QStringLiteral(" HATA: "); }
    static QString bulutTamam() { return QStringLiteral(" BULUT Gönderim tamamlandı."); }
    // The completed day's outcome, just before the send stage's end: how many of the jobs were backed up
    // and sent, and which were not (" Gün sonu: 2/3 veritabanı yedeklendi ve buluta gönderildi;
    // eksik: Stok."). gunSonuOku reads the two counts back; false for any other line.
    static QString gunSonu(int gonderilen, int toplam, const QStringList &eksikler);
    static bool gunSonuOku(const QString &satir, int &gonderilen, int &toplam);

    explicit RunLog(QObject *parent = nullptr);

    const QStringList &lines() const { return lines_; }
    // Adds one line; a control character in it (but a tab) becomes "?".
    void addLine(const QString &line);
    // Adds it unless the log ends with it already: one message reported on two paths (the run's
    // error and the service's journal of it) is said once. Whether it was added.
    bool addLineOnce(const QString &line);
    void clear();
    void addHeader();

    // The day's log: loaded from the run folder when it is there, else started anew with the
    // header and saved at once in the run folder (only there). When memory already holds that
    // folder's log (an earlier invocation of this program run), it is kept: it has every line of
    // the file and the lines not yet saved, which a reload would lose.
    void gunlukAc(const QString &runFolder);

    // A line for the day's log that may not be open yet: added now, and added again to a day's log
    // that gunlukAc starts or loads before the next save.
    void notEkle(const QString &line);

    void load(const QString &path);  // the lines become exactly the file's lines
    void save(const QString &path) const; // replaces the file whole, never half-written
    QString text() const;            // every line followed by CR LF, for the mail

signals:
    void changed();

private:
    QStringList lines_;
    QString dayFolder_; // the run folder whose log the lines are
    QStringList notes_; // lines notEkle keeps for a day's log to come
};
