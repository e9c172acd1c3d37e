#pragma once
// A T-SQL tokenizer: enough to split a batch into statements, read BACKUP's and RESTORE's operands and hand a
// query to SQLite without its T-SQL-only spellings.
#include <QList>
#include <QString>

struct Sozcuk {
    enum Tur { Kelime, Koseli, Tirnakli, Metin, Degisken, Sayi, Isaret };
    Tur tur;
    QString deger;         // identifiers and literals unescaped; everything else as written
    bool unicode = false;  // N'...'

    bool kelime(const char *anahtar) const
    {
        return tur == Kelime && deger.compare(QLatin1String(anahtar), Qt::CaseInsensitive) == 0;
    }
    bool isaret(const char *i) const { return tur == Isaret && deger == QLatin1String(i); }
    bool tanimlayici() const { return tur == Kelime || tur == Koseli || tur == Tirnakli; }
    // The token as T-SQL would spell it (quotes and brackets restored).
    QString yazim() const;
};

using Sozcukler = QList<Sozcuk>;

namespace SqlSozcukleri {
// Throws SqlHatasi on an unclosed quote, bracket or comment.
Sozcukler ayir(const QString &sql);
// Statements of a batch: split at semicolons and where a new statement's keyword begins.
QList<Sozcukler> komutlaraBol(const Sozcukler &s);
QString yaz(const Sozcukler &s);
}
