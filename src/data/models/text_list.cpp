/*
 * Turns a JSON list into texts through one shared loop, which the two public functions run with
 * the empty-text filter off or on.
 */
#include "data/models/text_list.h"

namespace kelu {

namespace rest {

namespace {

std::vector<std::string> texts(const Json &value, bool dropEmpty) {
    std::vector<std::string> out;
    if (!value.is_array()) return out;
    for (const Json &element : value) {
        std::string text = asString(element);
        // Tested on the text form, not the JSON type: [7, ""] gives "7" alone with the filter, and
        // two texts without it.
        if (dropEmpty && text.empty()) continue;
        out.push_back(std::move(text));
    }
    return out;
}

}  // namespace

std::vector<std::string> textList(const Json &value) { return texts(value, false); }

std::vector<std::string> nonEmptyTextList(const Json &value) { return texts(value, true); }

}  // namespace rest

}  // namespace kelu
