// The settings window's secret editors: what a masked one lets out of the widget, and that a revealed
// one is an ordinary line edit.
#include "dialogs/MaskeliAlan.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QTest>

#include <memory>
#include <utility>

namespace {
const QString Gizli = QStringLiteral("Gizli.Parola-42");
// Found only where the secret itself got out: no mask, label or placeholder holds it.
const QString GizliParca = QStringLiteral("Parola");
// Put on the clipboards before each copy or cut. Finding it still there afterwards shows that a
// masked field wrote nothing, not even an empty text.
const QString Isaret = QStringLiteral("önceki pano");

// The tests expect the same of every state but Acik, so a new state counts as masked unless their
// `durum == Acik` checks change too.
enum Durum { HerZamanGizli, Maskeli, Acik, YenidenMaskeli };
const std::pair<const char *, Durum> Durumlar[] = {{"her zaman gizli", HerZamanGizli},
                                                   {"maskeli", Maskeli},
                                                   {"açık", Acik},
                                                   {"yeniden maskeli", YenidenMaskeli}};
} // namespace

// Each test runs once per state and builds a fresh field with alan(). The Acik rows are the
// control: they show that the same copy, query or edit does get through to a revealed field, so a
// masked row cannot pass just because the probe does nothing.
class TestMaskeliAlan : public QObject {
    Q_OBJECT

    // The editor in its state, with the secret typed in.
    static std::unique_ptr<MaskeliAlan> alan(int durum)
    {
        auto a = std::make_unique<MaskeliAlan>(durum == HerZamanGizli);
        // Maskeli skips this call, so it covers a field nobody has touched, while YenidenMaskeli
        // covers one that was revealed and then masked again.
        if (durum != Maskeli)
            a->setAcik(true); // refused by an always-secret field
        if (durum == YenidenMaskeli)
            a->setAcik(false);
        // Typed as key events once the state is settled, which leaves the caret at the end. The
        // Backspace check relies on that.
        QTest::keyClicks(a.get(), Gizli);
        return a;
    }
    // Qt Test calls the function named after a test plus _data first, so the one-line _data slots
    // below all lead here. The state travels as an int and must be fetched as one.
    static void durumlar()
    {
        QTest::addColumn<int>("durum");
        for (const auto &[ad, durum] : Durumlar)
            QTest::newRow(ad) << int(durum);
    }
    static QList<QClipboard::Mode> panolar()
    {
        QList<QClipboard::Mode> p{QClipboard::Clipboard};
        if (QGuiApplication::clipboard()->supportsSelection())
            p << QClipboard::Selection; // X11 copies every selection there
        return p;
    }

private slots:
    void metinHerDurumdaOkunur_data() { durumlar(); }
    void metinHerDurumdaOkunur()
    {
        QFETCH(int, durum);
        auto a = alan(durum);
        const bool acik = durum == Acik;
        QCOMPARE(a->acik(), acik);
        QCOMPARE(a->text(), Gizli);
        if (acik) {
            QCOMPARE(a->echoMode(), QLineEdit::Normal);
            QCOMPARE(a->displayText(), Gizli);
        } else {
            QCOMPARE(a->echoMode(), QLineEdit::Password);
            const QString gorunen = a->displayText();
            // One character repeated 15 times, the length of the secret. A field that briefly
            // showed the last typed letter would fail here.
            QCOMPARE(gorunen, QString(Gizli.size(), gorunen.at(0)));
            QVERIFY(!Gizli.contains(gorunen.at(0)));
        }
        QTest::keyClick(a.get(), Qt::Key_Backspace);
        QCOMPARE(a->text(), Gizli.chopped(1));
        a->setText(QStringLiteral("yeni"));
        QCOMPARE(a->text(), QStringLiteral("yeni"));
    }

    void maskeliMetinPanoyaCikmaz_data()
    {
        QTest::addColumn<int>("durum");
        QTest::addColumn<QString>("eylem");
        QTest::addColumn<bool>("keser");
        // The flag says whether the action removes the text of a revealed field. Four states times
        // six actions give 24 rows.
        const std::pair<const char *, bool> eylemler[] = {{"copy()", false}, {"cut()", true},     {"Ctrl+C", false},
                                                          {"Ctrl+X", true},  {"Ctrl+Ins", false}, {"Shift+Del", true}};
        for (const auto &[durumAdi, durum] : Durumlar)
            for (const auto &[eylem, keser] : eylemler)
                QTest::addRow("%s, %s", durumAdi, eylem) << int(durum) << QString::fromLatin1(eylem) << keser;
    }
    void maskeliMetinPanoyaCikmaz()
    {
        QFETCH(int, durum);
        QFETCH(QString, eylem);
        QFETCH(bool, keser);
        auto a = alan(durum);
        const bool acik = durum == Acik;
        // Without a selection copy and cut have nothing to take, and the masked rows would pass
        // without testing anything.
        a->selectAll();
        QClipboard *pano = QGuiApplication::clipboard();
        // Written after selectAll(), so whatever replaces the marker comes from the action itself
        // and not from making the selection.
        for (auto kip : panolar())
            pano->setText(Isaret, kip);
        if (eylem == QLatin1String("copy()"))
            a->copy();
        else if (eylem == QLatin1String("cut()"))
            a->cut();
        else
            QTest::keySequence(a.get(), QKeySequence(eylem));
        if (acik) {
            QCOMPARE(pano->text(), Gizli);
            QCOMPARE(a->text(), keser ? QString() : Gizli);
        } else {
            for (auto kip : panolar())
                QCOMPARE(pano->text(kip), Isaret);
            // A refused cut must not delete either: the text would be lost with no copy of it
            // anywhere.
            QCOMPARE(a->text(), Gizli);
        }
    }

    void maskeliyseMenuVeSuruklemeYok_data() { durumlar(); }
    void maskeliyseMenuVeSuruklemeYok()
    {
        QFETCH(int, durum);
        auto a = alan(durum);
        const bool acik = durum == Acik;
        QCOMPARE(a->contextMenuPolicy(), acik ? Qt::DefaultContextMenu : Qt::NoContextMenu);
        // Dragging selected text would carry it out of the widget without touching the clipboard.
        if (!acik)
            QVERIFY(!a->dragEnabled());
    }

    // Both ways an input method asks: by name, with an argument, and by a query event.
    void girdiYontemiMaskeliMetniGormez_data() { durumlar(); }
    void girdiYontemiMaskeliMetniGormez()
    {
        QFETCH(int, durum);
        auto a = alan(durum);
        const bool acik = durum == Acik;
        // Selects "li.Parola", leaving "Giz" before it and "-42" after it, so none of the four
        // queries has an empty answer merely because of where the caret stands.
        a->setSelection(3, 9); // something before, in and after the selection
        const Qt::InputMethodQuery sorgular[] = {Qt::ImSurroundingText, Qt::ImCurrentSelection, Qt::ImTextBeforeCursor,
                                                 Qt::ImTextAfterCursor};
        QStringList cevaplar;
        for (auto sorgu : sorgular) {
            QVariant cevap;
            QVERIFY(QMetaObject::invokeMethod(a.get(), "inputMethodQuery", Q_RETURN_ARG(QVariant, cevap),
                                              Q_ARG(Qt::InputMethodQuery, sorgu), Q_ARG(QVariant, QVariant())));
            cevaplar << cevap.toString();
            QInputMethodQueryEvent olay(sorgu);
            QCoreApplication::sendEvent(a.get(), &olay);
            cevaplar << olay.value(sorgu).toString();
        }
        // Each query adds two answers, the named call's first, so index 0 is the surrounding text
        // asked for by name.
        if (acik) {
            QCOMPARE(cevaplar.at(0), Gizli);
        } else {
            for (const QString &cevap : std::as_const(cevaplar))
                QVERIFY2(cevap.isEmpty(), qPrintable(cevap));
        }
    }

    void ekranOkuyucuMaskeliMetniGormez_data() { durumlar(); }
    void ekranOkuyucuMaskeliMetniGormez()
    {
        QFETCH(int, durum);
        auto a = alan(durum);
        const bool acik = durum == Acik;
        QAccessibleInterface *arayuz = QAccessible::queryAccessibleInterface(a.get());
        QVERIFY(arayuz);
        QCOMPARE(arayuz->role(), QAccessible::EditableText);
        QCOMPARE(bool(arayuz->state().passwordEdit), !acik);
        // The platform bridge sends the typed characters in its text-change events for any interface
        // with a text interface.
        QCOMPARE(arayuz->textInterface() != nullptr, acik);
        QCOMPARE(arayuz->editableTextInterface() != nullptr, acik);

        // The order matters to the checks below: 0 to 2 are value, name and description, 3 is the
        // whole text, and from 4 on come the joined answers, one for each function and boundary
        // type.
        QStringList cevaplar{arayuz->text(QAccessible::Value), arayuz->text(QAccessible::Name),
                             arayuz->text(QAccessible::Description)};
        if (QAccessibleTextInterface *metin = arayuz->textInterface()) {
            const int n = metin->characterCount();
            cevaplar << metin->text(0, n);
            using Sorgu = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int *, int *) const;
            for (Sorgu sorgu : {&QAccessibleTextInterface::textAtOffset, &QAccessibleTextInterface::textBeforeOffset,
                                &QAccessibleTextInterface::textAfterOffset}) {
                for (int sinir = QAccessible::CharBoundary; sinir <= QAccessible::NoBoundary; ++sinir) {
                    // Joined over every offset, so a leak one character at a time still spells the secret.
                    QString birlesik;
                    for (int konum = 0; konum <= n; ++konum) { // n too: the caret's place after typing
                        int bas = 0, son = 0;
                        birlesik += (metin->*sorgu)(konum, QAccessible::TextBoundaryType(sinir), &bas, &son);
                    }
                    cevaplar << birlesik;
                }
            }
        }
        if (acik) {
            QCOMPARE(cevaplar.at(0), Gizli);
            QCOMPARE(cevaplar.at(3), Gizli);
            QVERIFY(cevaplar.at(4).contains(GizliParca)); // textAtOffset, one character at a time
        } else {
            // Assistive tools get one asterisk per character, whatever character the widget itself
            // draws as its mask.
            QCOMPARE(cevaplar.at(0), QString(Gizli.size(), QLatin1Char('*')));
            for (const QString &cevap : std::as_const(cevaplar))
                QVERIFY2(!cevap.contains(GizliParca), qPrintable(cevap));
        }

        // An assistive edit of a masked field is built on the mask and must not replace the secret.
        arayuz->setText(QAccessible::Value, QStringLiteral("***x"));
        // The revealed field takes the new text, which shows that the call does reach the editor;
        // the masked one has to ignore it.
        QCOMPARE(a->text(), acik ? QStringLiteral("***x") : Gizli);
    }
};

// Supplies main() with an application object, which widgets need. The .moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestMaskeliAlan)
#include "tst_maskelialan.moc"
