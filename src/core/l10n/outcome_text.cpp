/*
 * Puts the first argument in place of each "{e}"; with no arguments, "{e}" just disappears.
 */
#include "core/l10n/outcome_text.h"

namespace kelu {

QString outcomeText(QString text, const std::vector<std::string> &args) {
    const QString arg = args.empty() ? QString() : QString::fromStdString(args.front());
    text.replace(QLatin1String("{e}"), arg);
    return text;
}

}  // namespace kelu
