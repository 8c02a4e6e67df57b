// UnifiedSearchField: the till's single input for barcodes, weighed-item labels, quantity
// commands and name searches. Every edit emits edited with the whole text. Enter takes the text
// and empties the field at once, then emits submitted with what was taken, so a scanner that
// types the next code straight away never has it merged with the previous one.
//
// The on-screen keyboard is asked for only while the keyboard flag is on (the button at the end
// flips it); otherwise the field takes no input-method input, so a scanner or a physical keyboard
// types without a touch keyboard opening. A submission turns the flag off again.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace kelu {

class UnifiedSearchField : public QWidget {
    Q_OBJECT
public:
    explicit UnifiedSearchField(QWidget *parent = nullptr);

    QLineEdit *edit() const { return _edit; }
    QToolButton *keyboardButton() const { return _keyboard; }
    bool keyboardShown() const { return _keyboardShown; }

    QString text() const;
    // Sets the text without an edit notice (a name search's text put back for the cashier).
    void setTextQuietly(const QString &text);
    void focusField();

signals:
    void edited(const QString &text);
    void submitted(const QString &text);

private:
    void _toggleKeyboard();
    void _submit();
    // Takes the focus from the field and gives it back on the next turn of the event loop, so
    // the new input kind takes effect.
    void _refocus();
    void _applyKeyboard();

    QLineEdit *_edit;
    QLabel *_hint;
    QToolButton *_keyboard;
    bool _keyboardShown = false;
};

}  // namespace kelu
