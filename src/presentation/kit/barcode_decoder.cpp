/*
 * Reads the codes of one picture through ZXing and picks the first usable text.
 */
#include "presentation/kit/barcode_decoder.h"

// Must precede the ZXing header: it makes text() return a UTF-8 std::string, which fromStdString
// below expects.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <QImage>

namespace kelu {

std::vector<QString> decodeBarcodes(const QImage &image) {
    std::vector<QString> values;
    if (image.isNull()) return values;
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // The view does not copy the pixels, so gray must outlive it. The stride is passed because
    // QImage pads rows to 4 bytes: a width of 30 takes 32.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        values.push_back(result.isValid() ? QString::fromStdString(result.text()) : QString());
    }
    return values;
}

std::optional<QString> firstScannedCode(const std::vector<QString> &values) {
    for (const QString &value : values) {
        if (!value.isEmpty()) return value;
    }
    return std::nullopt;
}

}  // namespace kelu
