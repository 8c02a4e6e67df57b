// The rows of a "totals" or "payment" block: one per listed key whose variable exists.
#pragma once

#include "domain/printing/print_definition.h"

#include <string>
#include <vector>

namespace kelu {

struct TotalRow {
    std::string key;
    std::string label;
    std::string value;
    bool emphasized = false;
};

// The rows of `block` in order. The label is `rowLabel`, with its placeholders filled when
// `fillLabels` is true (the image renderer fills them, the text renderer does not).
std::vector<TotalRow> totalRows(const PrintDefinition &definition, const PrintJson &block,
                                const PrintJson &vars, bool rtl, bool fillLabels);

}  // namespace kelu
