#include "store/RunLog.h"

#include <QRegularExpression>

#include "platform/DenetimKarakteri.h"
#include "platform/Hata.h"
#include "platform/Kod1254.h"
#include "platform/PrivateFile.h"
#include "platform/SistemHatasi.h"
#include "platform/Urun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {
const QString Cizgi = QString(43, u'-');

QString yerel(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}
} // namespace

RunLog::RunLog(QObject *parent)
    : QObject(parent)
    , lines_{QStringLiteral("Zuzorazuvir "), QStringLiteral("yedekleme..."), QString(), QString()}
{
}

namespace {
// A line break inside a value (a database name) must not start a line of its own.
QString tekSatir(const QString &line)
{
    return denetimsiz(line);
}
} // namespace

QString RunLog::gunSonu(int gonderilen, int toplam, const QStringList &eksikler)
{
    const QString satir = QStringLiteral(" Gün sonu: %1/%2 veritabanı yedeklendi ve buluta gönderildi").arg(gonderilen).arg(toplam);
    return eksikler.isEmpty() ? satir + u'.' : satir + QStringLiteral("; eksik: %1.").arg(eksikler.join(QStringLiteral(", ")));
}

bool RunLog::gunSonuOku(const QString &satir, int &gonderilen, int &toplam)
{
    static const QRegularExpression bicim(QStringLiteral("^ Gün sonu: (\\d+)/(\\d+) veritabanı "));
    const QRegularExpressionMatch m = bicim.match(satir);
    if (!m.hasMatch())
        return false;
    gonderilen = m.captured(1).toInt();
    toplam = m.captured(2).toInt();
    return true;
}

void RunLog::addLine(const QString &line)
{
    lines_ << tekSatir(line);
    emit changed();
}

bool RunLog::addLineOnce(const QString &line)
{
    if (!lines_.isEmpty() && lines_.constLast() == tekSatir(line))
        return false;
    addLine(line);
    return true;
}

void RunLog::clear()
{
    lines_.clear();
    dayFolder_.clear();
    emit changed();
}

void RunLog::addHeader()
{
    addLine(QStringLiteral("Orvel Yazılım -") + anaPencereBasligi());
    addLine(Cizgi);
    addLine(QStringLiteral("Not:Yedeklemede oluşacak hatalardan ve     "));
    addLine(QStringLiteral(" sorunlardan Geliştirici sorumlu tutulamaz."));
    addLine(Cizgi);
}

void RunLog::notEkle(const QString &line)
{
    addLine(line);
    notes_ << lines_.last();
}

void RunLog::gunlukAc(const QString &runFolder)
{
    const QString path = runFolder + QLatin1String(DosyaAdi);
    const QStringList notlar = std::exchange(notes_, {});
    if (QFileInfo::exists(path)) {
        if (dayFolder_ != runFolder) {
            load(path);
            for (const QString &not_ : notlar)
                addLine(not_);
        }
        dayFolder_ = runFolder;
        return;
    }
    clear();
    addHeader();
    for (const QString &not_ : notlar)
        addLine(not_);
    save(path);
    dayFolder_ = runFolder;
}

void RunLog::load(const QString &path)
{
    // The log is mailed as the day's record: one someone else wrote is not taken for it.
    PrivateFile::requireTrusted(path);
    // Opened here, not by QFile, for the system's reason: Qt's text is English without its translations.
    const auto okunamadi = [&path](int kod) {
        return Hata(QStringLiteral("Çalışma günlüğü (log) okunamadı: %1 (%2). Dosyanın bu kullanıcının olduğunu ve "
                                   "okunabildiğini denetleyin.")
                        .arg(yerel(path), SistemHatasi::neden(kod)));
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw okunamadi(errno);
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw okunamadi(EIO);
    }
    errno = 0;
    const QByteArray bayt = f.readAll();
    if (f.error() != QFile::NoError)
        throw okunamadi(errno != 0 ? errno : EIO);
    QString metin = Kod1254::coz(bayt);
    metin.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList s = metin.split(u'\n');
    if (s.last().isEmpty()) // the terminator of the last line starts no line of its own
        s.removeLast();
    lines_ = s;
    dayFolder_.clear();
    emit changed();
}

void RunLog::save(const QString &path) const
{
    const QString neden = PrivateFile::save(path, Kod1254::kodla(text()));
    if (!neden.isEmpty())
        throw Hata(QStringLiteral("Çalışma günlüğü (log) yazılamadı: %1 (%2). Klasöre yazılabildiğini ve diskte yer "
                                  "olduğunu denetleyin; eski günlük olduğu gibi kalır.")
                       .arg(yerel(path), neden));
}

QString RunLog::text() const
{
    QString t;
    for (const QString &line : lines_)
        t += line + QStringLiteral("\r\n");
    return t;
}
