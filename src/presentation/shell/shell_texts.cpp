/*
 * Holds the shell's wording as constant rows and picks the language anew at each call. The getters
 * pass their row to one helper, which asks TextTable for the current language and converts the
 * UTF-8 text to a QString. Nothing is cached, so a getter called after a change of language gives
 * the new text, while a string fetched earlier stays as it was.
 */
#include "presentation/shell/shell_texts.h"

#include "core/l10n/text_table.h"
#include "core/l10n/text_row.h"

namespace kelu {

namespace {

constexpr TextRow kScreenNotReady{"screenNotReady", "هذه الشاشة غير متوفرة بعد في هذا الإصدار.",
                                  "This screen is not available yet in this version.",
                                  "מסך זה עדיין אינו זמין בגרסה זו."};
constexpr TextRow kPageNotFound{"pageNotFound", "الصفحة المطلوبة غير موجودة.",
                                "The page you asked for does not exist.",
                                "הדף המבוקש אינו קיים."};
constexpr TextRow kBackOffice{"backOffice", "الإدارة", "Back office", "ניהול"};
constexpr TextRow kLanTerminal{"lanTerminal", "جهاز الشبكة المحلية", "LAN terminal",
                               "מסוף רשת מקומית"};
constexpr TextRow kStartFailed{"startFailed", "تعذّر بدء الجلسة", "Could not start the session",
                               "לא ניתן להתחיל את ההפעלה"};

QString text(const TextRow &row) { return QString::fromUtf8(row.in(TextTable::current())); }

}  // namespace

namespace ShellTexts {

QString screenNotReady() { return text(kScreenNotReady); }
QString pageNotFound() { return text(kPageNotFound); }
QString backOffice() { return text(kBackOffice); }
QString lanTerminal() { return text(kLanTerminal); }
QString startFailed() { return text(kStartFailed); }

}  // namespace ShellTexts

}  // namespace kelu
