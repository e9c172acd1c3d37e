#include "dialogs/MaskeliAlan.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QValidator>

#include <mutex>

namespace {
// As many mask characters as the text has: a screen reader tells the length, as the dots show it.
QString maske(const QString &metin)
{
    return QString(metin.size(), QLatin1Char('*'));
}

// Qt's own line edit interface keeps its text interface in password mode too, and the platform bridge
// (AT-SPI) forwards the line control's text-change events, which carry the typed characters themselves,
// for any interface that has one. Masked, this one has none, so those events go nowhere; revealed, it
// is a line edit's. One interface serves both states because Qt caches it per widget.
class MaskeliAlanErisimi : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit MaskeliAlanErisimi(MaskeliAlan *alan) : QAccessibleWidget(alan, QAccessible::EditableText) {}

    QString text(QAccessible::Text tur) const override
    {
        QString metin;
        if (tur == QAccessible::Value)
            metin = alan()->acik() ? alan()->text() : maske(alan()->text());
        if (metin.isEmpty())
            metin = QAccessibleWidget::text(tur);
        if (metin.isEmpty() && tur == QAccessible::Description)
            metin = alan()->placeholderText();
        return metin;
    }

    void setText(QAccessible::Text tur, const QString &metin) override
    {
        if (tur != QAccessible::Value) {
            QAccessibleWidget::setText(tur, metin);
            return;
        }
        // Without a text interface the bridge builds an edit on the masked value; taking it would
        // overwrite the secret with mask characters.
        if (!alan()->acik() || alan()->isReadOnly())
            return;
        QString yeni = metin;
        int konum = 0;
        if (alan()->validator() && alan()->validator()->validate(yeni, konum) != QValidator::Acceptable)
            return;
        alan()->setText(yeni);
    }

    QAccessible::State state() const override
    {
        QAccessible::State durum = QAccessibleWidget::state();
        if (alan()->isReadOnly())
            durum.readOnly = true;
        else
            durum.editable = true;
        durum.passwordEdit = !alan()->acik();
        durum.selectableText = alan()->acik();
        return durum;
    }

    void *interface_cast(QAccessible::InterfaceType tur) override
    {
        if (alan()->acik()) {
            if (tur == QAccessible::TextInterface)
                return static_cast<QAccessibleTextInterface *>(this);
            if (tur == QAccessible::EditableTextInterface)
                return static_cast<QAccessibleEditableTextInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(tur);
    }

    // The text interfaces, reached only while revealed.
    void selection(int sira, int *bas, int *son) const override
    {
        *bas = *son = 0;
        if (sira != 0 || !alan()->hasSelectedText())
            return;
        *bas = alan()->selectionStart();
        *son = alan()->selectionEnd();
    }
    int selectionCount() const override { return alan()->hasSelectedText() ? 1 : 0; }
    void addSelection(int bas, int son) override { setSelection(0, bas, son); }
    void removeSelection(int sira) override
    {
        if (sira == 0)
            alan()->deselect();
    }
    void setSelection(int sira, int bas, int son) override
    {
        if (sira == 0)
            alan()->setSelection(bas, son - bas);
    }
    int cursorPosition() const override { return alan()->cursorPosition(); }
    void setCursorPosition(int konum) override { alan()->setCursorPosition(konum); }
    QString text(int bas, int son) const override
    {
        if (bas > son)
            return QString();
        return alan()->text().mid(bas, son - bas);
    }
    QString textBeforeOffset(int konum, QAccessible::TextBoundaryType sinir, int *bas, int *son) const override
    {
        return QAccessibleTextInterface::textBeforeOffset(imlecle(konum), sinir, bas, son);
    }
    QString textAfterOffset(int konum, QAccessible::TextBoundaryType sinir, int *bas, int *son) const override
    {
        return QAccessibleTextInterface::textAfterOffset(imlecle(konum), sinir, bas, son);
    }
    QString textAtOffset(int konum, QAccessible::TextBoundaryType sinir, int *bas, int *son) const override
    {
        konum = imlecle(konum);
        // Qt 6.4's own answer never returns for a word or sentence at the end of the text, where the
        // caret sits after typing; there is no item there.
        if (konum == characterCount() && sinir <= QAccessible::SentenceBoundary) {
            *bas = *son = konum;
            return QString();
        }
        return QAccessibleTextInterface::textAtOffset(konum, sinir, bas, son);
    }
    int characterCount() const override { return int(alan()->text().size()); }
    // Measured from the caret, the one text position QLineEdit reports a rectangle for.
    QRect characterRect(int konum) const override
    {
        const QString metin = alan()->text();
        if (konum < 0 || konum >= metin.size())
            return QRect();
        const QRect imlec = alan()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics olcu(alan()->font());
        const int c = alan()->cursorPosition();
        const int x = imlec.center().x()
            + (konum >= c ? olcu.horizontalAdvance(metin.mid(c, konum - c))
                          : -olcu.horizontalAdvance(metin.mid(konum, c - konum)));
        const QRect yer(x, imlec.top(), olcu.horizontalAdvance(metin.at(konum)), imlec.height());
        return QRect(alan()->mapToGlobal(yer.topLeft()), yer.size());
    }
    int offsetAtPoint(const QPoint &nokta) const override
    {
        return alan()->cursorPositionAt(alan()->mapFromGlobal(nokta));
    }
    void scrollToSubstring(int bas, int son) override
    {
        alan()->setCursorPosition(son);
        alan()->setCursorPosition(bas);
    }
    QString attributes(int konum, int *bas, int *son) const override
    {
        *bas = *son = konum;
        return QString();
    }
    void deleteText(int bas, int son) override { alan()->setText(alan()->text().remove(bas, son - bas)); }
    void insertText(int konum, const QString &metin) override { alan()->setText(alan()->text().insert(konum, metin)); }
    void replaceText(int bas, int son, const QString &metin) override
    {
        alan()->setText(alan()->text().replace(bas, son - bas, metin));
    }

private:
    MaskeliAlan *alan() const { return static_cast<MaskeliAlan *>(widget()); }
    // -2 is the caret, as the bridges ask it.
    int imlecle(int konum) const { return konum == -2 ? alan()->cursorPosition() : konum; }
};

QAccessibleInterface *erisimFabrikasi(const QString &sinif, QObject *nesne)
{
    if (sinif == QLatin1String(MaskeliAlan::staticMetaObject.className()))
        if (auto *alan = qobject_cast<MaskeliAlan *>(nesne))
            return new MaskeliAlanErisimi(alan);
    return nullptr;
}
} // namespace

MaskeliAlan::MaskeliAlan(bool herZamanGizli, QWidget *parent) : QLineEdit(parent), herZamanGizli_(herZamanGizli)
{
    static std::once_flag fabrikaKuruldu;
    std::call_once(fabrikaKuruldu, [] { QAccessible::installFactory(erisimFabrikasi); });
    // With a screen reader on, an event from a base constructor may already have cached a base class's
    // interface for this widget; drop it so the next query gets ours.
    QAccessibleInterface *onceki = QAccessible::queryAccessibleInterface(this);
    if (onceki && !dynamic_cast<MaskeliAlanErisimi *>(onceki))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(onceki));
    uygula();
}

void MaskeliAlan::setAcik(bool acik)
{
    if (herZamanGizli_ || acik == acik_)
        return;
    acik_ = acik;
    uygula();
}

void MaskeliAlan::uygula()
{
    setEchoMode(acik_ ? Normal : Password);
    // No menu while masked, so no entry of it, now or in a later Qt, can reach the text.
    setContextMenuPolicy(acik_ ? Qt::DefaultContextMenu : Qt::NoContextMenu);
    if (!acik_)
        setDragEnabled(false);
}

QVariant MaskeliAlan::inputMethodQuery(Qt::InputMethodQuery sorgu) const
{
    return inputMethodQuery(sorgu, QVariant());
}

QVariant MaskeliAlan::inputMethodQuery(Qt::InputMethodQuery sorgu, QVariant arguman) const
{
    if (!acik_) {
        switch (sorgu) {
        case Qt::ImSurroundingText:
        case Qt::ImCurrentSelection:
        case Qt::ImTextBeforeCursor:
        case Qt::ImTextAfterCursor:
            return QString();
        default:
            break;
        }
    }
    return QLineEdit::inputMethodQuery(sorgu, arguman);
}

void MaskeliAlan::copy() const
{
    if (acik_)
        QLineEdit::copy();
}

void MaskeliAlan::cut()
{
    if (acik_)
        QLineEdit::cut();
}

void MaskeliAlan::keyPressEvent(QKeyEvent *olay)
{
    // QLineEdit does not copy a masked text but still deletes the selection on a cut key.
    if (!acik_ && (olay->matches(QKeySequence::Copy) || olay->matches(QKeySequence::Cut))) {
        olay->accept();
        return;
    }
    QLineEdit::keyPressEvent(olay);
}
