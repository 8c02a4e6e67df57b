/*
 * Looks up the shell's three texts by row index in a table that is built at the first call.
 */
#include "core/l10n/shell_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_SHELL_TEXTS(X) \
    X(pageNotFound, "الصفحة المطلوبة غير موجودة.", "The page you asked for does not exist.", "הדף המבוקש אינו קיים.") \
    X(backOffice, "الإدارة", "Back office", "ניהול") \
    X(startFailed, "تعذّر بدء الجلسة", "Could not start the session", "לא ניתן להתחיל את ההפעלה") \

KELU_TEXT_ROWS(KELU_SHELL_TEXTS)

}  // namespace

const TextTable &ShellTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

// The texts are parameters only because a row passes four values; the getter needs just the key.
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString ShellTexts::name() { return table()[k_##name]; }
KELU_SHELL_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu
