#pragma once
// An RPC request (MS-TDS 2.2.6.6) decoded: the procedure and its parameter values.
#include "Parametre.h"

#include <QByteArray>

struct RpcIstegi {
    QString ad;  // the procedure's name; well-known ids are turned into their names
    Parametreler parametreler;
    QList<bool> cikis;  // per parameter: sent as an output (by-reference) parameter

    // Throws BicimHatasi on a malformed request and SqlHatasi on a type the stand-in cannot read
    // or on more parameters than SQL Server accepts.
    static RpcIstegi coz(const QByteArray &veri);
};
