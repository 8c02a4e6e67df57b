// Reading barcodes out of a camera picture: every code found in one frame, in the order the
// reader reports them, and the rule that picks the one a scan answers with.
#pragma once

#include <QString>

#include <optional>
#include <vector>

class QImage;

namespace kelu {

// The raw text of each code found in the picture (a code without text counts as empty).
std::vector<QString> decodeBarcodes(const QImage &image);

// The first value that is not empty, or none when every value is empty (or there is none).
std::optional<QString> firstScannedCode(const std::vector<QString> &values);

}  // namespace kelu
