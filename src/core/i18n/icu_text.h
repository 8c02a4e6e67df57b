// Texts between Qt and ICU: both hold UTF-16, so each way is a copy of the code units.
#pragma once

#include <QString>

#include <unicode/unistr.h>

namespace kelu {

icu::UnicodeString toIcu(const QString &text);
QString fromIcu(const icu::UnicodeString &text);

}  // namespace kelu
