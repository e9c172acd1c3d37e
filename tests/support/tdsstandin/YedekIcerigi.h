#pragma once
// What a backup set the stand-in writes holds, page by page: BACKUP writes these bytes and
// RESTORE VERIFYONLY checks a file against them. Sets of one database differ only in their header.
#include <QByteArray>
#include <QString>
#include <optional>

namespace YedekIcerigi {
constexpr qint64 SayfaBoyutu = 8192;
// Log pages every set reports besides its data pages.
constexpr qint64 GunlukSayfasi = 2;

// Pages in a set of that many bytes; the last one may be cut short.
qint64 sayfaSayisi(qint64 kumeBoyutu);
// Page `no` of that database's set, cut where a set of kumeBoyutu bytes ends. The first page
// carries the set's header (KumeBasligi) in place of part of its noise.
QByteArray sayfa(const QString &veritabani, qint64 no, qint64 kumeBoyutu, const QByteArray &baslik = {});
// The database a set was written for, as its first page names it; nothing when the page names none.
std::optional<QString> veritabani(const QByteArray &ilkSayfa);
}
