// HTML print templates: sections that repeat or drop a piece of the document, placeholders whose
// values are HTML-escaped, and <qr> elements that become SVG QR codes.
#pragma once

#include "domain/printing/print_value.h"

#include <string>
#include <string_view>

namespace kelu {

// The filled document. Never throws for template or data reasons: missing values give empty
// text, malformed section tags stay as written, QR elements that cannot be encoded vanish.
std::string fillHtmlTemplate(std::string_view html, const PrintJson &vars);

// "&", "<", ">", the double and the single quote as their entities.
std::string escapeHtml(std::string_view text);

}  // namespace kelu
