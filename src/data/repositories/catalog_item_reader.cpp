#include "data/repositories/catalog_item_reader.h"

#include "core/utils/secure_url.h"
#include "data/repositories/catalog_readers.h"
#include "data/v2/streamed_envelope.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace kelu {

namespace {

bool isJsonBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The bytes a text holds as they stand: ASCII from the space on, but the quote and the backslash.
constexpr auto kPlainByte = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[std::size_t(c)] = c != '"' && c != '\\';
    return plain;
}();

// The first byte from `p` on that is not plain (see kPlainByte), eight bytes at a time while
// eight are left; `end` or a byte before it.
const char *pastPlainBytes(const char *p, const char *end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
        const auto hasZeroByte = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
        while (end - p >= 8) {
            std::uint64_t bytes;
            std::memcpy(&bytes, p, 8);
            // A bit at the high bit of each byte that is not plain: from 0x80 up, below 0x20, a
            // quote or a backslash (the lowest such bit is exact: borrows only reach above it).
            const std::uint64_t marks = (bytes & highs) | ((bytes - 0x20 * ones) & ~bytes & highs) |
                                        hasZeroByte(bytes ^ (0x22 * ones)) | hasZeroByte(bytes ^ (0x5C * ones));
            if (marks) return p + (std::countr_zero(marks) >> 3);
            p += 8;
        }
    }
    return p;
}

// The length of the UTF-8 sequence at `p` as the JSON parser accepts it; 0 when ill-formed.
int utf8SequenceAt(const unsigned char *p, const unsigned char *end) {
    const auto in = [&](int i, unsigned lo, unsigned hi) { return p + i < end && p[i] >= lo && p[i] <= hi; };
    const unsigned c = p[0];
    if (c >= 0xC2 && c <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
    if (c == 0xE0) return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    if (c == 0xED) return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
    if (c == 0xF0) return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    if (c == 0xF4) return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    return 0;
}

void appendUtf8(std::string &out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        out.push_back(char(0xC0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(char(0xE0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (code >> 18)));
        out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
}

// A text, number, true, false or null as read: a text as a view of the element's text (or of
// its decoded form, when it holds escapes), without a copy, and no tree value made for it.
struct Scalar {
    enum class Kind : std::uint8_t { null, boolean, integer, unsignedInteger, decimal, text };
    Kind kind = Kind::null;
    bool escaped = false;
    bool boolean = false;
    std::int64_t integer = 0;
    std::uint64_t unsignedInteger = 0;
    double decimal = 0;
    std::string_view plain;  // a text without escapes, as it stands in the element
    std::string decoded;     // a text with escapes, decoded

    bool isText() const { return kind == Kind::text; }
    bool isNull() const { return kind == Kind::null; }
    std::string_view text() const { return escaped ? std::string_view(decoded) : plain; }
    // The value as the tree holds it (a number read from the text as the tree's parser reads it).
    Json json() const {
        switch (kind) {
        case Kind::null: return Json();
        case Kind::boolean: return Json(boolean);
        case Kind::integer: return Json(integer);
        case Kind::unsignedInteger: return Json(unsignedInteger);
        case Kind::decimal: return Json(decimal);
        case Kind::text: break;
        }
        return Json(std::string(text()));
    }
};

// The lenient readers of catalog_readers.h over a scalar as read, with the same results: the
// common kinds answered here, any other through the tree's value. The text is written over
// `out`, which keeps its room.
void utf8Into(std::string &out, const Scalar &s) {
    if (s.isText()) out.assign(s.text());
    else if (s.isNull()) out.clear();
    else out = catalog::utf8(s.json());
}

std::string utf8(const Scalar &s) {
    std::string out;
    utf8Into(out, s);
    return out;
}

std::optional<std::string> utf8OrNull(const Scalar &s) {
    std::string out = utf8(s);
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<std::int64_t> intOrNull(const Scalar &s) {
    switch (s.kind) {
    case Scalar::Kind::null:
    case Scalar::Kind::boolean:
    case Scalar::Kind::decimal: return std::nullopt;
    case Scalar::Kind::integer: return s.integer;
    case Scalar::Kind::unsignedInteger:  // above the range: the largest integer
        return s.unsignedInteger > std::uint64_t(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : std::int64_t(s.unsignedInteger);
    default: return catalog::intOrNull(s.json());
    }
}

double num(const Scalar &s) {
    switch (s.kind) {
    case Scalar::Kind::null:
    case Scalar::Kind::boolean: return 0;
    case Scalar::Kind::integer: return double(s.integer);
    case Scalar::Kind::unsignedInteger: return double(s.unsignedInteger);
    case Scalar::Kind::decimal: return s.decimal;
    case Scalar::Kind::text: break;
    }
    return catalog::num(s.json());
}

bool flag(const Scalar &s, bool orElse = false) {
    if (s.isNull()) return orElse;
    if (s.kind == Scalar::Kind::boolean) return s.boolean;
    return catalog::flag(s.json(), orElse);
}

// A number spelled without an exponent that a double holds exactly with at most 15 significant
// digits (as 12.5 or 110.0 are): its digits and power of ten. Its shortest spelling has those
// very digits, so the writer's spelling and the value both follow from them.
struct ExactDecimal {
    bool negative = false;
    char digits[16];
    int length = 0;
    int exponent = 0;
    std::uint64_t significand = 0;

    // The token as such a number; false for any other.
    bool read(std::string_view token) {
        negative = !token.empty() && token.front() == '-';
        if (negative) token.remove_prefix(1);
        length = 0;
        significand = 0;
        int fraction = 0;
        int trailingZeros = 0;
        bool inFraction = false;
        for (const char c : token) {
            if (c == '.') {
                inFraction = true;
                continue;
            }
            if (c < '0' || c > '9') return false;  // an exponent
            if (inFraction) ++fraction;
            if (length == 0 && c == '0') continue;  // zeros before the first significant digit
            if (c == '0') {
                ++trailingZeros;
                continue;
            }
            if (length + trailingZeros + 1 > 15) return false;
            for (; trailingZeros > 0; --trailingZeros) {
                digits[length++] = '0';
                significand *= 10;
            }
            digits[length++] = c;
            significand = significand * 10 + std::uint64_t(c - '0');
        }
        if (length == 0) return false;  // zero
        exponent = trailingZeros - fraction;
        if (exponent >= 0) return length + exponent <= 15;  // an integer below 2^53
        // significand / 10^f is exact when 5^f divides it (what is left is a number of halves).
        std::uint64_t fives = 1;
        for (int i = 0; i < -exponent; ++i) {
            fives *= 5;
            if (fives > significand) return false;
        }
        return significand % fives == 0;
    }

    // Exact: the significand and the power of ten are, and so the quotient or product is.
    double value() const {
        static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const double magnitude = exponent >= 0 ? double(significand) * kPowersOfTen[exponent]
                                               : double(significand) / kPowersOfTen[-exponent];
        return negative ? -magnitude : magnitude;
    }

    // Whether `token` is the writer's spelling of the value.
    bool isWrittenSpelling(std::string_view token) const {
        char spelled[64];
        char *first = spelled;
        if (negative) *first++ = '-';
        std::copy_n(digits, length, first);
        const char *end = nlohmann::detail::dtoa_impl::format_buffer(first, length, exponent, -4,
                                                                     std::numeric_limits<double>::digits10);
        return std::string_view(spelled, std::size_t(end - spelled)) == token;
    }
};

// A cursor over one element's text that checks it as the tree's parser would. `canonical`
// turns false at anything the JSON writer would spell otherwise; a text is kept as it stands
// only while it holds. At anything outside the form read here the cursor gives up: from then on
// it stands at the end, so every reading after it ends at once, and the element needs the tree
// (which reads it, and finds any fault in it).
class ItemCursor {
public:
    explicit ItemCursor(std::string_view text) : _p(text.data()), _end(text.data() + text.size()) {}

    bool canonical = true;

    bool needsTree() const { return _needsTree; }
    void giveUp() {
        _needsTree = true;
        _p = _end;
    }

    const char *at() const { return _p; }
    bool atEnd() const { return _p >= _end; }
    void blanks() {
        if (_p < _end && static_cast<unsigned char>(*_p) > ' ') return;  // none, as mostly
        passBlanks();
    }
    // The byte at the cursor; none ('\0') at the end, which gives up.
    char peek() {
        if (_p >= _end) {
            giveUp();
            return '\0';
        }
        return *_p;
    }
    void expect(char c) {
        if (_p >= _end || *_p != c) {
            giveUp();
            return;
        }
        ++_p;
    }
    bool take(char c) {
        if (_p >= _end || *_p != c) return false;
        ++_p;
        return true;
    }

    // A text's contents; with escapes they are decoded into `decoded`, which the view then shows.
    std::string_view text(std::string &decoded) {
        expect('"');
        const char *start = _p;
        // Most texts hold no escape: they are only checked, up to their closing quote.
        while (_p < _end) {
            _p = pastPlainBytes(_p, _end);
            if (_p >= _end) break;
            const auto c = static_cast<unsigned char>(*_p);
            if (kPlainByte[c]) {
                ++_p;
                continue;
            }
            if (c == '"') {
                const std::string_view out(start, std::size_t(_p - start));
                ++_p;
                return out;
            }
            if (c < 0x20) return giveUpText();
            if (c == '\\') break;
            const int length =
                utf8SequenceAt(reinterpret_cast<const unsigned char *>(_p), reinterpret_cast<const unsigned char *>(_end));
            if (length == 0) return giveUpText();
            _p += length;
        }
        bool escaped = false;
        while (true) {
            if (_p >= _end) return giveUpText();
            const auto c = static_cast<unsigned char>(*_p);
            if (c == '"') break;
            if (c < 0x20) return giveUpText();
            if (c == '\\') {
                if (!escaped) decoded.assign(start, _p);
                escaped = true;
                escape(decoded);
                continue;
            }
            int length = 1;
            if (c >= 0x80) {
                length = utf8SequenceAt(reinterpret_cast<const unsigned char *>(_p), reinterpret_cast<const unsigned char *>(_end));
                if (length == 0) return giveUpText();
            }
            if (escaped) decoded.append(_p, std::size_t(length));
            _p += length;
        }
        const std::string_view out = escaped ? std::string_view(decoded) : std::string_view(start, std::size_t(_p - start));
        ++_p;
        return out;
    }

    // A text, number, true, false or null; a list or an object needs the tree.
    void read(Scalar &out) {
        out.escaped = false;
        switch (peek()) {
        case '"': {
            const std::string_view read = text(out.decoded);
            out.kind = Scalar::Kind::text;
            out.escaped = read.data() == out.decoded.data();
            if (!out.escaped) out.plain = read;
            return;
        }
        case 't': literal("true"); out.kind = Scalar::Kind::boolean; out.boolean = true; return;
        case 'f': literal("false"); out.kind = Scalar::Kind::boolean; out.boolean = false; return;
        case 'n': literal("null"); out.kind = Scalar::Kind::null; return;
        default: number(out); return;
        }
    }

    // Reads past any value, checking it.
    void skipValue(int depth = 0) {
        if (depth > 32) return giveUp();
        if (peek() == '{') {
            members([&](std::string_view) { skipValue(depth + 1); });
        } else if (take('[')) {
            blanks();
            if (take(']')) return;
            while (true) {
                skipValue(depth + 1);
                blanks();
                if (!take(',')) break;
                blanks();
            }
            expect(']');
        } else {
            Scalar ignored;
            read(ignored);
        }
    }

    // An object: `onMember(key)` reads each member's value. A key met twice makes the text
    // no longer canonical (the tree keeps it once).
    template <typename F> void members(F &&onMember) {
        expect('{');
        blanks();
        if (take('}')) return;
        std::string_view keys[16];
        std::size_t count = 0;
        std::string decoded;
        while (true) {
            const std::string_view key = text(decoded);
            if (_needsTree) return;
            if (key.data() == decoded.data() || count == 16) {
                canonical = false;  // an escaped key, or too many to compare
            } else {
                for (std::size_t i = 0; i < count; ++i)
                    if (keys[i] == key) canonical = false;
                keys[count++] = key;
            }
            blanks();
            expect(':');
            blanks();
            onMember(key);
            blanks();
            if (!take(',')) break;
            blanks();
        }
        expect('}');
    }

private:
    std::string_view giveUpText() {
        giveUp();
        return {};
    }

    void passBlanks() {
        const char *from = _p;
        while (_p < _end && isJsonBlank(*_p)) ++_p;
        if (_p != from) canonical = false;
    }

    void literal(const char *word) {
        for (const char *w = word; *w; ++w) expect(*w);
    }

    unsigned hex4() {
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = peek();
            if (_needsTree) return 0;
            ++_p;
            value <<= 4;
            if (c >= '0' && c <= '9') value |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') value |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') value |= unsigned(c - 'A' + 10);
            else {
                giveUp();
                return 0;
            }
        }
        return value;
    }

    // One escape at the cursor, decoded onto `out`. The writer spells only \" \\ \b \f \n \r \t
    // so; "\/" and "\u" escapes leave the text no longer canonical.
    void escape(std::string &out) {
        expect('\\');
        const char c = peek();
        if (_needsTree) return;
        ++_p;
        switch (c) {
        case '"': out.push_back('"'); return;
        case '\\': out.push_back('\\'); return;
        case 'b': out.push_back('\b'); return;
        case 'f': out.push_back('\f'); return;
        case 'n': out.push_back('\n'); return;
        case 'r': out.push_back('\r'); return;
        case 't': out.push_back('\t'); return;
        case '/': out.push_back('/'); canonical = false; return;
        case 'u': break;
        default: return giveUp();
        }
        canonical = false;
        std::uint32_t code = hex4();
        if (_needsTree) return;
        if (code >= 0xDC00 && code <= 0xDFFF) return giveUp();
        if (code >= 0xD800 && code <= 0xDBFF) {
            expect('\\');
            expect('u');
            const unsigned low = hex4();
            if (_needsTree) return;
            if (low < 0xDC00 || low > 0xDFFF) return giveUp();
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, code);
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // A number as the tree holds it: an integer that fits as one, else a decimal number.
    void number(Scalar &out) {
        const char *start = _p;
        take('-');
        if (take('0')) {
        } else if (_p < _end && *_p >= '1' && *_p <= '9') {
            while (_p < _end && isDigit(*_p)) ++_p;
        } else {
            return giveUp();
        }
        bool decimal = false;
        if (take('.')) {
            decimal = true;
            if (_p >= _end || !isDigit(*_p)) return giveUp();
            while (_p < _end && isDigit(*_p)) ++_p;
        }
        if (take('e') || take('E')) {
            decimal = true;
            if (!take('+')) take('-');
            if (_p >= _end || !isDigit(*_p)) return giveUp();
            while (_p < _end && isDigit(*_p)) ++_p;
        }
        const std::string_view token(start, std::size_t(_p - start));
        if (!decimal) {
            if (*start == '-') {
                std::int64_t value = 0;
                const auto [end, error] = std::from_chars(start, _p, value);
                if (error != std::errc() || end != _p) return giveUp();  // out of range
                if (token == "-0") canonical = false;
                out.kind = Scalar::Kind::integer;
                out.integer = value;
                return;
            }
            std::uint64_t value = 0;
            const auto [end, error] = std::from_chars(start, _p, value);
            if (error != std::errc() || end != _p) return giveUp();
            out.kind = Scalar::Kind::unsignedInteger;
            out.unsignedInteger = value;
            return;
        }
        double value = 0;
        if (ExactDecimal exact; exact.read(token)) {
            value = exact.value();
            if (!exact.isWrittenSpelling(token)) canonical = false;
        } else {
            const auto [end, error] = std::from_chars(start, _p, value);
            if (error != std::errc() || end != _p || !std::isfinite(value)) return giveUp();
            // The writer's own spelling of the number (the shortest that reads back the same).
            char spelled[64];
            const char *spelledEnd = nlohmann::detail::to_chars(spelled, spelled + sizeof spelled, value);
            if (std::string_view(spelled, std::size_t(spelledEnd - spelled)) != token) canonical = false;
        }
        out.kind = Scalar::Kind::decimal;
        out.decimal = value;
    }

    const char *_p;
    const char *_end;
    bool _needsTree = false;
};

struct UnitRead {
    const char *from = nullptr;  // its opening brace
    const char *last = nullptr;  // its closing brace
    bool empty = true;
    Scalar id, isDefault, name, code;
};

struct BarcodeRead {
    Scalar code, unitId;
};

struct PriceRead {
    Scalar listId, minQty, price, unitId;
};

// A list of objects: `onEntry` reads each (from its opening brace). A value that is no list
// is read past and gives no entries. Whether it was a list.
template <typename F> bool objectEntries(ItemCursor &in, F &&onEntry) {
    if (in.peek() != '[') {
        in.skipValue();
        return false;
    }
    in.expect('[');
    in.blanks();
    if (in.take(']')) return true;
    while (true) {
        if (in.peek() != '{') {
            in.giveUp();
            return true;
        }
        onEntry();
        in.blanks();
        if (!in.take(',')) break;
        in.blanks();
    }
    in.expect(']');
    return true;
}

// A text, number, true, false or null read into `out` (a list or an object needs the tree).
void scalarInto(ItemCursor &in, Scalar &out) {
    const char c = in.peek();
    if (c == '{' || c == '[') return in.giveUp();
    in.read(out);
}

// A list's text as the writer spells it; when it is spelled otherwise the cursor gives up.
std::string_view keptText(ItemCursor &in, const char *from) {
    if (!in.canonical) {
        in.giveUp();
        return {};
    }
    return std::string_view(from, std::size_t(in.at() - from));
}

// Whether the writer puts each text from `first` on between quotes as it stands.
bool writtenAsTheyStand(const std::vector<std::string> &texts, std::size_t first) {
    for (std::size_t i = first; i < texts.size(); ++i)
        for (const char c : texts[i])
            if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// The texts from `first` on as a list of JSON texts; each one written as it stands (see
// writtenAsTheyStand).
std::string quotedList(const std::vector<std::string> &texts, std::size_t first) {
    std::string out = "[";
    for (std::size_t i = first; i < texts.size(); ++i) {
        if (i > first) out += ',';
        out += '"';
        out += texts[i];
        out += '"';
    }
    out += ']';
    return out;
}

void priceList(ItemCursor &in, std::vector<PriceRead> &out, std::string_view &text, bool withList) {
    out.clear();
    in.canonical = true;
    const char *from = in.at();
    const bool isList = objectEntries(in, [&] {
        PriceRead &price = out.emplace_back();
        in.members([&](std::string_view key) {
            if (key == "min_qty") scalarInto(in, price.minQty);
            else if (key == "price") scalarInto(in, price.price);
            else if (key == "item_unit_id") scalarInto(in, price.unitId);
            else if (withList && key == "price_list_id") scalarInto(in, price.listId);
            else in.skipValue();
        });
    });
    text = isList ? keptText(in, from) : std::string_view("[]");
}

CatalogMapping::PriceEntry entryOf(const PriceRead &price) {
    return CatalogMapping::PriceEntry{num(price.minQty), num(price.price), !price.unitId.isNull()};
}

// The lists one reading fills, kept from one element to the next on each thread so that
// their room is taken once.
struct ReadLists {
    std::vector<BarcodeRead> barcodeEntries;
    std::vector<UnitRead> units;
    std::vector<PriceRead> prices, listPrices;
    std::vector<std::string> barcodes, codes;
    std::vector<CatalogMapping::PriceEntry> own;
    std::vector<std::pair<std::int64_t, CatalogMapping::PriceEntry>> byList;

    void clear() {
        barcodeEntries.clear();
        units.clear();
        prices.clear();
        listPrices.clear();
        barcodes.clear();
        codes.clear();
        own.clear();
        byList.clear();
    }
};

enum class FastRead {
    product,    // `row` holds the element's product
    noId,       // the element has no id
    needsTree,  // the element is outside the form read here: the tree reads it
};

FastRead readWithoutTree(std::string_view text, CatalogProduct &row) {
    thread_local ReadLists lists;
    lists.clear();
    auto &[barcodeEntries, units, prices, listPrices, barcodes, codes, own, byList] = lists;
    ItemCursor in(text);
    Scalar id, name, nameEn, nameHe, groupId, taxRate, trackStock, imageUrl;
    bool unitsSeen = false;
    std::string_view pricesText = "[]", listPricesText = "[]";

    in.blanks();
    if (in.peek() != '{') return FastRead::needsTree;
    // A key met twice: the later value counts, as in the tree.
    in.members([&](std::string_view key) {
        if (key == "id") scalarInto(in, id);
        else if (key == "name") scalarInto(in, name);
        else if (key == "name_en") scalarInto(in, nameEn);
        else if (key == "name_he") scalarInto(in, nameHe);
        else if (key == "group_id") scalarInto(in, groupId);
        else if (key == "tax_rate") scalarInto(in, taxRate);
        else if (key == "track_stock") scalarInto(in, trackStock);
        else if (key == "image_url") scalarInto(in, imageUrl);
        else if (key == "barcodes") {
            barcodeEntries.clear();
            objectEntries(in, [&] {
                BarcodeRead &barcode = barcodeEntries.emplace_back();
                in.members([&](std::string_view field) {
                    if (field == "barcode") scalarInto(in, barcode.code);
                    else if (field == "item_unit_id") scalarInto(in, barcode.unitId);
                    else in.skipValue();
                });
            });
        } else if (key == "units") {
            units.clear();
            in.canonical = true;
            const char *from = in.at();
            unitsSeen = objectEntries(in, [&] {
                UnitRead &unit = units.emplace_back();
                unit.from = in.at();
                in.members([&](std::string_view field) {
                    unit.empty = false;
                    if (field == "id") scalarInto(in, unit.id);
                    else if (field == "is_default_sales") scalarInto(in, unit.isDefault);
                    else if (field == "name") scalarInto(in, unit.name);
                    else if (field == "code") scalarInto(in, unit.code);
                    else if (field == "barcodes") in.giveUp();  // the tree replaces it in place
                    else in.skipValue();
                });
                unit.last = in.at() - 1;
            });
            if (unitsSeen) (void)keptText(in, from);
        } else if (key == "prices") {
            priceList(in, prices, pricesText, false);
        } else if (key == "list_prices") {
            priceList(in, listPrices, listPricesText, true);
        } else {
            in.skipValue();
        }
    });
    in.canonical = true;
    in.blanks();
    if (in.needsTree() || !in.atEnd()) return FastRead::needsTree;

    row.clearKeepingRoom();
    utf8Into(row.id, id);
    if (row.id.empty()) return FastRead::noId;

    for (const BarcodeRead &entry : barcodeEntries) {
        std::string code = utf8(entry.code);
        if (!code.empty()) barcodes.push_back(std::move(code));
    }

    // Each unit given the barcodes of its own id, as the last of its members.
    const UnitRead *defaultUnit = nullptr;
    if (unitsSeen) {
        row.unitsJson.reserve(std::size_t(units.empty() ? 2 : units.back().last - units.front().from + 64));
        row.unitsJson = "[";
        for (const UnitRead &unit : units) {
            const auto unitId = intOrNull(unit.id);
            codes.clear();
            for (const BarcodeRead &entry : barcodeEntries) {
                if (intOrNull(entry.unitId) != unitId) continue;
                std::string code = utf8(entry.code);
                if (!code.empty()) codes.push_back(std::move(code));
            }
            if (!writtenAsTheyStand(codes, 0)) return FastRead::needsTree;
            if (&unit != &units.front()) row.unitsJson += ',';
            row.unitsJson.append(unit.from, std::size_t(unit.last - unit.from));
            row.unitsJson += unit.empty ? "\"barcodes\":" : ",\"barcodes\":";
            row.unitsJson += quotedList(codes, 0);
            row.unitsJson += '}';
        }
        row.unitsJson += ']';
        for (const UnitRead &unit : units) {
            if (flag(unit.isDefault)) {
                defaultUnit = &unit;
                break;
            }
        }
        if (!defaultUnit && !units.empty()) defaultUnit = &units.front();
    } else {
        row.unitsJson = "[]";
    }

    // Every price entry, the list prices after the item's own, as one array's text.
    if (listPrices.empty()) {
        row.pricesJson.assign(pricesText);
    } else if (prices.empty()) {
        row.pricesJson.assign(listPricesText);
    } else {
        row.pricesJson.reserve(pricesText.size() + listPricesText.size() - 1);
        row.pricesJson.assign(pricesText.substr(0, pricesText.size() - 1));
        row.pricesJson += ',';
        row.pricesJson.append(listPricesText.substr(1));
    }

    utf8Into(row.name, name);
    row.nameEn = utf8OrNull(nameEn);
    row.nameHe = utf8OrNull(nameHe);
    if (!barcodes.empty()) row.barcode = barcodes.front();
    if (barcodes.size() >= 2) {
        if (!writtenAsTheyStand(barcodes, 1)) return FastRead::needsTree;
        row.altBarcodes = quotedList(barcodes, 1);
    }
    if (defaultUnit) {
        row.unit = utf8OrNull(defaultUnit->name);
        row.unitEn = utf8OrNull(defaultUnit->code);
    }
    for (const PriceRead &price : prices) own.push_back(entryOf(price));
    row.salePrice = CatalogMapping::basePrice(own.data(), own.data() + own.size());
    row.thumbnail = secureUrl(utf8OrNull(imageUrl));
    if (row.thumbnail && row.thumbnail->empty()) row.thumbnail.reset();
    row.groupId = intOrNull(groupId);
    row.taxRate = num(taxRate);
    row.trackStock = flag(trackStock, true);

    for (const PriceRead &price : listPrices) {
        if (const auto listId = intOrNull(price.listId)) byList.emplace_back(*listId, entryOf(price));
    }
    CatalogMapping::listPricesOf(byList, row.listPrices);
    return FastRead::product;
}

} // namespace

bool CatalogItemReader::product(std::string_view text, CatalogProduct &into) {
    const FastRead fast = readWithoutTree(text, into);
    if (fast != FastRead::needsTree) return fast == FastRead::product;
    // The tree's readers and writers go down one call per level.
    if (StreamedEnvelope::nestsDeeperThan(text, StreamedEnvelope::kMaxElementDepth))
        throw StreamedEnvelope::Unreadable("unreadable reply: an item nested deeper than " +
                                           std::to_string(StreamedEnvelope::kMaxElementDepth) + " levels");
    Json item;
    try {
        item = Json::parse(text.begin(), text.end());
    } catch (const Json::exception &e) {  // a parse error, or a number out of range
        throw StreamedEnvelope::Unreadable(std::string("unreadable reply: ") + e.what());
    }
    std::optional<CatalogProduct> read = CatalogMapping::product(std::move(item));
    if (!read) return false;
    into = std::move(*read);
    return true;
}

std::optional<CatalogProduct> CatalogItemReader::product(std::string_view text) {
    CatalogProduct read;
    if (!product(text, read)) return std::nullopt;
    return read;
}

}  // namespace kelu
