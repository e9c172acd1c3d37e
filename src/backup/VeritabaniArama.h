#pragma once
// The database picker's work: the search over the server's catalogue for databases that no job
// names yet (which also counts them for the balloon and the state file), and jobs made from it.
#include <QList>
#include <QObject>
#include <QString>

class Gosterge;
class Saat;
class SqlSunucuBaglantisi;
class Store;

struct KatalogSatiri {
    QString name;
    QString filename;
};

class VeritabaniArama : public QObject {
    Q_OBJECT
public:
    VeritabaniArama(Store &store, SqlSunucuBaglantisi &sqlServer, Gosterge &gosterge, const Saat &saat,
                    QObject *parent = nullptr);

    // The search box's text (cxTextEdit1), kept between searches; % and _ keep their LIKE meaning.
    const QString &aramaMetni() const { return aramaMetni_; }
    void setAramaMetni(const QString &metin) { aramaMetni_ = metin; }

    // The search with the current text. Returns the count; on a failed query the result stays
    // empty, nothing is written, no count is kept and the error is raised.
    int Bul();
    // One new job from the current result row (none when the result is empty).
    void Sec();
    // One new job per result row, in the result's order; stops at a refused commit.
    void TumSec();

    const QList<KatalogSatiri> &sonuc() const { return sonuc_; }
    // The count of the last search; -1 while one runs and after one failed.
    int sayi() const { return sayi_; }
    int current() const { return current_; }
    void setCurrent(int row);

    // The catalogue query as sent, for a search text and the names that already have a job.
    static QString katalogSorgusu(const QStringList &varolanlar);

signals:
    void sonucDegisti(); // the result, its current row or the count changed

private:
    QStringList isAdlari();
    void isYap(const QString &ad);

    Store &store_;
    SqlSunucuBaglantisi &sqlServer_;
    Gosterge &gosterge_;
    const Saat &saat_;
    QString aramaMetni_;
    QList<KatalogSatiri> sonuc_;
    int current_ = -1;
    int sayi_ = -1;
};
