/*
 * Both overloads pick a set of texts and pass it to one helper, which alone consults the current
 * language.
 */
#include "restaurant/rst_error_text.h"

#include "core/l10n/text_row.h"
#include "core/l10n/text_table.h"
#include "restaurant/domain/rst_exception.h"

namespace kelu {

namespace {

QString inCurrentLanguage(const RstErrorTexts &texts) {
    const TextRow row{"", texts.ar, texts.en, texts.he};
    // Looked up on each call, so strings returned earlier keep their language.
    return QString::fromUtf8(row.in(TextTable::current()));
}

} // namespace

QString rstErrorText(RstError code) { return inCurrentLanguage(rstErrorTexts(code)); }

QString rstErrorText(const RstException &failure) {
    const std::optional<RstError> code = failure.error();
    // The check must precede the dereference: an empty optional has no code to look up.
    return inCurrentLanguage(code ? rstErrorTexts(*code) : rstGeneralErrorTexts());
}

}  // namespace kelu
