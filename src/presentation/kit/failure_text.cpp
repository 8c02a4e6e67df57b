/*
 * Picks the words for an ApiException in steps: refusalText() tries the field messages, then
 * failureText(), which tries the error's own words, then its code.
 */
#include "presentation/kit/failure_text.h"

#include "core/l10n/connection_texts.h"
#include "data/network/api_exception.h"

namespace kelu {

QString failureText(const ApiException &error) {
    if (std::optional<QString> words = error.words()) return *words;
    return ConnectionTexts::of(error.failure().code);
}

QString refusalText(const ApiException &error) {
    for (const auto &[field, messages] : error.fieldErrors()) {
        if (!messages.isEmpty()) return messages.first();
    }
    return failureText(error);
}

}  // namespace kelu
