#pragma once
// Message boxes the program shows: the standard error box, a plain notice, a yes/no question.
// The windows supply the real ones; tests record what would have been shown.
#include <QString>

class MesajKutusu {
public:
    virtual ~MesajKutusu() = default;
    virtual void hata(const QString &mesaj) = 0;
    virtual void bilgi(const QString &mesaj) = 0;
    virtual bool sor(const QString &mesaj, const QString &baslik) = 0;
};
