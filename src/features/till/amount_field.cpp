/*
 * Limits what can be typed into an amount field and hands its trimmed text to the amount parser.
 */
#include "features/till/amount_field.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace kelu {

void restrictToAmount(QLineEdit *field) {
    // Checks characters, not the form of the number; an empty field passes.
    static const QRegularExpression allowed(QStringLiteral("[0-9\\x{0660}-\\x{0669}\\x{06F0}-\\x{06F9}.\\x{066B}]*"));
    field->setValidator(new QRegularExpressionValidator(allowed, field));
    field->setLayoutDirection(Qt::LeftToRight);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

AmountInput readAmountField(const QString &text, int decimals) {
    const QByteArray utf8 = text.trimmed().toUtf8();
    // The view borrows utf8's bytes, so that array must outlive the call.
    return readAmountInput(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), decimals);
}

}  // namespace kelu
