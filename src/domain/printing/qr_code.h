// QR code symbols: the square module matrix of a text, for drawing as rectangles or SVG.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kelu {

class QrCode {
public:
    // The symbol of the UTF-8 bytes at the low error-correction level, or none when they cannot
    // be encoded (empty or too long for any QR symbol).
    static std::optional<QrCode> encode(std::string_view utf8);

    int size() const { return _size; }
    bool dark(int x, int y) const { return _modules[static_cast<std::size_t>(y * _size + x)] != 0; }

    // An SVG image of `viewBox` by `viewBox` units with the dark modules filled black.
    std::string toSvg(int viewBox) const;

private:
    int _size = 0;
    std::vector<std::uint8_t> _modules;
};

}  // namespace kelu
