#pragma once
// The service's side of the setup tool, run as root: the service's working folder prepared as its
// own user's (so its secrets are protected under that user's key), the unit switched on or off, and
// SQL Server's account let into the group whose folder it writes backups into.
#include <QString>
#include <QStringList>

namespace HizmetKurulumu {
constexpr auto Kullanici = "zuzorazuvir";
constexpr auto CalismaKlasoru = "/var/lib/zuzorazuvir";
constexpr auto YedekKlasoru = "/var/backups/zuzorazuvir";
constexpr auto Birim = "zuzorazuvir.service";

// Makes the service's folders when missing (the package makes them), then becomes the service's
// user for the rest of the run. Raises Hata when not run as root or when the user is missing.
void kullaniciOl();
// systemctl enable --now, and SQL Server's account (mssql) into the service's group when it exists
// and is not there yet; what was done, as lines to print. Raises when systemctl fails.
QStringList ac();
// systemctl disable --now.
QStringList kapat();
} // namespace HizmetKurulumu
