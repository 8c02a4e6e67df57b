// HTML print templates: sections that repeat or drop a piece of the document, placeholders whose
// values are HTML-escaped, and <qr> elements that become SVG QR codes.
#pragma once

#include "domain/printing/print_value.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kelu {

struct HtmlFillResult {
    enum Status { ok, tooLarge } status = ok;
    std::string html;  // the filled document when ok, else empty
};

// The default limit of a filled document (and of the work of filling it), in bytes.
inline constexpr std::size_t kMaxFilledHtmlBytes = 32u << 20;

// The filled document, made in one pass: values are inserted HTML-escaped and never read again as
// template text, and a section's scope refers to its item and the enclosing scopes without copying
// them. Never throws for template or data reasons: missing values give empty text, malformed
// section tags stay as written, QR elements that cannot be encoded vanish. A document that would
// pass `maxBytes` gives `tooLarge` instead.
HtmlFillResult fillHtmlTemplate(std::string_view html, const PrintJson &vars,
                                std::size_t maxBytes = kMaxFilledHtmlBytes);

// "&", "<", ">", the double and the single quote as their entities.
std::string escapeHtml(std::string_view text);

}  // namespace kelu
