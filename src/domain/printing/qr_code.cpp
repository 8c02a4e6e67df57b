/*
 * Encodes text into a QR symbol with libqrencode and draws it as SVG. encode copies the modules
 * row by row into an object of its own, so nothing refers to the library's memory afterwards.
 * toSvg reads them back through dark() and joins neighbours into wider rectangles.
 */
#include "domain/printing/qr_code.h"

#include <qrencode.h>

#include <memory>
#include <string>

namespace kelu {

std::optional<QrCode> QrCode::encode(std::string_view utf8) {
    if (utf8.empty()) return std::nullopt;
    // The library's own free function releases the symbol on every return path. Version 0 lets it
    // pick the smallest symbol that fits.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(utf8.size()), reinterpret_cast<const unsigned char *>(utf8.data()), 0,
                          QR_ECLEVEL_L),
        &QRcode_free);
    if (!code || code->width <= 0) return std::nullopt;
    QrCode out;
    out._size = code->width;
    const std::size_t n = static_cast<std::size_t>(code->width) * static_cast<std::size_t>(code->width);
    out._modules.resize(n);
    // The lowest bit holds the colour, 1 for dark; the other bits tell what kind of module it is.
    for (std::size_t i = 0; i < n; ++i) out._modules[i] = code->data[i] & 1;
    return out;
}

std::string QrCode::toSvg(int viewBox) const {
    // One path of unit squares in module coordinates, scaled to the view box.
    std::string path;
    path.reserve(static_cast<std::size_t>(_size * _size) * 4);
    for (int y = 0; y < _size; ++y) {
        for (int x = 0; x < _size;) {
            if (!dark(x, y)) { ++x; continue; }
            // Dark neighbours in a row become one rectangle, which shortens the path: four from x
            // = 3 in row 0 give "M3 0h4v1h-4z".
            int run = 1;
            while (x + run < _size && dark(x + run, y)) ++run;
            path += "M" + std::to_string(x) + " " + std::to_string(y) + "h" + std::to_string(run) + "v1h-" +
                    std::to_string(run) + "z";
            x += run;
        }
    }
    const std::string vb = std::to_string(viewBox);
    // 25 modules in a view box of 100 give a scale of 4; an empty symbol avoids the division by
    // zero.
    const double scale = _size > 0 ? static_cast<double>(viewBox) / _size : 1.0;
    char scaleText[32];
    std::snprintf(scaleText, sizeof scaleText, "%.6g", scale);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + vb + " " + vb + "\" width=\"" + vb +
           "\" height=\"" + vb + "\" shape-rendering=\"crispEdges\"><rect width=\"" + vb + "\" height=\"" + vb +
           "\" fill=\"#ffffff\"/><path transform=\"scale(" + scaleText + ")\" fill=\"#000000\" d=\"" + path +
           "\"/></svg>";
}

}  // namespace kelu
