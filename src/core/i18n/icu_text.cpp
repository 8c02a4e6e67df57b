/*
 * Passes explicit lengths both ways, so embedded null characters survive and no terminator is
 * needed.
 */
#include "core/i18n/icu_text.h"

namespace kelu {

icu::UnicodeString toIcu(const QString &text) {
    return icu::UnicodeString(reinterpret_cast<const char16_t *>(text.utf16()), static_cast<int32_t>(text.size()));
}

QString fromIcu(const icu::UnicodeString &text) {
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

}  // namespace kelu
