#include "domain/printing/html_template.h"

#include "domain/printing/placeholders.h"
#include "domain/printing/qr_code.h"

#include <cctype>
#include <optional>

namespace kelu {

namespace {

constexpr int kDefaultQrSize = 120;
// Sections nest only through distinct paths; a template deeper than this is malformed and its
// remaining sections stay as written.
constexpr int kMaxSectionDepth = 64;

struct SectionTag {
    std::size_t begin = 0;  // position of "{{"
    std::size_t end = 0;    // just after "}}"
    std::string_view path;
};

// A tag "{{" marker path "}}" (marker "#" or "/") starting at `pos`.
std::optional<SectionTag> matchTag(std::string_view text, std::size_t pos, char marker) {
    const std::size_t n = text.size();
    if (pos + 2 >= n || text[pos] != '{' || text[pos + 1] != '{' || text[pos + 2] != marker) return std::nullopt;
    std::size_t i = pos + 3;
    while (i < n && isTemplateSpace(text[i])) ++i;
    const std::size_t start = i;
    while (i < n && isPathChar(text[i])) ++i;
    if (i == start) return std::nullopt;
    const std::size_t pathEnd = i;
    while (i < n && isTemplateSpace(text[i])) ++i;
    if (i + 1 >= n || text[i] != '}' || text[i + 1] != '}') return std::nullopt;
    return SectionTag{pos, i + 2, text.substr(start, pathEnd - start)};
}

std::optional<SectionTag> findTag(std::string_view text, std::size_t from, char marker,
                                  std::string_view path = {}) {
    const char open[] = {'{', '{', marker, '\0'};
    for (std::size_t pos = text.find(open, from); pos != std::string_view::npos; pos = text.find(open, pos + 1)) {
        auto tag = matchTag(text, pos, marker);
        if (tag && (path.empty() || tag->path == path)) return tag;
    }
    return std::nullopt;
}

std::string fillEscaped(std::string_view text, const PrintJson &scope) {
    return replacePlaceholders(text,
                               [&](std::string_view path) { return escapeHtml(printText(lookupVar(scope, path))); });
}

bool sectionHidden(const PrintJson &value) {
    if (value.is_null() || printIsFalse(value)) return true;
    const std::string text = printText(value);
    return text.empty() || text == "0";
}

std::string expandSections(std::string_view text, const PrintJson &scope, int depth) {
    if (depth > kMaxSectionDepth) return std::string(text);
    std::string out;
    std::size_t i = 0;
    std::size_t searchFrom = 0;
    while (true) {
        auto open = findTag(text, searchFrom, '#');
        if (!open) break;
        auto close = findTag(text, open->end, '/', open->path);
        if (!close) {
            // No closing tag: the opening tag stays; look for the next section after it.
            searchFrom = open->begin + 1;
            continue;
        }
        out.append(text.substr(i, open->begin - i));
        const std::string_view body = text.substr(open->end, close->begin - open->end);
        const PrintJson &value = lookupVar(scope, open->path);
        if (value.is_array()) {
            for (const auto &item : value) {
                PrintJson itemScope = scope;
                if (item.is_object() && itemScope.is_object())
                    for (auto it = item.begin(); it != item.end(); ++it) itemScope[it.key()] = it.value();
                out += fillEscaped(expandSections(body, itemScope, depth + 1), itemScope);
            }
        } else if (!sectionHidden(value)) {
            out += fillEscaped(expandSections(body, scope, depth + 1), scope);
        }
        i = close->end;
        searchFrom = i;
    }
    out.append(text.substr(i));
    return out;
}

std::string unescapeHtml(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto &[entity, ch] : kEntities) {
                if (text.substr(i, entity.size()) == entity) {
                    out += ch;
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::size_t findNoCase(std::string_view text, std::string_view needle, std::size_t from) {
    if (needle.size() > text.size()) return std::string_view::npos;
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i)
        if (equalsNoCase(text.substr(i, needle.size()), needle)) return i;
    return std::string_view::npos;
}

// The first "size", white space, "=", white space, an optional double quote and digits.
int qrSize(std::string_view attrs) {
    for (std::size_t pos = findNoCase(attrs, "size", 0); pos != std::string_view::npos;
         pos = findNoCase(attrs, "size", pos + 1)) {
        std::size_t i = pos + 4;
        while (i < attrs.size() && isTemplateSpace(attrs[i])) ++i;
        if (i >= attrs.size() || attrs[i] != '=') continue;
        ++i;
        while (i < attrs.size() && isTemplateSpace(attrs[i])) ++i;
        if (i < attrs.size() && attrs[i] == '"') ++i;
        const std::size_t start = i;
        while (i < attrs.size() && std::isdigit(static_cast<unsigned char>(attrs[i]))) ++i;
        if (i == start) continue;
        const std::string digits(attrs.substr(start, i - start));
        if (digits.size() > 6) return 999999;
        return std::stoi(digits);
    }
    return kDefaultQrSize;
}

std::string renderQrTags(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    std::size_t from = 0;
    while (true) {
        const std::size_t open = findNoCase(text, "<qr", from);
        if (open == std::string_view::npos) break;
        const std::size_t gt = text.find('>', open + 3);
        if (gt == std::string_view::npos) break;
        const std::size_t close = findNoCase(text, "</qr>", gt + 1);
        if (close == std::string_view::npos) break;
        out.append(text.substr(i, open - i));
        const std::string_view attrs = text.substr(open + 3, gt - open - 3);
        const std::string content = unescapeHtml(printTrim(std::string(text.substr(gt + 1, close - gt - 1))));
        if (!content.empty()) {
            if (auto code = QrCode::encode(content))
                out += "<div style=\"display:flex;justify-content:center;margin:6px 0;\">" +
                       code->toSvg(qrSize(attrs)) + "</div>";
        }
        i = close + 5;
        from = i;
    }
    out.append(text.substr(i));
    return out;
}

}  // namespace

std::string escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string fillHtmlTemplate(std::string_view html, const PrintJson &vars) {
    const std::string expanded = expandSections(html, vars, 0);
    const std::string filled = fillEscaped(expanded, vars);
    return renderQrTags(filled);
}

}  // namespace kelu
