// Reads made-up and mangled catalog items for a given number of seconds and checks each reading
// against the JSON parser: an item the parser reads must give the product the tree gives (or be
// refused when it nests deeper than the limit), bytes it refuses must be refused, and the same
// item inside a whole reply must be read, or refused, exactly as the parser reads the reply.
// Any other exception, or a crash, is a fault too.
//
//     kelu_catalog_reader_fuzz [seconds = 60] [seed = time] [file for the first fault]
//
// Exits 1 at the first fault, writing the input to the file (or to standard error as escaped
// text), 0 when the time ran out clean.
#include "data/repositories/catalog_item_reader.h"
#include "data/repositories/catalog_mapping.h"
#include "data/v2/streamed_envelope.h"

#include "support/generated_catalog.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace kelu;

namespace {

bool sameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The first field in which two products differ; empty when they are the same.
std::string differingField(const std::optional<CatalogProduct> &a, const std::optional<CatalogProduct> &b) {
    if (a.has_value() != b.has_value()) return a ? "found (only by the reader)" : "found (only by the tree)";
    if (!a) return {};
#define KELU_SAME(field) \
    if (!(a->field == b->field)) return #field;
    KELU_SAME(id)
    KELU_SAME(name)
    KELU_SAME(nameEn)
    KELU_SAME(nameHe)
    KELU_SAME(barcode)
    KELU_SAME(altBarcodes)
    KELU_SAME(unit)
    KELU_SAME(unitEn)
    KELU_SAME(thumbnail)
    KELU_SAME(groupId)
    KELU_SAME(trackStock)
    KELU_SAME(unitsJson)
    KELU_SAME(pricesJson)
#undef KELU_SAME
    if (!sameNumber(a->salePrice, b->salePrice)) return "salePrice";
    if (!sameNumber(a->taxRate, b->taxRate)) return "taxRate";
    if (a->listPrices.size() != b->listPrices.size()) return "listPrices";
    for (std::size_t i = 0; i < a->listPrices.size(); ++i)
        if (a->listPrices[i].first != b->listPrices[i].first ||
            !sameNumber(a->listPrices[i].second, b->listPrices[i].second))
            return "listPrices";
    return {};
}

// One reading of the reader: the product, or the refusal.
struct Reading {
    bool refused = false;
    std::optional<CatalogProduct> product;
};

Reading readItem(std::string_view text) {
    Reading out;
    try {
        out.product = CatalogItemReader::product(text);
    } catch (const StreamedEnvelope::Unreadable &) {
        out.refused = true;
    }
    return out;
}

// The fault of one input, empty when there is none.
std::string faultOf(const std::string &text) {
    // The item alone.
    const Json parsed = Json::parse(text, nullptr, false);
    const bool tooDeep = StreamedEnvelope::nestsDeeperThan(text, StreamedEnvelope::kMaxElementDepth);
    const Reading alone = readItem(text);
    if (parsed.is_discarded() || tooDeep) {
        if (!alone.refused) return parsed.is_discarded() ? "the reader took an item the parser refuses"
                                                         : "the reader took an item nested too deep";
    } else {
        if (alone.refused) return "the reader refused an item the parser reads";
        const std::string field = differingField(alone.product, kelu::CatalogMapping::product(Json(parsed)));
        if (!field.empty()) return "the reader and the tree differ in " + field;
    }

    // The item inside a reply, read as the download reads it (the elements split off as texts)
    // and as the whole-body reader reads it (the elements as trees); either takes the reply
    // exactly when the parser does.
    const std::string reply = R"({"success":true,"data":{"items":[)" + text + R"(],"groups":[]}})";
    const Json whole = Json::parse(reply, nullptr, false);
    const bool readable = !whole.is_discarded() && !StreamedEnvelope::nestsDeeperThan(reply, StreamedEnvelope::kMaxDepth);
    std::vector<Reading> streamed;
    bool streamedRefused = false;
    try {
        StreamedEnvelope::readTexts(reply, "items", {}, [&](std::string_view element) {
            Reading one = readItem(element);
            if (one.refused) throw StreamedEnvelope::Unreadable("item");
            streamed.push_back(std::move(one));
        });
    } catch (const StreamedEnvelope::Unreadable &) {
        streamedRefused = true;
    }
    std::vector<std::optional<CatalogProduct>> trees;
    bool treesRefused = false;
    try {
        StreamedEnvelope::read(reply, "items", {},
                               [&](Json &&element) { trees.push_back(kelu::CatalogMapping::product(std::move(element))); });
    } catch (const StreamedEnvelope::Unreadable &) {
        treesRefused = true;
    }
    if (treesRefused == readable)
        return treesRefused ? "the whole-body reader refused a reply the parser reads"
                            : "the whole-body reader took a reply the parser refuses";
    if (streamedRefused == readable)
        return streamedRefused ? "the streamed reader refused a reply the parser reads"
                               : "the streamed reader took a reply the parser refuses";
    if (readable) {
        if (streamed.size() != trees.size()) return "the two readers hand on another number of items";
        for (std::size_t i = 0; i < streamed.size(); ++i) {
            const std::string field = differingField(streamed[i].product, trees[i]);
            if (!field.empty()) return "a streamed item and the whole-body reader's differ in " + field;
        }
    }
    return {};
}

// Made-up items and their mangling.
class Inputs {
public:
    explicit Inputs(std::uint64_t seed) : _random(seed) {
        const kelu::GeneratedCatalog catalog{.products = 40};
        for (int n = 1; n <= 40; ++n) {
            const Json item = catalog.item(n);
            _seeds.push_back(item.dump());
            _seeds.push_back(item.dump(1));
        }
        for (const char *text : {
                 R"({"id":7,"name":"صنف","units":[{"id":70,"name":"حبة","code":"PCS","is_default_sales":true}],"prices":[{"min_qty":1,"price":12.5}],"list_prices":[{"price_list_id":2,"price":10.5}]})",
                 R"({"id":"8","barcodes":[{"barcode":"A","item_unit_id":1},{"barcode":""},{"barcode":"B"}],"units":[{"id":1}]})",
                 R"({"id":9,"units":[{"id":90,"factor":1e2,"barcodes":["x"]}],"prices":[{"price":-0}],"list_prices":[{"price_list_id":"2","price":"1E1"}]})",
                 R"({"id":"\u0041\ud83d\ude00","name":"a\"b\\c\/d\n","tax_rate":"16","track_stock":"no","group_id":3.0})",
                 R"({"id":1,"id":2,"name":null,"image_url":"http://cdn.example.com/1.png","prices":[{"min_qty":5,"price":8},{"min_qty":1,"price":10,"item_unit_id":3}]})",
                 R"({"id":18446744073709551615,"prices":[{"price":1.7976931348623157e308},{"price":5e-324}]})",
                 R"([{"id":1}])", R"("text")", "12", "true", "null", "{}",
             })
            _seeds.emplace_back(text);
    }

    std::string next() {
        std::string text = pick(_seeds);
        const int rounds = 1 + int(below(4));
        for (int i = 0; i < rounds; ++i) mangle(text);
        return text;
    }

private:
    std::uint64_t below(std::uint64_t n) { return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(_random); }
    template <typename T> const T &pick(const std::vector<T> &values) { return values[below(values.size())]; }

    // Bytes and pieces the readers treat apart.
    std::string piece() {
        static const std::vector<std::string> pieces = {
            "\"", "\\", "{", "}", "[", "]", ",", ":", " ", "\n", "\t", std::string(1, '\0'), "\x01", "\x7f",
            "\xEF\xBB\xBF", "\xC3\xA9", "\xC3", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82\xAC", "\\u0000",
            "\\ud800", "\\udc00", "\\u00e9", "\\/", "0", "-", ".", "e", "E+", "1e400", "-0", "01", "true", "fals",
            "null", "\"id\":", "\"name\":", "\"units\":", "\"prices\":", "\"list_prices\":", "\"barcodes\":",
            "\"item_unit_id\":", "\"price_list_id\":", "\"min_qty\":", "\"price\":", "\"is_default_sales\":",
            "{\"id\":1}", "[]", "{}", "\"\"", "18446744073709551616", "-9223372036854775809", "12.50", "1E2",
        };
        return pick(pieces);
    }

    std::string nesting() {
        const std::size_t levels = below(4) == 0 ? std::size_t(StreamedEnvelope::kMaxElementDepth) - 4 + below(8)
                                                 : std::size_t(1) + below(40);
        std::string open, close;
        for (std::size_t i = 0; i < levels; ++i) {
            const bool list = below(2) == 0;
            open += list ? "[" : "{\"k\":";
            close.insert(close.begin(), list ? ']' : '}');
        }
        return open + "1" + close;
    }

    void mangle(std::string &text) {
        const std::size_t at = text.empty() ? 0 : below(text.size() + 1);
        switch (below(8)) {
        case 0:  // a byte changed
            if (!text.empty()) text[std::min(at, text.size() - 1)] = char(below(256));
            break;
        case 1:  // bytes cut out
            if (!text.empty()) text.erase(std::min(at, text.size() - 1), 1 + below(6));
            break;
        case 2:  // a piece put in
        case 3: text.insert(at, piece()); break;
        case 4:  // a piece of the text repeated elsewhere
            if (!text.empty()) {
                const std::size_t from = below(text.size());
                text.insert(at, text.substr(from, 1 + below(24)));
            }
            break;
        case 5:  // a value nested deep, in place of a member's value
            if (const std::size_t colon = text.find(':', at); colon != std::string::npos) {
                const std::size_t end = text.find_first_of(",}", colon);
                text.replace(colon + 1, end == std::string::npos ? 0 : end - colon - 1, nesting());
            }
            break;
        case 6:  // cut short
            text.resize(at);
            break;
        default:  // blanks around it
            text = std::string(below(3), ' ') + text + std::string(below(3), '\n');
            break;
        }
    }

    std::mt19937_64 _random;
    std::vector<std::string> _seeds;
};

std::string escaped(const std::string &bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7f && c != '\\') {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char **argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    const std::uint64_t seed =
        argc > 2 ? std::strtoull(argv[2], nullptr, 10)
                 : std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    const char *faultFile = argc > 3 ? argv[3] : nullptr;

    Inputs inputs(seed);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::uint64_t count = 0;
    while (std::chrono::steady_clock::now() < until) {
        for (int i = 0; i < 64; ++i, ++count) {
            const std::string text = inputs.next();
            std::string fault;
            try {
                fault = faultOf(text);
            } catch (const std::exception &error) {
                fault = std::string("an exception other than Unreadable: ") + error.what();
            }
            if (fault.empty()) continue;
            std::cerr << "fault after " << count << " inputs (seed " << seed << "): " << fault << "\n";
            if (faultFile) {
                std::ofstream(faultFile, std::ios::binary) << text;
                std::cerr << "input written to " << faultFile << "\n";
            } else {
                std::cerr << "input: " << escaped(text) << "\n";
            }
            return 1;
        }
    }
    std::cout << count << " inputs in " << seconds << " s (seed " << seed << "), no fault\n";
    return 0;
}
