// The field error keys of a document's lines ("lines.3.qty"), as a server names them in a
// refused body: which line a key is of, and the keys after a line was removed. Qt-free.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace kelu {

// A line's field error key ("lines.3.qty"): the line's position and the rest (".qty"); none
// for any other key.
std::optional<std::pair<int, std::string>> lineErrorKey(const std::string &key);

// The field errors after the line at `removed` went: its own are dropped, those of the lines
// below it move up one place with their lines, the header's stay.
template <typename T>
std::map<std::string, T> shiftedLineErrors(const std::map<std::string, T> &errors, int removed) {
    std::map<std::string, T> out;
    for (const auto &[key, message] : errors) {
        const auto line = lineErrorKey(key);
        if (!line || line->first < removed) {
            out.emplace(key, message);
        } else if (line->first > removed) {
            out.emplace("lines." + std::to_string(line->first - 1) + line->second, message);
        }
    }
    return out;
}

}  // namespace kelu
