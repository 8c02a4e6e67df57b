/*
 * Turns a print language or paper name into settings by plain comparison, with Arabic and the 80
 * mm paper as fallbacks.
 */
#include "domain/printing/print_setup.h"

namespace kelu {

std::string normalizePrintLang(std::string_view lang) {
    if (lang == "ar" || lang == "en" || lang == "he") return std::string(lang);
    return "ar";
}

// An unknown language is right to left too, matching its fallback to "ar".
bool isRtlPrintLang(std::string_view lang) {
    return lang != "en";
}

std::string printFontFor(std::string_view lang) {
    return lang == "he" ? "Heebo" : "IBM Plex Sans Arabic";
}

PaperGeometry paperGeometry(std::string_view paper) {
    if (paper == "58mm") return PaperGeometry{384, 58, 164};
    return PaperGeometry{576, 80, 226};
}

}  // namespace kelu
