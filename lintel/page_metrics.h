// The page of a render job: the width its document is laid out at, the height script's message
// ("H:" and the document's height in CSS pixels) and the printed page height.
//
// The engine prints pages of whole points and lays the document out at a whole number of CSS
// pixels across the page, scaling it up by the rest; the height allows for that scale, so the
// document always fits on its one page.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lintel {

// The height of a message that begins with "H:", read like a C integer (leading white space, an
// optional sign, digits up to the first non-digit; no digits give 0; clamped to 32 bits).
// Any other message gives nothing.
std::optional<int32_t> parseHeightMessage(std::u16string_view message);

// False for widths no page can have (zero, negative, not a number, absurdly large).
bool isPrintableWidth(double widthInches);

// The CSS width the document is laid out at for a paper width; never below 16 px (the
// width of every paper too narrow or not printable at all).
int32_t layoutWidthPx(double widthInches);

// The page height for a measured height; heights of 0 or below fall back to 4000 px. Includes
// 0.02 in to spare.
double pageHeightInches(int32_t heightPx, double widthInches);

}  // namespace lintel
