// Turns captured ESC/POS bytes back into a picture of the receipt: raster images as they are,
// code page 864 text drawn cell by cell as a printer would. For tests and for people who want to
// look at a receipt (saveEscPosPng).
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace kelu::testing {

struct EscPosTextLine {
    QString text;      // the cells in printed order, decoded from code page 864
    int align = 0;     // ESC a
    bool bold = false;
    int size = 0;      // GS !
};

struct EscPosView {
    QImage image;                    // white paper, black dots; Format_RGB32
    int rasterWidth = 0;             // dots per row of the raster images (0 when none)
    int rasterRows = 0;              // rows of all raster bands together
    int rasterBands = 0;
    std::vector<std::uint8_t> rasterData;  // the packed rows of all bands, in order
    std::vector<EscPosTextLine> lines;
    int initCount = 0;
    int cuts = 0;
    int codePage = -1;
    int fedLines = 0;                // ESC d, summed
    bool cutIsLast = false;
    QString error;                   // the first malformed command, or empty
};

// `paperDots`: the width of the drawn paper when the job holds only text.
EscPosView viewEscPos(const std::vector<std::uint8_t> &bytes, int paperDots = 576);

// Writes the picture of the job as a PNG; false when it cannot be written.
bool saveEscPosPng(const std::vector<std::uint8_t> &bytes, const QString &path, int paperDots = 576);

// Index of the first and one past the last row of `image` holding a black dot (-1, -1 if none).
std::pair<int, int> inkRows(const QImage &image);

}  // namespace kelu::testing
