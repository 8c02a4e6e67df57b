// The kitchen ticket as code-page text for printers in text mode: one ESC a / ESC E / GS ! framed
// line per text, code page 864 (Arabic in visual order unless the language is English), dividers
// of "-" across the columns, a feed of three lines and a cut.
#pragma once

#include "domain/printing/esc_pos.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace kelu {

class KitchenTicketRenderer {
public:
    KitchenTicketRenderer(int codepage, int columns) : _codepage(codepage), _columns(columns) {}

    // `time`: "HH:mm" of the moment of printing.
    kelu::EscPosBytes render(const nlohmann::ordered_json &ticket, const std::string &lang, bool reprint,
                             const std::string &stationName, const std::optional<std::string> &waiterName,
                             const std::string &time) const;

private:
    struct Style {
        std::optional<int> align;
        bool bold = false;
        int size = 0;
    };
    void line(kelu::EscPos &out, const std::string &text, bool rtl, Style style) const;
    void divider(kelu::EscPos &out) const;

    int _codepage;
    int _columns;
};

}  // namespace kelu
