#pragma once
// The product's fixed texts.
#include <QString>

// The main window's caption: brand, version, the product's web address and one trailing blank.
inline QString anaPencereBasligi()
{
    return QStringLiteral("vRD 2.5 |  www.zuzorazuvir.example ");
}

// The product's web page, opened by "Son Versiyon" when no updater is installed.
inline QString urunAdresi()
{
    return QStringLiteral("https://www.zuzorazuvir.example/");
}

// The version a user is told by --version and the package carries: the Debian changelog's, read by
// the build. The caption above keeps its own fixed text.
QString surumNumarasi();
