/*
 * Keeps the folded texts of all well-formed rows in one buffer, so a lookup is a substring search
 * over a single block. add() appends to _text and to the parallel _keys and _ends, or puts the key
 * of an ill-formed row in _always alone. nextRow() turns the byte position of a hit back into a
 * row through _ends, and forEachHolding() searches on from that row's end, so several hits in one
 * row give one visit.
 */
#include "base/text/folded_text_rows.h"

#include <algorithm>
#include <cstring>

namespace kelu {

namespace {

// A byte no well-formed UTF-8 text holds: it ends each text, so no match runs over two.
constexpr char kEnd = '\xff';
// Longer patterns are refused by the engine (its LIKE pattern limit), so they are left to it.
constexpr std::size_t kLongestNeedle = 40'000;

// Bytes from 0x80 up pass unchanged, so multi-byte characters stay whole and the length stays the
// same.
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

} // namespace

std::string FoldedTextRows::fold(std::string_view text) {
    std::string out(text);
    for (char &c : out) c = lower(c);
    return out;
}

bool FoldedTextRows::wellFormed(std::string_view text) {
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t cp = 0;
        if (c >= 0xc2 && c <= 0xdf) length = 2, cp = c & 0x1f;
        else if (c >= 0xe0 && c <= 0xef) length = 3, cp = c & 0x0f;
        else if (c >= 0xf0 && c <= 0xf4) length = 4, cp = c & 0x07;
        else return false;
        if (n - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((s[i + k] & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3f);
        }
        // Refuses overlong forms: e0 80 80 decodes to 0, below the 0x800 that a three-byte form
        // must reach.
        const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff) || cp == 0xfffe || cp == 0xffff)
            return false;
        i += length;
    }
    return true;
}

bool FoldedTextRows::searchable(std::string_view needle) {
    if (needle.size() > kLongestNeedle || !wellFormed(needle)) return false;
    return needle.find('\0') == std::string_view::npos;
}

void FoldedTextRows::add(std::int64_t key, std::initializer_list<std::optional<std::string_view>> texts) {
    // Every text is checked before the first is appended, so an ill-formed row leaves no partial
    // text in _text.
    for (const std::optional<std::string_view> &text : texts) {
        if (text && !wellFormed(*text)) {
            _always.push_back(key);
            return;
        }
    }
    for (const std::optional<std::string_view> &text : texts) {
        if (!text) continue;
        const std::size_t at = _text.size();
        _text.append(*text);
        for (std::size_t i = at; i < _text.size(); ++i) _text[i] = lower(_text[i]);
        _text.push_back(kEnd);
    }
    _keys.push_back(key);
    _ends.push_back(_text.size());
}

std::size_t FoldedTextRows::bytes() const {
    return _text.capacity() + (_ends.capacity() + _keys.capacity() + _always.capacity()) * 8;
}

std::optional<std::size_t> FoldedTextRows::nextRow(const std::string &folded, std::size_t from) const {
    if (folded.empty() || from >= _text.size()) return std::nullopt;
    const void *hit = memmem(_text.data() + from, _text.size() - from, folded.data(), folded.size());
    if (!hit) return std::nullopt;
    const std::size_t at = std::size_t(static_cast<const char *>(hit) - _text.data());
    // The row whose texts end after the hit.
    const auto row = std::upper_bound(_ends.begin(), _ends.end(), at);
    // With rows "ab" and "c", _ends holds 3 and 5: a hit at byte 3 passes the end equal to it and
    // gives row 1.
    return std::size_t(row - _ends.begin());
}

}  // namespace kelu
