/*
 * Pipes the raw mail into a short Python script and reads back a JSON array, whose escapes carry
 * line breaks and non-ASCII letters through the pipe whatever the locale.
 */
#include "PostaIcerigi.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

QStringList konuVeGovde(const QByteArray &ham)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, json, email, email.policy
m = email.message_from_bytes(sys.stdin.buffer.read(), policy=email.policy.default)
print(json.dumps([str(m["Subject"]), m.get_content()]))
)")});
    p.write(ham);
    // The script reads to the end of its input, so it would wait forever without this.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    const QJsonArray a = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    return {a.at(0).toString(), a.at(1).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"))};
}
