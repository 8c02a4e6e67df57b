// Reads QR codes and Code 128 barcodes back from pictures of printouts, for tests.
#pragma once

#include <QImage>

#include <optional>
#include <string>

namespace kelu::testing {

// The text of the first QR code found in the picture (UTF-8), or none.
std::optional<std::string> readQrCode(const QImage &image);
// The text of the first Code 128 barcode found in the picture, or none.
std::optional<std::string> readCode128(const QImage &image);

}  // namespace kelu::testing
