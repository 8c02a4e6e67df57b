// The user's extra side margins ("printer_margin_left", "printer_margin_right", millimetres) laid
// over a print layout.
#pragma once

#include "domain/printing/print_value.h"

#include <string>

namespace kelu {

// A JSON print definition with its "paper"."margins_mm" widened by the user's margins (a value of
// 0 or below adds nothing); the same definition when neither is above 0.
PrintJson withUserMargins(const PrintJson &definition, double left, double right);

// An HTML document with a style element padding the page by the user's margins, put right before
// the first "</head>" (any case) or, without one, in front of the document; unchanged when
// neither margin is above 0.
std::string applyUserMargins(const std::string &html, double left, double right);

}  // namespace kelu
