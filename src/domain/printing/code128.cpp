/*
 * Has Zint encode the text and lay it out as vector rectangles, whose left edges and widths become
 * the bars; their heights are dropped.
 */
#include "domain/printing/code128.h"

#include <zint.h>

#include <memory>

namespace kelu {

std::optional<Code128Symbol> encodeCode128(std::string_view text) {
    // Zint takes a length of 0 to mean null-terminated input, which a string_view does not
    // promise.
    if (text.empty()) return std::nullopt;
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol) return std::nullopt;
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->border_width = 0;
    symbol->scale = 0.5f;  // one module per unit in the vector output
    const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(text.data()),
                                   static_cast<int>(text.size()));
    // Codes below ZINT_ERROR are warnings, which still leave a usable symbol.
    if (rc >= ZINT_ERROR) return std::nullopt;
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector) return std::nullopt;
    Code128Symbol out;
    out.widthModules = symbol->vector->width;
    for (const zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next)
        out.bars.push_back({r->x, r->width});
    if (out.bars.empty() || out.widthModules <= 0) return std::nullopt;
    return out;
}

}  // namespace kelu
