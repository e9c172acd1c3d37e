/*
 * Switches the start at login on and off by writing or deleting one desktop entry; the file's
 * presence is the only state. ac checks the names, builds the text with girdi, which passes both
 * paths through execArgumani, and hands it to PrivateFile to be saved. Failures leave as Hata with
 * a message for the user.
 */
#include "platform/OtomatikBaslatma.h"

#include "platform/DenetimKarakteri.h"
#include "platform/Hata.h"
#include "platform/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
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
    // An empty argument does not match either, so it becomes "" and keeps its place on the line. A
    // '%' counts as plain: "50%" comes out as 50%% without quotes.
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
    // This must follow the loop, so that the backslashes added there are doubled too: a$b becomes
    // a\$b and then a\\$b, and a single backslash ends up as four.
    tirnakli.replace(u'\\', QStringLiteral("\\\\"));
    return u'"' + tirnakli + u'"';
}

QString OtomatikBaslatma::girdi(const QString &program, const QString &klasor)
{
    // TryExec holds a bare path, not a command line, so only its backslashes are escaped. One arg
    // call fills all three places, so a "%2" inside a path is not taken for a place to fill.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=ZuzorAzuvir\n"
                          "Comment=SQL Server veritabanlarını her gün yedekler ve buluta gönderir\n"
                          "Exec=%1 --tepside --klasor %2\n"
                          // A removed program leaves its entry behind: the desktop then skips it
                          // instead of failing at every login.
                          "TryExec=%3\n"
                          "Icon=zuzorazuvir\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(execArgumani(program), execArgumani(klasor), QString(program).replace(u'\\', QStringLiteral("\\\\")));
}

void OtomatikBaslatma::denetle(const QString &program, const QString &klasor)
{
    // A line break would end the Exec line, and the desktop then rejects the whole entry.
    for (const QString *yol : {&klasor, &program})
        if (denetimKarakteriVar(*yol))
            throw Hata(QStringLiteral("Oturum açılışında başlatma açılamadı: %1 adında satır sonu gibi bir denetim "
                                      "karakteri var ve masaüstü böyle bir girdiyi okuyamaz. Adında satır sonu "
                                      "olmayan bir klasör seçin.")
                           .arg(QDir::toNativeSeparators(*yol).replace(u'\n', QStringLiteral("\\n"))));
}

void OtomatikBaslatma::ac(const QString &program, const QString &klasor)
{
    // Checked before anything is written, so a refused name leaves an existing entry as it was.
    denetle(program, klasor);
    const QString yol = dosyaYolu();
    QDir().mkpath(QFileInfo(yol).path());
    // Two ways to fail: save raises Hata itself when the file already there cannot be trusted, and
    // returns a reason when the writing fails.
    const QString neden = PrivateFile::save(yol, girdi(program, klasor).toUtf8());
    if (!neden.isEmpty())
        throw Hata(QStringLiteral("Oturum açılış dosyası yazılamadı: %1 (%2). ~/.config/autostart klasörüne "
                                  "yazılabildiğini denetleyin.").arg(yol, neden));
}

void OtomatikBaslatma::kapat()
{
    const QString yol = dosyaYolu();
    if (QFile::exists(yol) && !QFile::remove(yol))
        throw Hata(QStringLiteral("Oturum açılış dosyası silinemedi: %1. Dosyayı elle silin.").arg(yol));
}

bool OtomatikBaslatma::acikMi()
{
    // The content is not read: an entry made for another folder or program counts as on too.
    return QFile::exists(dosyaYolu());
}
