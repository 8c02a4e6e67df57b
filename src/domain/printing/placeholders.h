// Placeholders of print templates: two braces around a dotted path, looked up through nested maps.
#pragma once

#include "domain/printing/print_value.h"

#include <functional>
#include <string>
#include <string_view>

namespace kelu {

// The value at a dotted path ("store.name"): each piece steps into a map; a missing key, a step
// into something that is not a map, or a present null gives null. Lists are not indexed.
const PrintJson &lookupVar(const PrintJson &vars, std::string_view path);

// The text with every placeholder "{{ path }}" replaced, left to right, by the text form of its
// value (empty for null). Anything that only looks like a placeholder stays as written; replaced
// values are not scanned again.
std::string resolveVars(std::string_view text, const PrintJson &vars);

// The same scan with a caller's replacement for each path.
std::string replacePlaceholders(std::string_view text,
                                const std::function<std::string(std::string_view path)> &replace);

// Length of the placeholder that starts at `pos` ("{{", white space, path, white space, "}}"),
// with the path's bounds; 0 when none starts there.
std::size_t matchPlaceholder(std::string_view text, std::size_t pos, std::string_view *path);

// True for the characters of a path: ASCII letters, digits, "_" and ".".
bool isPathChar(char c);

// True for ASCII white space.
bool isTemplateSpace(char c);

}  // namespace kelu
