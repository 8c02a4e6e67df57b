#include "core/utils/validators.h"

#include "core/l10n/account_setup_texts.h"

namespace kelu {

namespace Validators {

const QRegularExpression &subdomainRegex() {
    static const QRegularExpression kRule(QStringLiteral("^[a-z0-9]+(-[a-z0-9]+)*$"));
    return kRule;
}

bool isValidSubdomain(const QString &text) {
    // QRegularExpression's "$" also matches before a final newline; the rule is for the whole
    // text only.
    if (text.endsWith(QLatin1Char('\n'))) return false;
    return subdomainRegex().match(text).hasMatch();
}

std::optional<QString> required(const std::optional<QString> &text, const QString &message) {
    if (text && !text->trimmed().isEmpty()) return std::nullopt;
    return message;
}

std::optional<QString> subdomainError(const std::optional<QString> &text) {
    const QString trimmed = text.value_or(QString()).trimmed();
    if (trimmed.isEmpty()) return AccountSetupTexts::subdomainRequired();
    if (!isValidSubdomain(trimmed)) return AccountSetupTexts::subdomainInvalid();
    return std::nullopt;
}

}  // namespace Validators

bool Validators::isEmail(const QString &text) {
    // \z: the end of the whole text ("$" would let a final newline through).
    static const QRegularExpression rule(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+\\z"));
    return rule.match(text).hasMatch();
}

}  // namespace kelu
