/*
 * Builds the labelled amount input and judges its text. The refusal from amountRefusal and the
 * server's error share one label: setErrorText writes it at once, and check rewrites it, giving
 * the refusal precedence. Reading the value parses the text again without the sign rule, so an
 * accepted amount is known from check, not from value.
 */
#include "presentation/kit/amount_field.h"

#include "base/text/user_number.h"
#include "core/l10n/accounting_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/form_field_parts.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace kelu {

QString amountRefusal(const QString &text, bool signedAllowed) {
    const std::string utf8 = text.toStdString();
    const std::optional<double> number = parseUserNumber(std::string_view(utf8));
    if (!number) return AccountingTexts::amountUnreadable();
    // Written as a negated "above zero" so that a NaN would be refused too; 0 and -5 are refused,
    // 0.01 passes.
    if (!signedAllowed && !(*number > 0)) return AccountingTexts::amountNotPositive();
    return {};
}

AmountField::AmountField(QLineEdit *field, const QString &label, bool signedAllowed,
                         std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent), _field(field), _error(new QLabel), _signed(signedAllowed) {
    setObjectName(QStringLiteral("amountField"));
    // The caller creates the field, but from here this widget owns it and deletes it with itself.
    _field->setParent(this);
    _field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _field->addAction(style()->standardIcon(QStyle::SP_DialogApplyButton), QLineEdit::LeadingPosition);
    if (onChanged) connect(_field, &QLineEdit::textEdited, this, [onChanged](const QString &text) { onChanged(text); });
    _error->setObjectName(QStringLiteral("amountError"));
    _error->setWordWrap(true);
    AppStyle::mark(_error, "fillText", QStringLiteral("error"));
    _error->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpace::xxs);
    layout->addWidget(formFieldLabel(label));
    layout->addWidget(_field);
    layout->addWidget(_error);
}

void AmountField::setErrorText(const QString &error) {
    _serverError = error;
    _error->setText(error);
    _error->setVisible(!error.isEmpty());
}

// Asks for the label's own hidden flag, since isVisible would also be false while the form itself
// is not on screen.
QString AmountField::shownError() const { return _error->isHidden() ? QString() : _error->text(); }

bool AmountField::check() {
    const QString refusal = amountRefusal(_field->text(), _signed);
    // A server error stays displayed after the text is accepted, yet it does not make the check
    // fail.
    const QString shown = refusal.isEmpty() ? _serverError : refusal;
    _error->setText(shown);
    _error->setVisible(!shown.isEmpty());
    return refusal.isEmpty();
}

std::optional<double> AmountField::value() const {
    const std::string utf8 = _field->text().toStdString();
    return parseUserNumber(std::string_view(utf8));
}

}  // namespace kelu
