// The arrows between the source folders, read off every #include "folder/…" line: the core's
// folders never reach a window, the day's logic sits above SQL Server, archives and the wire, and
// those two never know each other. A new include against them fails here, naming the line.
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {
// What each folder may include besides itself.
const QMap<QString, QSet<QString>> &izinli()
{
    static const QMap<QString, QSet<QString>> oklar{
        {QStringLiteral("platform"), {}},
        {QStringLiteral("store"), {QStringLiteral("platform")}},
        {QStringLiteral("backup"), {QStringLiteral("store"), QStringLiteral("platform")}},
        {QStringLiteral("remote"), {QStringLiteral("store"), QStringLiteral("platform")}},
        {QStringLiteral("session"),
         {QStringLiteral("backup"), QStringLiteral("remote"), QStringLiteral("store"), QStringLiteral("platform")}},
        {QStringLiteral("dialogs"),
         {QStringLiteral("session"), QStringLiteral("backup"), QStringLiteral("remote"), QStringLiteral("store"),
          QStringLiteral("platform")}},
        {QStringLiteral("app"),
         {QStringLiteral("dialogs"), QStringLiteral("session"), QStringLiteral("backup"), QStringLiteral("remote"),
          QStringLiteral("store"), QStringLiteral("platform")}},
    };
    return oklar;
}
} // namespace

class TestOklar : public QObject {
    Q_OBJECT

private slots:
    void everyIncludeFollowsTheArrows()
    {
        const QString kok = qEnvironmentVariable("ZUZOR_SOURCE_DIR") + QStringLiteral("/src");
        static const QRegularExpression satir(QStringLiteral("^\\s*#\\s*include\\s+\"([a-z]+)/[^\"]+\""));
        QStringList ihlaller;
        int okunan = 0;
        QDirIterator it(kok, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString yol = it.next();
            const QString klasor = yol.mid(kok.size() + 1).section(u'/', 0, 0);
            QVERIFY2(izinli().contains(klasor), qPrintable(QStringLiteral("a folder the layout does not know: ") + klasor));
            QFile f(yol);
            QVERIFY(f.open(QIODevice::ReadOnly));
            int no = 0;
            while (!f.atEnd()) {
                const QString s = QString::fromUtf8(f.readLine());
                ++no;
                const QRegularExpressionMatch m = satir.match(s);
                if (!m.hasMatch())
                    continue;
                const QString hedef = m.captured(1);
                if (hedef != klasor && !izinli()[klasor].contains(hedef))
                    ihlaller << QStringLiteral("src/%1:%2: %3 → %4: %5").arg(yol.mid(kok.size() + 1)).arg(no).arg(klasor, hedef, s.trimmed());
            }
            ++okunan;
        }
        QVERIFY(okunan > 100);
        QVERIFY2(ihlaller.isEmpty(), qPrintable(ihlaller.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestOklar)
#include "tst_oklar.moc"
