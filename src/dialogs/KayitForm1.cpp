/*
 * Builds the job editor and keeps its name box in step with the current row of the session's job
 * list. Signals of that list lead to yenile(), which refills the box and decides whether it can be
 * typed in. Typing goes the other way, through the session and not straight into the list. Save,
 * cancel and a confirmed delete hand the work to the session first and close the window
 * afterwards.
 */
#include "dialogs/KayitForm1.h"

#include "dialogs/Dugme.h"
#include "platform/Koruma.h"
#include "platform/MesajKutusu.h"
#include "platform/Platform.h"
#include "session/Oturum.h"
#include "store/Dataset.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TKayitForm1::TKayitForm1(Oturum &oturum, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , oturum_(oturum)
    , qIslem_(oturum.qIslem())
{
    setObjectName(QStringLiteral("KayitForm1"));
    setWindowTitle(QStringLiteral("Kayıt Form"));
    setFixedSize(463, 317);

    auto *grup = new QGroupBox(QStringLiteral("MSSQL"), this);
    grup->setGeometry(8, 4, 447, 257);
    auto *etiket = new QLabel(QStringLiteral("Veri Tabanı"), grup);
    etiket->setGeometry(80, 69, 200, 16);
    cxDBButtonEdit1_ = new QLineEdit(grup);
    cxDBButtonEdit1_->setObjectName(QStringLiteral("cxDBButtonEdit1"));
    cxDBButtonEdit1_->setGeometry(80, 88, 305, 22);
    auto *elipsis = new QPushButton(QStringLiteral("..."), grup);
    elipsis->setObjectName(QStringLiteral("cxDBButtonEdit1Elipsis"));
    elipsis->setGeometry(385, 88, 24, 22);
    // Push buttons in a QDialog are auto-default, so without this Enter in the name box could
    // press the ellipsis and ask for the picker.
    elipsis->setAutoDefault(false);
    const std::pair<const char *, int> isaretler[] = {{"BAK:", 128}, {"ZIP: ", 152}, {"NET:", 179}};
    for (const auto &[ad, y] : isaretler) {
        auto *c = new QCheckBox(QString::fromLatin1(ad), grup);
        c->setGeometry(80, y, 120, 20);
        c->setLayoutDirection(Qt::RightToLeft);
        isaretler_ << c;
    }
    auto *Button2 = Dugme(QStringLiteral("Button2"), QStringLiteral("Vazgeç"), QRect(203, 271, 75, 32), this, true);
    auto *Button3 = Dugme(QStringLiteral("Button3"), QStringLiteral("Sil"), QRect(284, 271, 75, 32), this, true);
    auto *Button1 = Dugme(QStringLiteral("Button1"), QStringLiteral("Kaydet"), QRect(365, 271, 75, 32), this, true);

    connect(Button1, &QPushButton::clicked, this, [this] { koru([this] { Kaydet(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { koru([this] { Button2Click(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { koru([this] { Sil(); }); });
    connect(elipsis, &QPushButton::clicked, this, [this] { koru([this] { cxDBButtonEdit1PropertiesButtonClick(); }); });
    // The box changes the job only while an insert or edit is open; it never starts one itself.
    connect(cxDBButtonEdit1_, &QLineEdit::textEdited, this, [this](const QString &metin) {
        // textEdited comes from the user's typing and not from setText(), so the refill in
        // yenile() is not written back as an edit.
        koru([&] { oturum_.isAciklamasiYaz(metin); });
    });
    connect(&qIslem_, &Dataset::currentChanged, this, &TKayitForm1::yenile);
    connect(&qIslem_, &Dataset::rowChanged, this, &TKayitForm1::yenile);
    connect(&qIslem_, &Dataset::reset, this, &TKayitForm1::yenile);
}

void TKayitForm1::yenile()
{
    koru([this] {
        // A closed list has no row to read, so the box is emptied instead.
        cxDBButtonEdit1_->setText(qIslem_.isOpen() ? qIslem_.text(QStringLiteral("Aciklama")) : QString());
        const auto d = qIslem_.state();
        // This locks out the user only; the setText() above still works on a read-only box.
        cxDBButtonEdit1_->setReadOnly(d != Dataset::State::Insert && d != Dataset::State::Edit);
    });
}

void TKayitForm1::showEvent(QShowEvent *event)
{
    // The constructor leaves the box unfilled, so the first showing depends on this call.
    yenile();
    QDialog::showEvent(event);
}

void TKayitForm1::Kaydet()
{
    // Saving comes before close(): if it throws, close() is not reached and the window stays open.
    oturum_.isKaydet();
    close();
}

void TKayitForm1::Button2Click()
{
    oturum_.isVazgec();
    close();
}

void TKayitForm1::Sil()
{
    // A "no" leaves both the job and the window as they were.
    if (!oturum_.sor(QStringLiteral("Silinecek mi?"), QStringLiteral("Dikkat")))
        return;
    oturum_.isSil();
    close();
}

void TKayitForm1::cxDBButtonEdit1PropertiesButtonClick()
{
    emit veritabaniSeciciIstendi();
}
