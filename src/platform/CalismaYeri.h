#pragma once
// Where the program works. Named on the command line, that folder; started in a folder that holds
// the settings database (from a shell, as always), there; otherwise (from the menu or the session,
// where the current folder is the home folder) in the user's data folder, which the first start
// prepares with the setup tool.
#include <QString>

struct CalismaYeri {
    QString klasor;          // absolute
    bool hazirlanmali = false; // no settings database there yet

    static constexpr auto VeritabaniAdi = "ZuzorAzuvir.mdb";

    // Raises Hata when the current folder holds a settings database but is another user's or
    // others may write into it.
    static CalismaYeri sec(const QString &klasorSecenegi, const QString &simdiki, const QString &veriKlasoru);
    // The XDG data home's folder of the program: ~/.local/share/ZuzorAzuvir unless XDG_DATA_HOME says otherwise.
    static QString veriKlasoru();
    // The setup tool beside the program (or in the build tree's tools folder, or on the PATH).
    static QString kurulumAraci(const QString &programKlasoru);
    // Runs the setup tool on the folder, which makes it (the owner's only). Raises Hata with the
    // tool's own words when it fails.
    static void hazirla(const QString &klasor, const QString &arac);
};
