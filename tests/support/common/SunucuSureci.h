#pragma once
// The process of a local test server that is no Python script (sshd, Node): its output goes to a
// log file (a child writing to the test's own stdout would keep a caller that captures the test's
// output waiting), its standard input stays an open pipe, and it never outlives the test: killed
// when the fixture goes, and by the kernel when the test process dies first.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

class SunucuSureci {
public:
    SunucuSureci() = default;
    ~SunucuSureci();
    SunucuSureci(const SunucuSureci &) = delete;
    SunucuSureci &operator=(const SunucuSureci &) = delete;

    // Starts the program with its standard output and error appended to gunlukDosyasi, then waits
    // (up to 30 s) until hazir() is true. False, with hata() saying why, when it did not start,
    // exited first (the log's last lines are in hata()) or never became ready.
    bool baslat(const QString &program, const QStringList &arg, const QProcessEnvironment &ortam,
                const QString &gunlukDosyasi, const std::function<bool()> &hazir);
    bool calisiyor() const { return surec_.state() != QProcess::NotRunning; }
    QString hata() const { return hata_; }
    void durdur();

private:
    QString gunlukSonu() const;

    QProcess surec_;
    QString gunlukDosyasi_;
    QString hata_;
};
