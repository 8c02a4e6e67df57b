// A JSON print definition: paper settings, font, render mode and the ordered blocks of a printout,
// with its print language. Every value is read leniently when it is used.
#pragma once

#include "domain/printing/print_value.h"

#include <optional>
#include <string>
#include <vector>

namespace kelu {

struct MarginsMm {
    double bottom = 3;
    double left = 3;
    double right = 3;
    double top = 3;
};

class PrintDefinition {
public:
    PrintDefinition() = default;
    // `map` should be a JSON object; anything else is held as an empty map.
    PrintDefinition(PrintJson map, std::optional<std::string> lang);

    // Never throws: blank text, invalid JSON or a top level that is not an object gives a
    // definition with an empty map.
    static PrintDefinition fromJsonString(const std::optional<std::string> &json,
                                          std::optional<std::string> lang);

    const PrintJson &map() const { return _map; }
    const std::optional<std::string> &lang() const { return _lang; }

    std::vector<PrintJson> blocks() const;
    bool isEmpty() const;
    PrintJson paper() const;
    std::string paperSize() const;
    int printWidthDots() const;
    MarginsMm marginsMm() const;
    // Physical paper width in millimetres: `paper.width_mm`, else 58 for "58mm", else 80.
    double paperWidthMm() const;
    std::optional<std::string> font() const;
    // One of the seven print families; "IBM Plex Sans Arabic" for any other name or none.
    std::string fontFamily() const;
    double fontScale() const;
    int charsPerLine() const;
    std::string renderMode() const;

    // The label of a total row: the block's label when not blank, else the built-in label in
    // the definition's language (or "ar" for right-to-left, "en" otherwise), else the key.
    std::string rowLabel(const PrintJson &labels, const std::string &key, bool rtl) const;

private:
    PrintJson _map = PrintJson::object();
    std::optional<std::string> _lang;
};

// The families the printout may be drawn in, matched by `fontFamily` after trimming, ignoring case.
const std::vector<std::string> &printFontFamilies();

}  // namespace kelu
