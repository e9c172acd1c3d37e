#include "platform/ShellWords.h"

#include "platform/Hata.h"

namespace {
bool bosluk(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

[[noreturn]] void kapanmadi(const QString &command, const QString &ne)
{
    throw Hata(QStringLiteral("Komut okunamadı: %1 kapanmamış: %2").arg(ne, command));
}
} // namespace

QStringList splitShellWords(const QString &command)
{
    QStringList sozcukler;
    QString sozcuk;
    bool var = false; // a word has begun, even an empty one ('')
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command[i];
        if (bosluk(c)) {
            if (var)
                sozcukler << sozcuk;
            sozcuk.clear();
            var = false;
        } else if (c == u'\'') {
            const qsizetype son = command.indexOf(u'\'', i + 1);
            if (son < 0)
                kapanmadi(command, QStringLiteral("tek tırnak (')"));
            sozcuk += command.mid(i + 1, son - i - 1);
            i = son;
            var = true;
        } else if (c == u'"') {
            qsizetype j = i + 1;
            for (; j < command.size() && command[j] != u'"'; ++j) {
                if (command[j] == u'\\' && j + 1 < command.size()
                    && QStringLiteral("\"\\$`").contains(command[j + 1]))
                    ++j;
                sozcuk += command[j];
            }
            if (j >= command.size())
                kapanmadi(command, QStringLiteral("çift tırnak (\")"));
            i = j;
            var = true;
        } else if (c == u'\\') {
            if (i + 1 >= command.size())
                kapanmadi(command, QStringLiteral("sondaki ters eğik çizgi (\\)"));
            sozcuk += command[++i];
            var = true;
        } else {
            sozcuk += c;
            var = true;
        }
    }
    if (var)
        sozcukler << sozcuk;
    return sozcukler;
}
