// Form validators.
#pragma once

#include <QRegularExpression>
#include <QString>

#include <optional>

namespace kelu {

namespace Validators {

// The account subdomain rule: lower-case ASCII letters and digits in groups joined by single
// hyphens, no hyphen at either end; case-sensitive.
const QRegularExpression &subdomainRegex();

// Whether `text`, exactly as given (not trimmed), follows the subdomain rule.
bool isValidSubdomain(const QString &text);

// None when the trimmed text is not empty, otherwise `message`.
std::optional<QString> required(const std::optional<QString> &text, const QString &message);

// The validator of the account subdomain field: the trimmed text must follow the subdomain rule.
// Gives the "required" or "invalid" message of the text table, or none.
std::optional<QString> subdomainError(const std::optional<QString> &text);

// The e-mail rule of the forms before a session: one "@" with text before it, and after it text,
// a dot and more text; no white space anywhere. The text is taken as given (trim it first).
bool isEmail(const QString &text);

}  // namespace Validators

}  // namespace kelu
