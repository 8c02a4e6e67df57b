/*
 * Finds one symbol of the format asked for with ZXing. Both readers go through read(), which
 * copies the picture into a larger white one before decoding.
 */
#include "support/printing/symbol_reader.h"

// Has to stand before the ZXing include, as it makes text() return UTF-8 in a std::string.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace kelu::testing {

namespace {

std::optional<std::string> read(const QImage &image, ZXing::BarcodeFormat format) {
    // A quiet zone of white paper around the picture, as on a real receipt.
    QImage gray(image.width() + 40, image.height() + 40, QImage::Format_Grayscale8);
    gray.fill(255);
    {
        const QImage src = image.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < src.height(); ++y)
            std::copy_n(src.constScanLine(y), src.width(), gray.scanLine(y + 20) + 20);
    }
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    // The view borrows the pixels of gray, whose rows may be padded, hence the explicit row
    // stride.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) return std::nullopt;
    return result.text();
}

}  // namespace

std::optional<std::string> readQrCode(const QImage &image) { return read(image, ZXing::BarcodeFormat::QRCode); }
std::optional<std::string> readCode128(const QImage &image) { return read(image, ZXing::BarcodeFormat::Code128); }

}  // namespace kelu::testing
