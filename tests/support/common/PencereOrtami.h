#pragma once
// What every test of the windows starts from: a session as every test of the day has it, with the
// error reporter pointed at the recording message box; and, at the end, no windows left.
#include "OturumOrtami.h"

#include "app/Formlar.h"
#include "app/Menu1.h"
#include "platform/Koruma.h"

struct PencereOrtami : OturumOrtami {
    void kur(bool gercekUzaklar = false)
    {
        OturumOrtami::kur(gercekUzaklar);
        korumaBildiricisi(&sahte->mesaj);
        // A desktop with a notification area, as the program is mostly used on; tests of one
        // without it say so.
        tepsi = true;
        TMenu1::tepsiVarMi = [this] { return tepsi; };
    }
    void kaldir()
    {
        FormlariYoket();
        korumaBildiricisi(nullptr);
        OturumOrtami::kaldir();
    }
    bool tepsi = true;
    // The windows over the session, the main window reading the stand-in's lock lights.
    QStringList pencereler() { return FormlariOlustur(*oturum, sahte->platform.klavye); }
};
