#pragma once
// Answers the procedure calls a driver makes for parameterised statements: sp_executesql, and the
// sp_prepare / sp_prepexec / sp_execute / sp_unprepare family.
#include "KomutYurutucu.h"
#include "RpcIstegi.h"

#include <QHash>

class RpcYurutucu {
public:
    RpcYurutucu(KomutYurutucu &komutlar, TokenYazici &yazici);

    // False when the client cancelled; the caller then answers with an attention DONE.
    bool calistir(const RpcIstegi &istek);

private:
    struct Hazir {
        QString sql;
        QString bildirim;  // "@P1 nvarchar(4000), @P2 int"
    };
    KomutYurutucu::Sonuc executeSql(const RpcIstegi &istek);
    KomutYurutucu::Sonuc prepExec(const RpcIstegi &istek, bool calistirilsin, qint32 &tutamac);
    KomutYurutucu::Sonuc execute(const RpcIstegi &istek);
    KomutYurutucu::Sonuc unprepare(const RpcIstegi &istek);
    KomutYurutucu::Sonuc hata(const SqlHatasi &h);
    // Values from the first value parameter on, named by the declaration when sent by position.
    static Parametreler degerler(const RpcIstegi &istek, qsizetype ilk, const QString &bildirim);

    KomutYurutucu &komutlar_;
    TokenYazici &yazici_;
    QHash<qint32, Hazir> hazirlar_;
    qint32 sonTutamac_ = 0;
};
