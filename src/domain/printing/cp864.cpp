/*
 * Converts UTF-8 text to code page 864: each Arabic letter gets the presentation form its
 * neighbours call for, the form is looked up in a sorted table, and right-to-left text is then put
 * into visual order. Shaping has to come before reordering, because joining is judged from the
 * letters' reading order. Between the steps a Unit carries the byte together with a mark for
 * left-to-right runs. The reverse lookup is built from the same table.
 */
#include "domain/printing/cp864.h"

#include "domain/printing/utf8_code_points.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kelu {

namespace {

constexpr std::uint8_t kQuestion = 0x3F;

// Code page 864 beyond the ASCII identities, sorted by code point.
constexpr std::pair<char16_t, std::uint8_t> kCp864[] = {
    {0x00A0, 0xA0}, {0x00A2, 0xC0}, {0x00A3, 0xA3}, {0x00A4, 0xA4}, {0x00A6, 0xDB}, {0x00AB, 0x97},
    {0x00AC, 0xDC}, {0x00AD, 0xA1}, {0x00B0, 0x80}, {0x00B1, 0x93}, {0x00B7, 0x81}, {0x00BB, 0x98},
    {0x00BC, 0x95}, {0x00BD, 0x94}, {0x00D7, 0xDE}, {0x00F7, 0xDD}, {0x03B2, 0x90}, {0x03C6, 0x92},
    {0x060C, 0xAC}, {0x061B, 0xBB}, {0x061F, 0xBF}, {0x0640, 0xE0}, {0x0651, 0xF1}, {0x0660, 0xB0},
    {0x0661, 0xB1}, {0x0662, 0xB2}, {0x0663, 0xB3}, {0x0664, 0xB4}, {0x0665, 0xB5}, {0x0666, 0xB6},
    {0x0667, 0xB7}, {0x0668, 0xB8}, {0x0669, 0xB9}, {0x066A, 0x25}, {0x2219, 0x82}, {0x221A, 0x83},
    {0x221E, 0x91}, {0x2248, 0x96}, {0x2500, 0x85}, {0x2502, 0x86}, {0x250C, 0x8D}, {0x2510, 0x8C},
    {0x2514, 0x8E}, {0x2518, 0x8F}, {0x251C, 0x8A}, {0x2524, 0x88}, {0x252C, 0x89}, {0x2534, 0x8B},
    {0x253C, 0x87}, {0x2592, 0x84}, {0x25A0, 0xFE}, {0xFE7D, 0xF0}, {0xFE80, 0xC1}, {0xFE81, 0xC2},
    {0xFE82, 0xA2}, {0xFE83, 0xC3}, {0xFE84, 0xA5}, {0xFE85, 0xC4}, {0xFE8B, 0xC6}, {0xFE8D, 0xC7},
    {0xFE8E, 0xA8}, {0xFE8F, 0xA9}, {0xFE91, 0xC8}, {0xFE93, 0xC9}, {0xFE95, 0xAA}, {0xFE97, 0xCA},
    {0xFE99, 0xAB}, {0xFE9B, 0xCB}, {0xFE9D, 0xAD}, {0xFE9F, 0xCC}, {0xFEA1, 0xAE}, {0xFEA3, 0xCD},
    {0xFEA5, 0xAF}, {0xFEA7, 0xCE}, {0xFEA9, 0xCF}, {0xFEAB, 0xD0}, {0xFEAD, 0xD1}, {0xFEAF, 0xD2},
    {0xFEB1, 0xBC}, {0xFEB3, 0xD3}, {0xFEB5, 0xBD}, {0xFEB7, 0xD4}, {0xFEB9, 0xBE}, {0xFEBB, 0xD5},
    {0xFEBD, 0xEB}, {0xFEBF, 0xD6}, {0xFEC1, 0xD7}, {0xFEC5, 0xD8}, {0xFEC9, 0xDF}, {0xFECA, 0xC5},
    {0xFECB, 0xD9}, {0xFECC, 0xEC}, {0xFECD, 0xEE}, {0xFECE, 0xED}, {0xFECF, 0xDA}, {0xFED0, 0xF7},
    {0xFED1, 0xBA}, {0xFED3, 0xE1}, {0xFED5, 0xF8}, {0xFED7, 0xE2}, {0xFED9, 0xFC}, {0xFEDB, 0xE3},
    {0xFEDD, 0xFB}, {0xFEDF, 0xE4}, {0xFEE1, 0xEF}, {0xFEE3, 0xE5}, {0xFEE5, 0xF2}, {0xFEE7, 0xE6},
    {0xFEE9, 0xF3}, {0xFEEB, 0xE7}, {0xFEEC, 0xF4}, {0xFEED, 0xE8}, {0xFEEF, 0xE9}, {0xFEF0, 0xF5},
    {0xFEF1, 0xFD}, {0xFEF2, 0xF6}, {0xFEF3, 0xEA}, {0xFEF5, 0xF9}, {0xFEF6, 0xFA}, {0xFEF7, 0x99},
    {0xFEF8, 0x9A}, {0xFEFB, 0x9D}, {0xFEFC, 0x9E},
};

// Presentation forms (isolated, final, initial, medial; 0 where absent) of the 36 letters
// U+0621..U+063A and U+0641..U+064A. Forms-B lists them in letter order, each letter taking one,
// two or four places.
struct Forms {
    std::array<char16_t, 4> shape{};  // isolated, final, initial, medial
};

// Whether the letter connects to the one after it. Others, such as alef (U+0627), dal (U+062F) and
// waw (U+0648), connect only to the letter before, and hamza (U+0621) to neither.
bool isDualJoining(char32_t c) {
    return c == 0x0626 || c == 0x0628 || (c >= 0x062A && c <= 0x062E) || (c >= 0x0633 && c <= 0x063A) ||
           (c >= 0x0641 && c <= 0x0647) || c == 0x064A;
}

bool isArabicLetter(char32_t c) { return (c >= 0x0621 && c <= 0x063A) || (c >= 0x0641 && c <= 0x064A); }

int formsCount(char32_t c) {
    if (c == 0x0621) return 1;
    return isDualJoining(c) ? 4 : 2;
}

// Built once, on first use, by handing out consecutive code points from U+FE80: U+0621 takes FE80,
// U+0622 takes FE81 and FE82, and U+0626 takes FE89 to FE8C. One wrong count from formsCount would
// shift the forms of the letters after it.
const std::array<Forms, 0x64A - 0x621 + 1> &formsTable() {
    static const auto table = [] {
        std::array<Forms, 0x64A - 0x621 + 1> t{};
        char16_t next = 0xFE80;
        for (char32_t c = 0x0621; c <= 0x064A; ++c) {
            // The gap U+063B to U+0640 uses up no forms; its slots stay 0.
            if (!isArabicLetter(c)) continue;
            Forms &f = t[c - 0x0621];
            const int n = formsCount(c);
            for (int k = 0; k < n; ++k) f.shape[static_cast<std::size_t>(k)] = next++;
        }
        return t;
    }();
    return table;
}

struct Unit {
    std::uint8_t byte;
    bool ltr;
};

// Characters that keep their reading order when a line is reversed. The punctuation is included so
// that texts such as 12.50 or 10:30 stay in one run; a space ends a run.
bool keepsLtr(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ',' ||
           c == '.' || c == '/' || c == ':';
}

// Picks the form from the joins on both sides and falls back through kOrder when the code page
// lacks it. A final beh (U+0628) wants FE90, which has no byte, so the isolated FE8F gives 0xA9; a
// medial one wants FE92 and gets the initial FE91, 0xC8. The letter must satisfy isArabicLetter,
// as it indexes the table.
std::uint8_t letterByte(char32_t letter, bool prevJoins, bool nextJoins) {
    static constexpr int kOrder[4][4] = {
        {0, 1, 2, 3},  // isolated: isolated, final, initial, medial
        {1, 0, 3, 2},  // final: final, isolated, medial, initial
        {2, 3, 0, 1},  // initial: initial, medial, isolated, final
        {3, 2, 1, 0},  // medial: medial, initial, final, isolated
    };
    const int wanted = prevJoins ? (nextJoins ? 3 : 1) : (nextJoins ? 2 : 0);
    const Forms &f = formsTable()[letter - 0x0621];
    for (int k : kOrder[wanted]) {
        const char16_t form = f.shape[static_cast<std::size_t>(k)];
        if (form == 0) continue;
        if (auto b = cp864ByteOf(form)) return *b;
    }
    if (auto b = cp864ByteOf(letter)) return *b;
    return kQuestion;
}

std::vector<Unit> shapeToUnits(const std::vector<char32_t> &c) {
    std::vector<Unit> units;
    units.reserve(c.size());
    const std::size_t n = c.size();
    for (std::size_t j = 0; j < n; ++j) {
        // After a lam-alef ligature c[j - 1] is the alef, which does not join onward, so the next
        // letter starts unjoined.
        const bool prevJoins = j > 0 && isDualJoining(c[j - 1]);
        if (c[j] == 0x0644 && j + 1 < n) {
            char16_t isolated = 0;
            switch (c[j + 1]) {
            case 0x0622: isolated = 0xFEF5; break;
            case 0x0623: isolated = 0xFEF7; break;
            case 0x0625: isolated = 0xFEF9; break;
            case 0x0627: isolated = 0xFEFB; break;
            default: break;
            }
            if (isolated) {
                // The final form of each ligature directly follows its isolated one, as FEFC
                // follows FEFB.
                const char16_t form = prevJoins ? static_cast<char16_t>(isolated + 1) : isolated;
                units.push_back({cp864ByteOf(form).value_or(kQuestion), false});
                ++j;
                continue;
            }
        }
        if (isArabicLetter(c[j])) {
            const bool nextJoins = isDualJoining(c[j]) && j + 1 < n && isArabicLetter(c[j + 1]);
            units.push_back({letterByte(c[j], prevJoins, nextJoins), false});
            continue;
        }
        // Of the printable ASCII characters only "%" reaches the second branch: cp864ByteOf
        // refuses it, because byte 0x25 belongs to U+066A in the table.
        std::uint8_t byte = kQuestion;
        if (auto b = cp864ByteOf(c[j])) byte = *b;
        else if (c[j] >= 0x20 && c[j] <= 0x7E) byte = static_cast<std::uint8_t>(c[j]);
        units.push_back({byte, keepsLtr(c[j])});
    }
    return units;
}

// Reverses the line, then turns each left-to-right run back. With Arabic units A and B, the
// sequence A 1 2 B becomes B 2 1 A and then B 1 2 A.
void bidiVisual(std::vector<Unit> &units) {
    std::reverse(units.begin(), units.end());
    for (auto it = units.begin(); it != units.end();) {
        if (!it->ltr) { ++it; continue; }
        auto end = std::find_if(it, units.end(), [](const Unit &u) { return !u.ltr; });
        std::reverse(it, end);
        it = end;
    }
}

}  // namespace

std::optional<std::uint8_t> cp864ByteOf(char32_t cp) {
    if (cp < 0x80 && cp != 0x25) return static_cast<std::uint8_t>(cp);
    // The binary search needs kCp864 to stay sorted; an entry out of order can make others
    // unfindable.
    auto it = std::lower_bound(std::begin(kCp864), std::end(kCp864), cp,
                               [](const auto &entry, char32_t v) { return entry.first < v; });
    if (it != std::end(kCp864) && it->first == cp) return it->second;
    return std::nullopt;
}

std::optional<char32_t> cp864ToUnicode(std::uint8_t byte) {
    if (byte < 0x80 && byte != 0x25) return byte;
    static const auto reverse = [] {
        std::array<char32_t, 256> r{};
        for (const auto &[cp, b] : kCp864) r[b] = cp;
        return r;
    }();
    // Zero can stand for unassigned because byte 0 has already returned above.
    if (reverse[byte] == 0) return std::nullopt;
    return reverse[byte];
}

std::vector<std::uint8_t> arabicToCp864(std::string_view text, bool rtl) {
    std::vector<Unit> units = shapeToUnits(utf8CodePoints(text));
    if (rtl) bidiVisual(units);
    std::vector<std::uint8_t> out;
    out.reserve(units.size());
    for (const Unit &u : units) out.push_back(u.byte);
    return out;
}

}  // namespace kelu
