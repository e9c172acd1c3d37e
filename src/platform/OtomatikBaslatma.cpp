#include "platform/OtomatikBaslatma.h"

#include "platform/Hata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

QString OtomatikBaslatma::dosyaYolu()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/zuzorazuvir.desktop");
}

// Quoted unless plain; within quotes '"', '`', '$' and '\' take a backslash, and the key file's own
// escaping then doubles every backslash. '%' starts a field code and is doubled.
QString OtomatikBaslatma::execArgumani(const QString &arguman)
{
    static const QRegularExpression duz(QStringLiteral("^[A-Za-z0-9._/+=:,@%-]+$"));
    QString a = arguman;
    a.replace(u'%', QStringLiteral("%%"));
    if (duz.match(arguman).hasMatch())
        return a;
    QString tirnakli;
    for (const QChar c : a) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            tirnakli += u'\\';
        tirnakli += c;
    }
    tirnakli.replace(u'\\', QStringLiteral("\\\\"));
    return u'"' + tirnakli + u'"';
}

QString OtomatikBaslatma::girdi(const QString &program, const QString &klasor)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=ZuzorAzuvir\n"
                          "Comment=SQL Server veritabanlarını her gün yedekler ve buluta gönderir\n"
                          "Exec=%1 --tepside --klasor %2\n"
                          "Icon=zuzorazuvir\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(execArgumani(program), execArgumani(klasor));
}

void OtomatikBaslatma::ac(const QString &program, const QString &klasor)
{
    const QString yol = dosyaYolu();
    QDir().mkpath(QFileInfo(yol).path());
    QSaveFile f(yol);
    const QByteArray metin = girdi(program, klasor).toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(metin) != metin.size() || !f.commit())
        throw Hata(QStringLiteral("Oturum açılış dosyası yazılamadı: %1 (%2)").arg(yol, f.errorString()));
}

void OtomatikBaslatma::kapat()
{
    const QString yol = dosyaYolu();
    if (QFile::exists(yol) && !QFile::remove(yol))
        throw Hata(QStringLiteral("Oturum açılış dosyası silinemedi: %1").arg(yol));
}

bool OtomatikBaslatma::acikMi()
{
    return QFile::exists(dosyaYolu());
}
