// tdsstandin: a small SQL Server stand-in for tests, speaking TDS 7.4 on 127.0.0.1. For example
//   tdsstandin --port-file /tmp/p --log /tmp/requests.jsonl --login sa --password secret
//              --db "Satis=/srv/Satis.mdf" --backup-size 1048576 --data-dir /tmp/data --corrupt-db Satis
//              --recovery-model Satis=FULL --clock-file /tmp/saat
// then: TDSVER=7.4 tsql -H 127.0.0.1 -p "$(cat /tmp/p)" -U sa -P secret. --help lists every option.
//
// Backups and restores follow SQL Server's log chain: each database has a recovery model and a log
// whose LSNs follow the server's clock (GunlukZinciri); every backup set carries its header
// (KumeBasligi), which RESTORE HEADERONLY reads back and msdb.dbo.backupset records (YedekGecmisi);
// RESTORE ... WITH NORECOVERY, a differential, RESTORE LOG [WITH STOPAT] and RESTORE ... WITH
// RECOVERY make a restore sequence (GeriYukleme, IleriSarma) with SQL Server's errors.
#include "Ayarlar.h"
#include "Dinleyici.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace {
// The starting test holds our stdin open; when it is gone, so are we, even if it crashed.
void stdinKapanincaCik()
{
    std::thread([] {
        char b[256];
        while (::read(STDIN_FILENO, b, sizeof b) > 0) {
        }
        ::_exit(0);
    }).detach();
}
}

int main(int argc, char **argv)
{
    QCoreApplication uygulama(argc, argv);
    std::signal(SIGPIPE, SIG_IGN);
    try {
        const Ayarlar ayarlar = Ayarlar::komutSatirindan(QCoreApplication::arguments());
        if (ayarlar.stdinKapanincaCik)
            stdinKapanincaCik();
        Dinleyici dinleyici(ayarlar);
        dinleyici.baslat();
        dinleyici.dinle();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tdsstandin: %s\n", e.what());
        return 2;
    }
}
