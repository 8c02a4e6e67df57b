// Prints a JSON print definition with the printer's own font: code page 864 text lines framed by
// alignment, emphasis and size commands.
#pragma once

#include "domain/printing/esc_pos.h"
#include "domain/printing/print_definition.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelu {

class EscPosTextRenderer {
public:
    explicit EscPosTextRenderer(int codePage = 22) : _codePage(codePage) {}

    int codePage() const { return _codePage; }

    // The whole job at once: ESC @, ESC t, the blocks, a feed of three lines and a cut when the
    // definition holds a "cut" block.
    EscPosBytes render(const PrintDefinition &definition, bool rtl, const PrintJson &vars) const;

private:
    int _codePage;
};

}  // namespace kelu
