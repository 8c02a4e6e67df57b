#include "domain/printing/html_template.h"

#include "domain/printing/placeholders.h"
#include "domain/printing/qr_code.h"

#include <cctype>
#include <unordered_map>
#include <vector>

namespace kelu {

namespace {

constexpr int kDefaultQrSize = 120;
// Sections nest only through distinct paths; a template deeper than this is malformed and its
// remaining sections stay as written.
constexpr int kMaxSectionDepth = 64;

// One construct of the template, found by a single scan before filling.
struct Token {
    enum Kind { placeholder, open, close } kind;
    std::size_t begin = 0;  // position of "{{"
    std::size_t end = 0;    // just after "}}"
    std::string_view path;
    std::size_t match = 0;  // open tags: index of the nearest following close tag of the path, or none
};

constexpr std::size_t kNoMatch = static_cast<std::size_t>(-1);

// A tag "{{" marker path "}}" (marker "#" or "/") starting at `pos`; its end, or 0.
std::size_t matchTag(std::string_view text, std::size_t pos, char marker, std::string_view *path) {
    const std::size_t n = text.size();
    if (pos + 2 >= n || text[pos] != '{' || text[pos + 1] != '{' || text[pos + 2] != marker) return 0;
    std::size_t i = pos + 3;
    while (i < n && isTemplateSpace(text[i])) ++i;
    const std::size_t start = i;
    while (i < n && isPathChar(text[i])) ++i;
    if (i == start) return 0;
    const std::size_t pathEnd = i;
    while (i < n && isTemplateSpace(text[i])) ++i;
    if (i + 1 >= n || text[i] != '}' || text[i + 1] != '}') return 0;
    *path = text.substr(start, pathEnd - start);
    return i + 2;
}

// Every placeholder and section tag, left to right, each open tag paired with the nearest
// following close tag of its path. Tags and placeholders never overlap, so one scan finds both.
std::vector<Token> tokenize(std::string_view text) {
    std::vector<Token> tokens;
    for (std::size_t pos = text.find("{{"); pos != std::string_view::npos; pos = text.find("{{", pos)) {
        std::string_view path;
        if (const std::size_t end = matchTag(text, pos, '#', &path)) {
            tokens.push_back({Token::open, pos, end, path, kNoMatch});
            pos = end;
        } else if (const std::size_t end = matchTag(text, pos, '/', &path)) {
            tokens.push_back({Token::close, pos, end, path, kNoMatch});
            pos = end;
        } else if (const std::size_t len = matchPlaceholder(text, pos, &path)) {
            tokens.push_back({Token::placeholder, pos, pos + len, path, kNoMatch});
            pos += len;
        } else {
            ++pos;
        }
    }
    std::unordered_map<std::string_view, std::size_t> nextClose;
    for (std::size_t i = tokens.size(); i-- > 0;) {
        Token &t = tokens[i];
        if (t.kind == Token::close) {
            nextClose[t.path] = i;
        } else if (t.kind == Token::open) {
            auto it = nextClose.find(t.path);
            if (it != nextClose.end()) t.match = it->second;
        }
    }
    return tokens;
}

// The variables seen inside a section: the item's keys over the enclosing scope, by reference.
struct Scope {
    const PrintJson *item = nullptr;  // a map; null for the top level
    const Scope *outer = nullptr;
};

bool sectionHidden(const PrintJson &value) {
    if (value.is_null() || printIsFalse(value)) return true;
    if (value.is_object() || value.is_array()) return false;
    const std::string text = printText(value);
    return text.empty() || text == "0";
}

class Filler {
public:
    Filler(std::string_view text, const PrintJson &vars, std::size_t maxBytes)
        : _text(text), _vars(vars), _tokens(tokenize(text)), _maxBytes(maxBytes) {}

    bool run() {
        fill(0, _tokens.size(), 0, _text.size(), Scope{}, 0);
        return !_overflow;
    }
    std::string take() { return std::move(_out); }

private:
    // The value of a path: its first step is taken from the innermost item that has that key
    // (hiding the outer value whole), else from the top-level variables.
    const PrintJson &lookup(std::string_view path, const Scope &scope) const {
        const std::string_view first = path.substr(0, path.find('.'));
        for (const Scope *s = &scope; s && s->item; s = s->outer)
            if (s->item->contains(first)) return lookupVar(*s->item, path);
        return lookupVar(_vars, path);
    }

    void append(std::string_view piece) {
        // Every construct visited costs one unit too, so work that writes nothing is bounded.
        _spent += piece.size() + 1;
        if (_spent > _maxBytes) {
            _overflow = true;
            return;
        }
        _out.append(piece);
    }

    // Fills the tokens [first, last) lying in the text [from, to).
    void fill(std::size_t first, std::size_t last, std::size_t from, std::size_t to, const Scope &scope,
              int depth) {
        std::size_t at = from;
        for (std::size_t i = first; i < last && !_overflow; ++i) {
            const Token &t = _tokens[i];
            append(_text.substr(at, t.begin - at));
            at = t.end;
            if (t.kind == Token::placeholder) {
                append(escapeHtml(printText(lookup(t.path, scope))));
                continue;
            }
            if (t.kind == Token::close || t.match == kNoMatch || t.match >= last || depth >= kMaxSectionDepth) {
                append(_text.substr(t.begin, t.end - t.begin));  // stays as written
                continue;
            }
            const Token &close = _tokens[t.match];
            const PrintJson &value = lookup(t.path, scope);
            if (value.is_array()) {
                for (const auto &item : value) {
                    if (_overflow) break;
                    const Scope inner{item.is_object() && _vars.is_object() ? &item : nullptr, &scope};
                    fill(i + 1, t.match, t.end, close.begin, inner.item ? inner : scope, depth + 1);
                }
            } else if (!sectionHidden(value)) {
                fill(i + 1, t.match, t.end, close.begin, scope, depth + 1);
            }
            i = t.match;
            at = close.end;
        }
        append(_text.substr(at, to - at));
    }

    std::string_view _text;
    const PrintJson &_vars;
    std::vector<Token> _tokens;
    std::size_t _maxBytes;
    std::size_t _spent = 0;
    bool _overflow = false;
    std::string _out;
};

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

HtmlFillResult fillHtmlTemplate(std::string_view html, const PrintJson &vars, std::size_t maxBytes) {
    Filler filler(html, vars, maxBytes);
    if (!filler.run()) return {HtmlFillResult::tooLarge, {}};
    return {HtmlFillResult::ok, renderQrTags(filler.take())};
}

}  // namespace kelu
