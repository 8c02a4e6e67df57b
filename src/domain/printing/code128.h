// Code 128 barcodes: the bars of a text, in module units.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace kelu {

struct BarcodeBar {
    double x = 0;      // left edge, in modules from the symbol's left
    double width = 0;  // in modules
};

struct Code128Symbol {
    double widthModules = 0;
    std::vector<BarcodeBar> bars;
};

// The symbol of the text's bytes, or none when Code 128 cannot carry them.
std::optional<Code128Symbol> encodeCode128(std::string_view text);

}  // namespace kelu
