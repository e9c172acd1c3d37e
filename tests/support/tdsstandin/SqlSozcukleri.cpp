#include "SqlSozcukleri.h"

#include "SqlHatasi.h"

namespace {

QString kapali(const QString &deger, QChar ac, QChar kapa)
{
    QString s = deger;
    s.replace(kapa, QString(2, kapa));
    return ac + s + kapa;
}

bool kelimeKarakteri(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#')
           || c == QLatin1Char('$');
}

class Ayirici {
public:
    explicit Ayirici(const QString &sql) : s_(sql) {}

    Sozcukler hepsi()
    {
        Sozcukler sonuc;
        while (bosluklariGec())
            sonuc.append(sonraki());
        return sonuc;
    }

private:
    QChar c(qsizetype ileri = 0) const { return i_ + ileri < s_.size() ? s_[i_ + ileri] : QChar(); }

    // Skips blanks and comments; false at the end of the text.
    bool bosluklariGec()
    {
        for (;;) {
            while (i_ < s_.size() && s_[i_].isSpace())
                ++i_;
            if (c() == QLatin1Char('-') && c(1) == QLatin1Char('-')) {
                while (i_ < s_.size() && s_[i_] != QLatin1Char('\n'))
                    ++i_;
            } else if (c() == QLatin1Char('/') && c(1) == QLatin1Char('*')) {
                yorumuGec();
            } else {
                return i_ < s_.size();
            }
        }
    }

    void yorumuGec()
    {
        int derinlik = 0;
        do {
            if (i_ >= s_.size())
                throw SqlHatasi{113, 1, 15, QStringLiteral("Missing end comment mark '*/'.")};
            if (c() == QLatin1Char('/') && c(1) == QLatin1Char('*')) {
                ++derinlik;
                i_ += 2;
            } else if (c() == QLatin1Char('*') && c(1) == QLatin1Char('/')) {
                --derinlik;
                i_ += 2;
            } else {
                ++i_;
            }
        } while (derinlik > 0);
    }

    // Reads up to the closing character; a doubled closing character stands for itself.
    QString kapanisaKadar(QChar kapa)
    {
        const qsizetype bas = i_;
        QString deger;
        ++i_;
        for (;;) {
            if (i_ >= s_.size()) {
                if (kapa == QLatin1Char('\''))
                    throw SqlHatasi{105, 1, 15,
                                    QStringLiteral("Unclosed quotation mark after the character string '%1'.")
                                        .arg(s_.mid(bas + 1))};
                throw SqlHatasi{1038, 1, 15,
                                QStringLiteral("An object or column name is missing or empty.")};
            }
            if (s_[i_] == kapa) {
                if (c(1) == kapa) {
                    deger += kapa;
                    i_ += 2;
                    continue;
                }
                ++i_;
                return deger;
            }
            deger += s_[i_++];
        }
    }

    Sozcuk sonraki()
    {
        const QChar x = c();
        if ((x == QLatin1Char('N') || x == QLatin1Char('n')) && c(1) == QLatin1Char('\'')) {
            ++i_;
            return {Sozcuk::Metin, kapanisaKadar(QLatin1Char('\'')), true};
        }
        if (x == QLatin1Char('\''))
            return {Sozcuk::Metin, kapanisaKadar(QLatin1Char('\'')), false};
        if (x == QLatin1Char('['))
            return {Sozcuk::Koseli, kapanisaKadar(QLatin1Char(']')), false};
        if (x == QLatin1Char('"'))
            return {Sozcuk::Tirnakli, kapanisaKadar(QLatin1Char('"')), false};
        if (x.isDigit() || (x == QLatin1Char('.') && c(1).isDigit()))
            return sayi();
        if (kelimeKarakteri(x))
            return kelime();
        return isaret();
    }

    Sozcuk sayi()
    {
        const qsizetype bas = i_;
        while (c().isLetterOrNumber() || c() == QLatin1Char('.')
               || ((c() == QLatin1Char('+') || c() == QLatin1Char('-'))
                   && (s_[i_ - 1] == QLatin1Char('e') || s_[i_ - 1] == QLatin1Char('E'))))
            ++i_;
        return {Sozcuk::Sayi, s_.mid(bas, i_ - bas), false};
    }

    Sozcuk kelime()
    {
        const qsizetype bas = i_;
        while (kelimeKarakteri(c()))
            ++i_;
        const QString k = s_.mid(bas, i_ - bas);
        return {k.startsWith(QLatin1Char('@')) ? Sozcuk::Degisken : Sozcuk::Kelime, k, false};
    }

    Sozcuk isaret()
    {
        static const char *ikili[] = {"<>", "!=", ">=", "<=", "!<", "!>", "||"};
        for (const char *op : ikili) {
            if (c() == QLatin1Char(op[0]) && c(1) == QLatin1Char(op[1])) {
                i_ += 2;
                return {Sozcuk::Isaret, QLatin1String(op), false};
            }
        }
        return {Sozcuk::Isaret, QString(s_[i_++]), false};
    }

    const QString &s_;
    qsizetype i_ = 0;
};

bool komutBaslangici(const Sozcuk &s)
{
    static const char *anahtarlar[] = {"SET", "USE", "BACKUP", "SELECT", "WAITFOR", "EXEC", "EXECUTE",
                                       "DECLARE", "PRINT", "IF", "INSERT", "UPDATE", "DELETE", "CREATE",
                                       "DROP", "ALTER", "BEGIN", "COMMIT", "ROLLBACK", "RESTORE", "DBCC"};
    for (const char *a : anahtarlar)
        if (s.kelime(a))
            return true;
    return false;
}

// A keyword that starts a new statement only when it cannot belong to the current one.
bool yeniKomut(const Sozcukler &simdiki, const Sozcuk &s)
{
    if (simdiki.isEmpty() || !komutBaslangici(s))
        return false;
    const Sozcuk &ilk = simdiki.first();
    const Sozcuk &onceki = simdiki.last();
    if (s.kelime("SELECT"))
        return !(onceki.kelime("UNION") || onceki.kelime("ALL") || onceki.kelime("EXCEPT")
                 || onceki.kelime("INTERSECT") || ilk.kelime("INSERT"));
    if (s.kelime("SET"))
        return !(ilk.kelime("UPDATE") || ilk.kelime("ALTER"));  // ALTER DATABASE x SET ...
    if (onceki.kelime("WITH"))
        return false;  // ... WITH ROLLBACK IMMEDIATE
    if (s.kelime("IF"))
        return !(ilk.kelime("DROP") && simdiki.size() == 2);  // DROP DATABASE IF EXISTS ...
    return true;
}

}  // namespace

QString Sozcuk::yazim() const
{
    switch (tur) {
    case Metin:
        return (unicode ? QStringLiteral("N") : QString()) + kapali(deger, QLatin1Char('\''), QLatin1Char('\''));
    case Koseli:
        return kapali(deger, QLatin1Char('['), QLatin1Char(']'));
    case Tirnakli:
        return kapali(deger, QLatin1Char('"'), QLatin1Char('"'));
    default:
        return deger;
    }
}

Sozcukler SqlSozcukleri::ayir(const QString &sql)
{
    return Ayirici(sql).hepsi();
}

QList<Sozcukler> SqlSozcukleri::komutlaraBol(const Sozcukler &s)
{
    QList<Sozcukler> komutlar;
    Sozcukler simdiki;
    int derinlik = 0;
    for (const Sozcuk &x : s) {
        if (x.isaret("("))
            ++derinlik;
        else if (x.isaret(")"))
            --derinlik;
        if (derinlik == 0 && (x.isaret(";") || yeniKomut(simdiki, x))) {
            if (!simdiki.isEmpty())
                komutlar.append(simdiki);
            simdiki.clear();
            if (x.isaret(";"))
                continue;
        }
        simdiki.append(x);
    }
    if (!simdiki.isEmpty())
        komutlar.append(simdiki);
    return komutlar;
}

QString SqlSozcukleri::yaz(const Sozcukler &s)
{
    QStringList parcalar;
    for (const Sozcuk &x : s)
        parcalar.append(x.yazim());
    return parcalar.join(QLatin1Char(' '));
}
