/*
 * Reads the settings of a print definition out of its JSON map, with a fallback where a value is
 * missing or unusable. The constructor makes sure that the map is an object, and the getters look
 * their values up afresh on each call. Several build on others: the paper size decides the default
 * widths in dots and millimetres, and the dot width with the font scale gives the characters per
 * line.
 */
#include "domain/printing/print_definition.h"

#include "domain/printing/total_row_labels.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kelu {

namespace {

// No print head is wider; a larger or non-positive width falls back to the paper's own width.
constexpr double kMaxPrintWidthDots = 8192;

// The parameter is an unsigned char because std::tolower is undefined for most negative values,
// which the bytes of non-ASCII text have where char is signed.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

PrintDefinition::PrintDefinition(PrintJson map, std::optional<std::string> lang)
    : _map(map.is_object() ? std::move(map) : PrintJson::object()), _lang(std::move(lang)) {}

PrintDefinition PrintDefinition::fromJsonString(const std::optional<std::string> &json,
                                                std::optional<std::string> lang) {
    if (!json || printIsBlank(*json)) return PrintDefinition(PrintJson::object(), std::move(lang));
    // With exceptions turned off, invalid text gives a discarded value, which the next line turns
    // into an empty map.
    PrintJson parsed = PrintJson::parse(*json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) parsed = PrintJson::object();
    return PrintDefinition(std::move(parsed), std::move(lang));
}

// Returns copies of the object entries in list order. Other entries are dropped, so a list of
// plain numbers makes isEmpty true.
std::vector<PrintJson> PrintDefinition::blocks() const {
    std::vector<PrintJson> out;
    const PrintJson &list = printMember(_map, "blocks");
    if (!list.is_array()) return out;
    for (const auto &item : list)
        if (item.is_object()) out.push_back(item);
    return out;
}

bool PrintDefinition::isEmpty() const { return blocks().empty(); }

PrintJson PrintDefinition::paper() const {
    const PrintJson &p = printMember(_map, "paper");
    return p.is_object() ? p : PrintJson::object();
}

// `paper.size` wins over the top-level `paper_size`; only a null or missing value moves on to the
// next choice.
std::string PrintDefinition::paperSize() const {
    const PrintJson &size = printMember(printMember(_map, "paper"), "size");
    if (!size.is_null()) return printText(size);
    const PrintJson &top = printMember(_map, "paper_size");
    if (!top.is_null()) return printText(top);
    return "80mm";
}

int PrintDefinition::printWidthDots() const {
    if (auto dots = printNumber(printMember(printMember(_map, "paper"), "print_width_dots"))) {
        // Truncated before the range check, so 0.9 becomes 0 and is refused, while 576.8 gives
        // 576. NaN fails both comparisons, so the cast only sees values that fit an int.
        const double t = std::trunc(*dots);
        if (t >= 1 && t <= kMaxPrintWidthDots) return static_cast<int>(t);
    }
    return paperSize() == "58mm" ? 384 : 576;
}

MarginsMm PrintDefinition::marginsMm() const {
    MarginsMm m;
    const PrintJson &margins = printMember(printMember(_map, "paper"), "margins_mm");
    if (!margins.is_object()) return m;
    // Each side falls back to 3 mm by itself, so one bad entry does not discard the others.
    auto side = [&](const char *key) {
        auto v = printNumber(printMember(margins, key));
        return v && std::isfinite(*v) ? *v : 3.0;
    };
    m.top = side("top");
    m.right = side("right");
    m.bottom = side("bottom");
    m.left = side("left");
    return m;
}

double PrintDefinition::paperWidthMm() const {
    if (auto mm = printNumber(printMember(printMember(_map, "paper"), "width_mm")); mm && *mm > 0)
        return *mm;
    return paperSize() == "58mm" ? 58 : 80;
}

std::optional<std::string> PrintDefinition::font() const {
    const PrintJson &f = printMember(_map, "font");
    if (f.is_null()) return std::nullopt;
    std::string text = printText(f);
    if (text.empty()) return std::nullopt;
    return text;
}

const std::vector<std::string> &printFontFamilies() {
    static const std::vector<std::string> families = {
        "Cairo", "Tajawal", "Almarai", "Amiri", "Noto Naskh Arabic", "IBM Plex Sans Arabic", "Heebo"};
    return families;
}

// Returns the list's own spelling, not the given one: " cairo " gives "Cairo".
std::string PrintDefinition::fontFamily() const {
    if (auto f = font()) {
        const std::string wanted = lower(printTrim(*f));
        for (const auto &family : printFontFamilies())
            if (lower(family) == wanted) return family;
    }
    return "IBM Plex Sans Arabic";
}

double PrintDefinition::fontScale() const {
    auto scale = printNumberOrText(printMember(_map, "font_scale"));
    // NaN has to be replaced before the clamp, which would let it through to the division in
    // charsPerLine.
    double s = scale && std::isfinite(*scale) ? *scale : 1.0;
    return std::clamp(s, 0.5, 3.0);
}

int PrintDefinition::charsPerLine() const {
    // A character takes 12 dots at scale 1: 576 dots hold 48 characters, or 32 at scale 1.5. The
    // floor can reach 0 on a very narrow width, hence the minimum of 1.
    const int c = static_cast<int>(std::floor(printWidthDots() / (12.0 * fontScale())));
    return std::max(1, c);
}

std::string PrintDefinition::renderMode() const {
    const PrintJson &mode = printMember(_map, "render_mode");
    return lower(printTrim(mode.is_null() ? std::string("image") : printText(mode)));
}

std::string PrintDefinition::rowLabel(const PrintJson &labels, const std::string &key, bool rtl) const {
    const PrintJson &given = printMember(labels, key);
    if (!given.is_null()) {
        std::string text = printText(given);
        if (!printIsBlank(text)) return text;
    }
    // `rtl` matters only when the definition has no language of its own.
    const std::string lang = _lang ? *_lang : (rtl ? "ar" : "en");
    return builtInRowLabel(key, lang);
}

}  // namespace kelu
