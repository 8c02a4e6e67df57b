#include "data/repositories/catalog_item_reader.h"

#include "core/utils/secure_url.h"
#include "data/repositories/catalog_readers.h"
#include "data/v2/streamed_envelope.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kelu {

namespace {

// The element is outside the form read here: the tree reads it (and finds any fault in it).
struct NeedsTheTree {};

bool isJsonBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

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

// A cursor over one element's text that checks it as the tree's parser would. `canonical`
// turns false at anything the JSON writer would spell otherwise; a text is kept as it stands
// only while it holds.
class ItemCursor {
public:
    explicit ItemCursor(std::string_view text) : _p(text.data()), _end(text.data() + text.size()) {}

    bool canonical = true;

    const char *at() const { return _p; }
    bool atEnd() const { return _p >= _end; }
    void blanks() {
        const char *from = _p;
        while (_p < _end && isJsonBlank(*_p)) ++_p;
        if (_p != from) canonical = false;
    }
    char peek() const {
        if (_p >= _end) throw NeedsTheTree{};
        return *_p;
    }
    void expect(char c) {
        if (_p >= _end || *_p != c) throw NeedsTheTree{};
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
        bool escaped = false;
        while (true) {
            if (_p >= _end) throw NeedsTheTree{};
            const auto c = static_cast<unsigned char>(*_p);
            if (c == '"') break;
            if (c < 0x20) throw NeedsTheTree{};
            if (c == '\\') {
                if (!escaped) decoded.assign(start, _p);
                escaped = true;
                escape(decoded);
                continue;
            }
            int length = 1;
            if (c >= 0x80) {
                length = utf8SequenceAt(reinterpret_cast<const unsigned char *>(_p), reinterpret_cast<const unsigned char *>(_end));
                if (length == 0) throw NeedsTheTree{};
            }
            if (escaped) decoded.append(_p, std::size_t(length));
            _p += length;
        }
        const std::string_view out = escaped ? std::string_view(decoded) : std::string_view(start, std::size_t(_p - start));
        ++_p;
        return out;
    }

    // A text, number, true, false or null as the tree holds it; a list or an object needs the tree.
    Json scalar() {
        switch (peek()) {
        case '"': {
            std::string decoded;
            return Json(std::string(text(decoded)));
        }
        case 't': literal("true"); return Json(true);
        case 'f': literal("false"); return Json(false);
        case 'n': literal("null"); return Json();
        default: return number();
        }
    }

    // Reads past any value, checking it.
    void skipValue(int depth = 0) {
        if (depth > 32) throw NeedsTheTree{};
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
            (void)scalar();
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
    void literal(const char *word) {
        for (const char *w = word; *w; ++w) expect(*w);
    }

    unsigned hex4() {
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = peek();
            ++_p;
            value <<= 4;
            if (c >= '0' && c <= '9') value |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') value |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') value |= unsigned(c - 'A' + 10);
            else throw NeedsTheTree{};
        }
        return value;
    }

    // One escape at the cursor, decoded onto `out`. The writer spells only \" \\ \b \f \n \r \t
    // so; "\/" and "\u" escapes leave the text no longer canonical.
    void escape(std::string &out) {
        expect('\\');
        const char c = peek();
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
        default: throw NeedsTheTree{};
        }
        canonical = false;
        std::uint32_t code = hex4();
        if (code >= 0xDC00 && code <= 0xDFFF) throw NeedsTheTree{};
        if (code >= 0xD800 && code <= 0xDBFF) {
            expect('\\');
            expect('u');
            const unsigned low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) throw NeedsTheTree{};
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, code);
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // A number as the tree holds it: an integer that fits as one, else a decimal number.
    Json number() {
        const char *start = _p;
        take('-');
        if (take('0')) {
        } else if (_p < _end && *_p >= '1' && *_p <= '9') {
            while (_p < _end && isDigit(*_p)) ++_p;
        } else {
            throw NeedsTheTree{};
        }
        bool decimal = false;
        if (take('.')) {
            decimal = true;
            if (_p >= _end || !isDigit(*_p)) throw NeedsTheTree{};
            while (_p < _end && isDigit(*_p)) ++_p;
        }
        if (take('e') || take('E')) {
            decimal = true;
            if (!take('+')) take('-');
            if (_p >= _end || !isDigit(*_p)) throw NeedsTheTree{};
            while (_p < _end && isDigit(*_p)) ++_p;
        }
        const std::string_view token(start, std::size_t(_p - start));
        if (!decimal) {
            if (*start == '-') {
                std::int64_t value = 0;
                const auto [end, error] = std::from_chars(start, _p, value);
                if (error != std::errc() || end != _p) throw NeedsTheTree{};  // out of range
                if (token == "-0") canonical = false;
                return Json(value);
            }
            std::uint64_t value = 0;
            const auto [end, error] = std::from_chars(start, _p, value);
            if (error != std::errc() || end != _p) throw NeedsTheTree{};
            return Json(value);
        }
        double value = 0;
        const auto [end, error] = std::from_chars(start, _p, value);
        if (error != std::errc() || end != _p || !std::isfinite(value)) throw NeedsTheTree{};
        // The writer's own spelling of the number (the shortest that reads back the same).
        char spelled[64];
        const char *spelledEnd = nlohmann::detail::to_chars(spelled, spelled + sizeof spelled, value);
        if (std::string_view(spelled, std::size_t(spelledEnd - spelled)) != token) canonical = false;
        return Json(value);
    }

    const char *_p;
    const char *_end;
};

struct UnitRead {
    const char *from = nullptr;  // its opening brace
    const char *last = nullptr;  // its closing brace
    bool empty = true;
    Json id, isDefault, name, code;
};

struct BarcodeRead {
    Json code, unitId;
};

struct PriceRead {
    Json listId, minQty, price, unitId;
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
        if (in.peek() != '{') throw NeedsTheTree{};
        onEntry();
        in.blanks();
        if (!in.take(',')) break;
        in.blanks();
    }
    in.expect(']');
    return true;
}

Json scalarOf(ItemCursor &in) {
    const char c = in.peek();
    if (c == '{' || c == '[') throw NeedsTheTree{};
    return in.scalar();
}

// A list's text as the writer spells it, or the element needs the tree.
std::string_view keptText(ItemCursor &in, const char *from) {
    if (!in.canonical) throw NeedsTheTree{};
    return std::string_view(from, std::size_t(in.at() - from));
}

// A text that the writer puts between quotes as it stands.
const std::string &writtenAsItStands(const std::string &text) {
    for (const char c : text)
        if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) throw NeedsTheTree{};
    return text;
}

std::string quotedList(const std::vector<std::string> &texts, std::size_t first) {
    std::string out = "[";
    for (std::size_t i = first; i < texts.size(); ++i) {
        if (i > first) out += ',';
        out += '"';
        out += writtenAsItStands(texts[i]);
        out += '"';
    }
    out += ']';
    return out;
}

std::vector<PriceRead> priceList(ItemCursor &in, std::string_view &text, bool withList) {
    std::vector<PriceRead> out;
    in.canonical = true;
    const char *from = in.at();
    const bool isList = objectEntries(in, [&] {
        PriceRead &price = out.emplace_back();
        in.members([&](std::string_view key) {
            if (key == "min_qty") price.minQty = scalarOf(in);
            else if (key == "price") price.price = scalarOf(in);
            else if (key == "item_unit_id") price.unitId = scalarOf(in);
            else if (withList && key == "price_list_id") price.listId = scalarOf(in);
            else in.skipValue();
        });
    });
    text = isList ? keptText(in, from) : std::string_view("[]");
    return out;
}

CatalogMapping::PriceEntry entryOf(const PriceRead &price) {
    return CatalogMapping::PriceEntry{catalog::num(price.minQty), catalog::num(price.price), !price.unitId.is_null()};
}

std::optional<CatalogProduct> readWithoutTree(std::string_view text) {
    ItemCursor in(text);
    Json id, name, nameEn, nameHe, groupId, taxRate, trackStock, imageUrl;
    std::vector<BarcodeRead> barcodeEntries;
    std::vector<UnitRead> units;
    bool unitsSeen = false;
    std::vector<PriceRead> prices, listPrices;
    std::string_view pricesText = "[]", listPricesText = "[]";

    in.blanks();
    if (in.peek() != '{') throw NeedsTheTree{};
    // A key met twice: the later value counts, as in the tree.
    in.members([&](std::string_view key) {
        if (key == "id") id = scalarOf(in);
        else if (key == "name") name = scalarOf(in);
        else if (key == "name_en") nameEn = scalarOf(in);
        else if (key == "name_he") nameHe = scalarOf(in);
        else if (key == "group_id") groupId = scalarOf(in);
        else if (key == "tax_rate") taxRate = scalarOf(in);
        else if (key == "track_stock") trackStock = scalarOf(in);
        else if (key == "image_url") imageUrl = scalarOf(in);
        else if (key == "barcodes") {
            barcodeEntries.clear();
            objectEntries(in, [&] {
                BarcodeRead &barcode = barcodeEntries.emplace_back();
                in.members([&](std::string_view field) {
                    if (field == "barcode") barcode.code = scalarOf(in);
                    else if (field == "item_unit_id") barcode.unitId = scalarOf(in);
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
                    if (field == "id") unit.id = scalarOf(in);
                    else if (field == "is_default_sales") unit.isDefault = scalarOf(in);
                    else if (field == "name") unit.name = scalarOf(in);
                    else if (field == "code") unit.code = scalarOf(in);
                    else if (field == "barcodes") throw NeedsTheTree{};  // the tree replaces it in place
                    else in.skipValue();
                });
                unit.last = in.at() - 1;
            });
            if (unitsSeen) (void)keptText(in, from);
        } else if (key == "prices") {
            prices = priceList(in, pricesText, false);
        } else if (key == "list_prices") {
            listPrices = priceList(in, listPricesText, true);
        } else {
            in.skipValue();
        }
    });
    in.canonical = true;
    in.blanks();
    if (!in.atEnd()) throw NeedsTheTree{};

    CatalogProduct row;
    row.id = catalog::utf8(id);
    if (row.id.empty()) return std::nullopt;

    std::vector<std::string> barcodes;
    for (const BarcodeRead &entry : barcodeEntries) {
        std::string code = catalog::utf8(entry.code);
        if (!code.empty()) barcodes.push_back(std::move(code));
    }

    // Each unit given the barcodes of its own id, as the last of its members.
    const UnitRead *defaultUnit = nullptr;
    if (unitsSeen) {
        row.unitsJson = "[";
        for (const UnitRead &unit : units) {
            const auto unitId = catalog::intOrNull(unit.id);
            std::vector<std::string> codes;
            for (const BarcodeRead &entry : barcodeEntries) {
                if (catalog::intOrNull(entry.unitId) != unitId) continue;
                std::string code = catalog::utf8(entry.code);
                if (!code.empty()) codes.push_back(std::move(code));
            }
            if (&unit != &units.front()) row.unitsJson += ',';
            row.unitsJson.append(unit.from, std::size_t(unit.last - unit.from));
            row.unitsJson += unit.empty ? "\"barcodes\":" : ",\"barcodes\":";
            row.unitsJson += quotedList(codes, 0);
            row.unitsJson += '}';
        }
        row.unitsJson += ']';
        for (const UnitRead &unit : units) {
            if (catalog::flag(unit.isDefault)) {
                defaultUnit = &unit;
                break;
            }
        }
        if (!defaultUnit && !units.empty()) defaultUnit = &units.front();
    } else {
        row.unitsJson = "[]";
    }

    // Every price entry, the list prices after the item's own, as one array's text.
    row.pricesJson = std::string(pricesText);
    if (!listPrices.empty()) {
        if (prices.empty()) {
            row.pricesJson = std::string(listPricesText);
        } else {
            row.pricesJson.back() = ',';
            row.pricesJson.append(listPricesText.substr(1));
        }
    }

    row.name = catalog::utf8(name);
    row.nameEn = catalog::utf8OrNull(nameEn);
    row.nameHe = catalog::utf8OrNull(nameHe);
    if (!barcodes.empty()) row.barcode = barcodes.front();
    if (barcodes.size() >= 2) row.altBarcodes = quotedList(barcodes, 1);
    if (defaultUnit) {
        row.unit = catalog::utf8OrNull(defaultUnit->name);
        row.unitEn = catalog::utf8OrNull(defaultUnit->code);
    }
    std::vector<CatalogMapping::PriceEntry> own;
    own.reserve(prices.size());
    for (const PriceRead &price : prices) own.push_back(entryOf(price));
    row.salePrice = CatalogMapping::basePrice(std::move(own));
    row.thumbnail = secureUrl(catalog::utf8OrNull(imageUrl));
    if (row.thumbnail && row.thumbnail->empty()) row.thumbnail.reset();
    row.groupId = catalog::intOrNull(groupId);
    row.taxRate = catalog::num(taxRate);
    row.trackStock = catalog::flag(trackStock, true);

    std::vector<std::pair<std::int64_t, CatalogMapping::PriceEntry>> byList;
    byList.reserve(listPrices.size());
    for (const PriceRead &price : listPrices) {
        if (const auto listId = catalog::intOrNull(price.listId)) byList.emplace_back(*listId, entryOf(price));
    }
    row.listPrices = CatalogMapping::listPricesOf(byList);
    return row;
}

} // namespace

std::optional<CatalogProduct> CatalogItemReader::product(std::string_view text) {
    try {
        return readWithoutTree(text);
    } catch (const NeedsTheTree &) {
    }
    Json item;
    try {
        item = Json::parse(text.begin(), text.end());
    } catch (const Json::exception &e) {  // a parse error, or a number out of range
        throw StreamedEnvelope::Unreadable(std::string("unreadable reply: ") + e.what());
    }
    return CatalogMapping::product(std::move(item));
}

}  // namespace kelu
