/*
 * Replaces double-brace placeholders in one pass from left to right. replacePlaceholders finds
 * each pair of open braces and asks matchPlaceholder whether a whole placeholder starts there;
 * resolveVars supplies a replacement that looks the path up with lookupVar and prints the value.
 */
#include "domain/printing/placeholders.h"

namespace kelu {

namespace {
// One shared null that outlives the calls, so that lookupVar can return a reference even when it
// finds nothing.
const PrintJson &nullValue() {
    static const PrintJson value;
    return value;
}
}  // namespace

bool isPathChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.';
}

bool isTemplateSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The result refers into `vars` or to the shared null, so it must not be used after `vars` is
// changed or destroyed. Empty pieces count as keys: "a..b" looks for "a", then "", then "b".
const PrintJson &lookupVar(const PrintJson &vars, std::string_view path) {
    const PrintJson *current = &vars;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = path.find('.', start);
        const std::string piece(path.substr(start, dot == std::string_view::npos ? path.npos : dot - start));
        if (!current->is_object()) return nullValue();
        auto it = current->find(piece);
        if (it == current->end()) return nullValue();
        current = &*it;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return *current;
}

std::size_t matchPlaceholder(std::string_view text, std::size_t pos, std::string_view *path) {
    const std::size_t n = text.size();
    if (pos + 1 >= n || text[pos] != '{' || text[pos + 1] != '{') return 0;
    std::size_t i = pos + 2;
    while (i < n && isTemplateSpace(text[i])) ++i;
    const std::size_t pathStart = i;
    while (i < n && isPathChar(text[i])) ++i;
    if (i == pathStart) return 0;
    const std::size_t pathEnd = i;
    while (i < n && isTemplateSpace(text[i])) ++i;
    if (i + 1 >= n || text[i] != '}' || text[i + 1] != '}') return 0;
    if (path) *path = text.substr(pathStart, pathEnd - pathStart);
    // For "{{ a.b }}", `i` stands 7 past `pos` at the first closing brace, so the length is 9.
    return i + 2 - pos;
}

std::string replacePlaceholders(std::string_view text,
                                const std::function<std::string(std::string_view path)> &replace) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find("{{", i);
        if (open == std::string_view::npos) break;
        std::string_view path;
        const std::size_t len = matchPlaceholder(text, open, &path);
        if (len == 0) {
            // Only one brace is passed, because a placeholder may start at the next one: "{{{a}}"
            // gives "{" followed by the value of "a".
            out.append(text.substr(i, open + 1 - i));
            i = open + 1;
            continue;
        }
        out.append(text.substr(i, open - i));
        out += replace(path);
        i = open + len;
    }
    out.append(text.substr(i));
    return out;
}

std::string resolveVars(std::string_view text, const PrintJson &vars) {
    if (text.find("{{") == std::string_view::npos) return std::string(text);
    return replacePlaceholders(text, [&](std::string_view path) { return printText(lookupVar(vars, path)); });
}

}  // namespace kelu
