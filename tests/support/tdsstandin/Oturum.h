#pragma once
// One client connection from pre-login to close.
#include "Ayarlar.h"
#include "TdsBaglanti.h"
#include "Veritabanlari.h"

class Gunluk;
struct Login7;
class KomutYurutucu;
class RpcYurutucu;
class TokenYazici;

class Oturum {
public:
    Oturum(int soket, quint16 spid, const Ayarlar &ayarlar, Veritabanlari &veritabanlari, Gunluk &gunluk);
    void calistir();

private:
    bool preLogin();
    bool giris();
    void girisiReddet(const Login7 &l, bool veritabaniVar, bool surumUygun);
    void girisiKabulEt(const Login7 &l, const VeritabaniKaydi &vt);
    void istekleriYanitla();
    void sqlBatch(const QByteArray &veri, KomutYurutucu &yurutucu, TokenYazici &yazici);
    void rpc(const QByteArray &veri, RpcYurutucu &yurutucu, TokenYazici &yazici);
    void dikkatYanitla(TokenYazici &yazici);
    void sessizKal();

    TdsBaglanti baglanti_;
    quint16 spid_;
    const Ayarlar &ayarlar_;
    Veritabanlari &veritabanlari_;
    Gunluk &gunluk_;
    QString veritabani_;  // the login's database, where its requests start
    QString kullanici_;
};
