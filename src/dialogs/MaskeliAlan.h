#pragma once
// The settings window's editor for a secret or semi-secret value. While masked the text stays in the
// widget: shown as password characters, never copied, cut, dragged out, offered to an input method
// or read out by a screen reader. text() and setText() work in every state; the program saves text().
#include <QLineEdit>

class MaskeliAlan : public QLineEdit {
    Q_OBJECT
public:
    // always: a password field that never shows its text (SQL and cloud password);
    // otherwise masked until acik(true) (the cloud server and user, revealed by a double-click on their label).
    explicit MaskeliAlan(bool herZamanGizli, QWidget *parent = nullptr);
    bool herZamanGizli() const { return herZamanGizli_; }
    // Shows the text in clear (only for a field that is not always secret) or masks it again.
    void setAcik(bool acik);
    bool acik() const { return acik_; }

    // Masked, the text queries answer nothing: QLineEdit gives an input method the real text even in
    // password mode. Input methods reach the second one by name (QInputMethod::queryFocusObject).
    QVariant inputMethodQuery(Qt::InputMethodQuery sorgu) const override;
    Q_INVOKABLE QVariant inputMethodQuery(Qt::InputMethodQuery sorgu, QVariant arguman) const;

public slots:
    // QLineEdit's own cut() deletes the selection even when it cannot copy it; these hide its slots
    // for calls through this class and by name. A call through a QLineEdit pointer still deletes
    // (it never copies a masked text).
    void copy() const;
    void cut();

protected:
    void keyPressEvent(QKeyEvent *olay) override;

private:
    void uygula();

    const bool herZamanGizli_;
    bool acik_ = false;
};
