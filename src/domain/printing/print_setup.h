// The print language, direction, font and paper geometry of a receipt.
#pragma once

#include <string>
#include <string_view>

namespace kelu {

// "ar", "en" and "he" stand; any other value becomes "ar".
std::string normalizePrintLang(std::string_view lang);
// Right to left for every language but "en".
bool isRtlPrintLang(std::string_view lang);
// "Heebo" for "he", else "IBM Plex Sans Arabic": the font of the built-in layouts.
std::string printFontFor(std::string_view lang);

struct PaperGeometry {
    int dots = 576;           // thermal head width
    double widthMm = 80;      // paper width
    double pdfWidthPt = 226;  // page width of a PDF made from a receipt picture

    // Dots per inch at which a page as wide as the paper comes out as wide as the head.
    double dpi() const { return dots / (widthMm / 25.4); }
};

// "58mm" is the narrow paper (384 dots, 58 mm, 164 pt); every other value is 80 mm.
PaperGeometry paperGeometry(std::string_view paper);

}  // namespace kelu
