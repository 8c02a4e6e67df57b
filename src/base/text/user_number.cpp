#include "base/text/user_number.h"

#include "base/json/json_utils.h"

#include <string>

namespace kelu {

namespace {

constexpr char32_t kArabicDecimalSeparator = 0x066B;    // ٫
constexpr char32_t kArabicThousandsSeparator = 0x066C;  // ٬
constexpr char32_t kNoBreakSpace = 0x00A0;
constexpr char32_t kMinusSign = 0x2212;
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one UTF-8 code point at `pos` and moves past it; a malformed sequence gives kInvalid.
char32_t nextCodePoint(std::string_view text, std::size_t &pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) extra = 1, cp = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0) extra = 2, cp = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0) extra = 3, cp = lead & 0x07;
    else return kInvalid;
    for (int i = 0; i < extra; ++i) {
        if (pos >= text.size()) return kInvalid;
        const auto next = static_cast<unsigned char>(text[pos]);
        if ((next & 0xC0) != 0x80) return kInvalid;
        cp = (cp << 6) | (next & 0x3F);
        ++pos;
    }
    return cp;
}

std::string_view trimmedUnicode(std::string_view text) {
    // Blanks around the number: ASCII white space and the no-break space.
    auto startsBlank = [](std::string_view t) -> std::size_t {
        if (t.empty()) return 0;
        const char c = t.front();
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') return 1;
        if (t.size() >= 2 && t[0] == '\xC2' && t[1] == '\xA0') return 2;
        return 0;
    };
    auto endsBlank = [](std::string_view t) -> std::size_t {
        if (t.empty()) return 0;
        const char c = t.back();
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') return 1;
        if (t.size() >= 2 && t[t.size() - 2] == '\xC2' && t.back() == '\xA0') return 2;
        return 0;
    };
    while (std::size_t n = startsBlank(text)) text.remove_prefix(n);
    while (std::size_t n = endsBlank(text)) text.remove_suffix(n);
    return text;
}

// True when the only comma of the text is a decimal comma: no point of either kind, exactly one
// comma, followed by one or two characters.
bool looksLikeDecimalComma(std::string_view text) {
    if (text.find('.') != std::string_view::npos) return false;
    if (text.find("\xD9\xAB") != std::string_view::npos) return false;  // ٫
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos)
        return false;
    std::size_t pos = comma + 1;
    int following = 0;
    while (pos < text.size()) {
        nextCodePoint(text, pos);
        ++following;
    }
    return following == 1 || following == 2;
}

}  // namespace

std::optional<double> parseUserNumber(std::optional<std::string_view> input) {
    if (!input) return std::nullopt;
    const std::string_view text = trimmedUnicode(*input);
    const bool decimalComma = looksLikeDecimalComma(text);

    std::string mapped;
    mapped.reserve(text.size());
    bool seenPoint = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = nextCodePoint(text, pos);
        if (cp == kInvalid) return std::nullopt;
        if (cp >= 0x0660 && cp <= 0x0669) {
            mapped.push_back(static_cast<char>('0' + (cp - 0x0660)));
        } else if (cp >= 0x06F0 && cp <= 0x06F9) {
            mapped.push_back(static_cast<char>('0' + (cp - 0x06F0)));
        } else if (cp == kArabicDecimalSeparator || cp == '.') {
            seenPoint = true;
            mapped.push_back('.');
        } else if (cp == ',') {
            // A comma after the decimal point is no thousands separator: "1.234,5" is a
            // number written with the separators of another convention, not 1.2345.
            if (seenPoint) return std::nullopt;
            if (decimalComma) mapped.push_back('.');
        } else if (cp == kArabicThousandsSeparator || cp == ' ' || cp == kNoBreakSpace) {
            // dropped
        } else if (cp == kMinusSign || cp == '-') {
            mapped.push_back('-');
        } else if (cp < 0x80) {
            mapped.push_back(static_cast<char>(cp));
        } else {
            return std::nullopt;  // no other character can be part of a number
        }
    }
    if (mapped.empty()) return std::nullopt;
    return parseDecimalText(mapped);
}

double userNumberOrZero(std::optional<std::string_view> text) {
    return parseUserNumber(text).value_or(0.0);
}

}  // namespace kelu
