#include "remote/PostaMesaji.h"

#include "platform/Hata.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace {
// RFC 5322 asks header lines to stay within 78 characters; an encoded word may be 75 long.
constexpr qsizetype SatirSiniri = 78;
// 42 UTF-8 bytes make 56 base64 characters, a 68-character encoded word: it fits a line after
// "Subject: " as well as a folded one.
constexpr qsizetype KodluSozcukBaytlari = 42;
// 8bit lines may be 998 bytes; a base64 body leaves room for whatever the log holds.
constexpr qsizetype GovdeSatirSiniri = 900;

bool denetim(QChar c)
{
    return c.category() == QChar::Other_Control;
}

// What text from outside may put into a header: no line breaks, so no header of its own.
QString temiz(const QString &metin)
{
    QString sonuc;
    sonuc.reserve(metin.size());
    for (const QChar c : metin)
        if (!denetim(c))
            sonuc.append(c);
    return sonuc;
}

bool yazdirilabilirAscii(const QString &metin)
{
    for (const QChar c : metin)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// RFC 2047 "B" encoded words, each holding whole characters.
QStringList kodluSozcukler(const QString &metin)
{
    QStringList sozcukler;
    QByteArray parca;
    auto bitir = [&] {
        sozcukler.append(QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(parca.toBase64()) + QStringLiteral("?="));
        parca.clear();
    };
    for (qsizetype i = 0; i < metin.size(); ++i) {
        qsizetype uzunluk = 1;
        if (metin.at(i).isHighSurrogate() && i + 1 < metin.size() && metin.at(i + 1).isLowSurrogate())
            uzunluk = 2;
        const QByteArray harf = metin.mid(i, uzunluk).toUtf8();
        if (parca.size() + harf.size() > KodluSozcukBaytlari)
            bitir();
        parca.append(harf);
        i += uzunluk - 1;
    }
    if (!parca.isEmpty())
        bitir();
    return sozcukler;
}

// Text whose words can stand in a header as they are: single blanks only (folding and unfolding
// keep them, where leading or doubled blanks would be lost), nothing a reader would take for an
// encoded word, and no word too long to fold.
bool sadeSozcuklerMi(const QString &metin)
{
    if (!yazdirilabilirAscii(metin) || metin.simplified() != metin || metin.contains(QStringLiteral("=?")))
        return false;
    for (const QString &s : metin.split(u' '))
        if (s.size() > SatirSiniri - 10)
            return false;
    return true;
}

QStringList konuParcalari(const QString &konu)
{
    const QString k = temiz(konu);
    if (k.isEmpty())
        return {};
    return sadeSozcuklerMi(k) ? k.split(u' ') : kodluSozcukler(k);
}

// A display name as an RFC 5322 phrase: plain atoms, one quoted-string when it holds specials
// (an address used as the name has '@' and '.'), or encoded words.
QStringList adParcalari(const QString &ad)
{
    static const QRegularExpression ozel(QStringLiteral(R"([()<>\[\]:;@\\,."])"));
    if (ad.isEmpty())
        return {};
    if (sadeSozcuklerMi(ad) && !ad.contains(ozel))
        return ad.split(u' ');
    if (yazdirilabilirAscii(ad) && !ad.contains(QStringLiteral("=?"))) {
        QString tirnakli = ad;
        tirnakli.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        tirnakli = u'"' + tirnakli + u'"';
        if (tirnakli.size() <= SatirSiniri - 10)
            return {tirnakli};
    }
    return kodluSozcukler(ad);
}

QStringList adresParcalari(const Adres &adres)
{
    const QString eposta = temiz(adres.eposta);
    QStringList p = adParcalari(temiz(adres.ad));
    if (p.isEmpty())
        return {eposta};
    p.append(u'<' + eposta + u'>');
    return p;
}

// One header, folded between the given pieces (a fold is CRLF before the blank that separates
// two of them) so that lines stay within the limit wherever a piece allows.
QByteArray baslik(const char *ad, const QStringList &parcalar)
{
    QByteArray sonuc;
    QByteArray satir = ad;
    satir += ':';
    bool ilk = true;
    for (const QString &p : parcalar) {
        const QByteArray b = p.toUtf8();
        if (!ilk && satir.size() + 1 + b.size() > SatirSiniri) {
            sonuc += satir + "\r\n";
            satir.clear();
        }
        satir += ' ' + b;
        ilk = false;
    }
    return sonuc + satir + "\r\n";
}

QByteArray tarihBasligi(const QDateTime &tarih)
{
    static const char *const gunler[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *const aylar[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDateTime t = (tarih.isValid() ? tarih : QDateTime::currentDateTime()).toLocalTime();
    const int fark = t.offsetFromUtc() / 60;
    const int mutlak = fark < 0 ? -fark : fark;
    return QString::asprintf("%s, %02d %s %04d %02d:%02d:%02d %c%02d%02d", gunler[t.date().dayOfWeek() - 1],
                             t.date().day(), aylar[t.date().month() - 1], t.date().year(), t.time().hour(),
                             t.time().minute(), t.time().second(), fark < 0 ? '-' : '+', mutlak / 60, mutlak % 60)
        .toLatin1();
}

QByteArray mesajKimligi(const QString &gonderen)
{
    static const QRegularExpression alanDisi(QStringLiteral("[^A-Za-z0-9.-]"));
    QString alan = temiz(gonderen).section(u'@', -1);
    if (!gonderen.contains(u'@'))
        alan.clear();
    alan.remove(alanDisi);
    if (alan.isEmpty())
        alan = QStringLiteral("localhost");
    QByteArray rastgele;
    for (int i = 0; i < 2; ++i)
        rastgele += QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0');
    return '<' + rastgele + '@' + alan.toLatin1() + '>';
}

[[noreturn]] void gecersiz(const QString &girdi, const QString &neden)
{
    QString gorunen = girdi;
    for (QChar &c : gorunen)
        if (denetim(c))
            c = u' ';
    throw Hata(QStringLiteral("'%1' geçerli bir e-posta adresi değil: %2.").arg(gorunen.trimmed(), neden));
}

// A quoted display name without its quotes and escapes.
QString tirnaksiz(const QString &ad)
{
    QString sonuc;
    bool tirnakta = false;
    for (qsizetype i = 0; i < ad.size(); ++i) {
        if (ad.at(i) == u'"')
            tirnakta = !tirnakta;
        else if (tirnakta && ad.at(i) == u'\\' && i + 1 < ad.size())
            sonuc.append(ad.at(++i));
        else
            sonuc.append(ad.at(i));
    }
    return sonuc.trimmed();
}

Adres adresCoz(const QString &girdi)
{
    Adres a;
    qsizetype ac = -1;
    bool tirnakta = false;
    for (qsizetype i = 0; i < girdi.size() && ac < 0; ++i) {
        if (girdi.at(i) == u'"')
            tirnakta = !tirnakta;
        else if (tirnakta && girdi.at(i) == u'\\')
            ++i;
        else if (!tirnakta && girdi.at(i) == u'<')
            ac = i;
    }
    if (ac < 0) {
        a.eposta = girdi;
    } else {
        const qsizetype kapa = girdi.lastIndexOf(u'>');
        if (!girdi.sliced(kapa + 1).trimmed().isEmpty())
            gecersiz(girdi, QStringLiteral("'>' işaretinden sonra metin var"));
        a.ad = tirnaksiz(girdi.first(ac));
        a.eposta = girdi.sliced(ac + 1, kapa - ac - 1);
    }

    const qsizetype et = a.eposta.indexOf(u'@');
    if (et <= 0 || et == a.eposta.size() - 1 || a.eposta.indexOf(u'@', et + 1) >= 0)
        gecersiz(girdi, QStringLiteral("adreste iki yanında metin olan tek bir '@' olmalı"));
    for (const QChar c : a.eposta)
        if (c.isSpace() || denetim(c))
            gecersiz(girdi, QStringLiteral("adreste boşluk ya da denetim karakteri var"));
    return a;
}
} // namespace

QList<Adres> adresListesi(const QString &metin)
{
    QList<Adres> liste;
    QString girdi;
    bool tirnakta = false;
    bool bozuk = false;
    int acik = 0;
    auto bitir = [&] {
        if (girdi.contains(u'\r') || girdi.contains(u'\n'))
            gecersiz(girdi, QStringLiteral("satır sonu içeriyor"));
        if (bozuk || tirnakta || acik != 0)
            gecersiz(girdi, QStringLiteral("'<' '>' ya da tırnak işaretleri eşleşmiyor"));
        const QString t = girdi.trimmed();
        if (!t.isEmpty())
            liste.append(adresCoz(t));
        girdi.clear();
    };
    for (qsizetype i = 0; i < metin.size(); ++i) {
        const QChar c = metin.at(i);
        if (c == u',' && !tirnakta && acik == 0) {
            bitir();
            continue;
        }
        girdi.append(c);
        if (c == u'"') {
            tirnakta = !tirnakta;
        } else if (tirnakta && c == u'\\' && i + 1 < metin.size()) {
            girdi.append(metin.at(++i));
        } else if (!tirnakta && c == u'<') {
            ++acik;
        } else if (!tirnakta && c == u'>') {
            // Closing at any depth but one means a stray '>' or a nested '<'.
            bozuk = bozuk || acik != 1;
            acik = qMax(acik - 1, 0);
        }
    }
    bitir();
    return liste;
}

QByteArray PostaMesaji::olustur() const
{
    QByteArray m;
    m += "Date: " + tarihBasligi(tarih) + "\r\n";
    m += baslik("From", adresParcalari(gonderen));
    const QString yanit = temiz(yanitAdresi);
    if (!yanit.isEmpty())
        m += baslik("Reply-To", {yanit});
    if (!alicilar.isEmpty()) {
        QStringList parcalar;
        for (const Adres &a : alicilar) {
            if (!parcalar.isEmpty())
                parcalar.last() += u',';
            parcalar += adresParcalari(a);
        }
        m += baslik("To", parcalar);
    }
    m += baslik("Subject", konuParcalari(konu));
    m += "Message-ID: " + mesajKimligi(gonderen.eposta) + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\n";

    // A line may itself hold line breaks (a log entry); the mail carries them as CRLF.
    QString metin = satirlar.join(u'\n');
    metin.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QByteArray govde;
    bool uzun = false;
    if (!satirlar.isEmpty()) {
        for (const QString &s : metin.split(u'\n')) {
            const QByteArray b = s.toUtf8();
            uzun = uzun || b.size() > GovdeSatirSiniri;
            govde += b + "\r\n";
        }
    }
    if (!uzun) {
        m += "Content-Transfer-Encoding: 8bit\r\n\r\n";
        return m + govde;
    }
    m += "Content-Transfer-Encoding: base64\r\n\r\n";
    const QByteArray b64 = govde.toBase64();
    for (qsizetype i = 0; i < b64.size(); i += 76)
        m += b64.mid(i, 76) + "\r\n";
    return m;
}
