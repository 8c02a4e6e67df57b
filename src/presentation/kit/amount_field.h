// AmountField: the amount input of the accounting forms: a labelled text field with a payments
// mark and a decimal keyboard, the caller's error text (a server field error) under it, and the
// check the form runs when it validates: a text that reads as no number (the empty text
// included; Arabic-Indic digits and separators are read) is refused, and so is an amount not
// above zero unless signed amounts are allowed.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace kelu {

// The refusal of an amount text (empty: accepted).
QString amountRefusal(const QString &text, bool signedAllowed);

class AmountField : public QWidget {
    Q_OBJECT
public:
    AmountField(QLineEdit *field, const QString &label, bool signedAllowed,
                std::function<void(const QString &)> onChanged = {}, QWidget *parent = nullptr);

    QLineEdit *field() const { return _field; }
    // The server's error under the field (empty: none).
    void setErrorText(const QString &error);
    QString shownError() const;
    // Runs the check and shows its refusal; true when the amount is accepted.
    bool check();
    std::optional<double> value() const;

private:
    QLineEdit *_field;
    QLabel *_error;
    bool _signed;
    QString _serverError;
};

}  // namespace kelu
