/*
 * Reads a printer job as a small state machine and rebuilds the paper it would give. Alignment,
 * bold and size last from one command to the next, and text gathers until a line feed makes a line
 * of it. Lines, feeds and raster bands become image pieces, stacked at the end when the full
 * height is known. A command cut short stops the reading, but the pieces before it are still
 * drawn.
 */
#include "support/printing/escpos_viewer.h"

#include "domain/printing/cp864.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

namespace kelu::testing {

namespace {

constexpr int kCell = 12;     // dots per character cell
constexpr int kLineRows = 30; // rows per text line at normal size

struct Piece {
    QImage image;  // a raster band, or a rendered text line
};

// The highest bit of a byte is its leftmost dot: 0xA0 blackens dots 0 and 2. The caller must have
// checked that data holds rowBytes * rows bytes.
QImage rasterBand(const std::uint8_t *data, int rowBytes, int rows) {
    QImage band(rowBytes * 8, rows, QImage::Format_RGB32);
    band.fill(Qt::white);
    for (int y = 0; y < rows; ++y) {
        auto *line = reinterpret_cast<QRgb *>(band.scanLine(y));
        for (int x = 0; x < rowBytes * 8; ++x)
            if (data[y * rowBytes + x / 8] & (0x80 >> (x % 8))) line[x] = qRgb(0, 0, 0);
    }
    return band;
}

// Reads just the double-width bit 0x10 and the double-height bit 0x01 of the size. Ten cells at
// double width take 240 dots, so centred on 576 they start at 168; the painter is scaled, hence
// the division back to 84 when drawing.
QImage textLine(const EscPosTextLine &line, int width) {
    const int sx = (line.size & 0x10) ? 2 : 1;
    const int sy = (line.size & 0x01) ? 2 : 1;
    QImage img(width, kLineRows * sy, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(20);
    font.setBold(line.bold);
    p.setFont(font);
    p.setPen(Qt::black);
    const int cells = static_cast<int>(line.text.size());
    const int used = cells * kCell * sx;
    int x0 = 0;
    if (line.align == 1) x0 = (width - used) / 2;
    else if (line.align == 2) x0 = width - used;
    p.scale(sx, sy);
    // One cell per character, so that the visual order of the bytes is kept as sent.
    for (int i = 0; i < cells; ++i)
        p.drawText(QRectF((x0 / sx) + i * kCell, 0, kCell, kLineRows), Qt::AlignCenter, QString(line.text[i]));
    return img;
}

}  // namespace

EscPosView viewEscPos(const std::vector<std::uint8_t> &b, int paperDots) {
    EscPosView view;
    std::vector<Piece> pieces;
    int align = 0, size = 0;
    bool bold = false;
    QString text;
    // Asks whether n bytes from i are there, before they are read. An error noted earlier is kept.
    auto need = [&](std::size_t i, std::size_t n) {
        if (i + n <= b.size()) return true;
        if (view.error.isEmpty()) view.error = QStringLiteral("command cut short at byte %1").arg(i);
        return false;
    };
    std::size_t i = 0;
    while (i < b.size()) {
        const std::uint8_t c = b[i];
        // Cleared for every command or character, so it stays true only when a cut ends the job.
        view.cutIsLast = false;
        if (c == 0x1B) {
            if (!need(i, 2)) break;
            const std::uint8_t cmd = b[i + 1];
            if (cmd == 0x40) { ++view.initCount; i += 2; continue; }
            if (!need(i, 3)) break;
            const int n = b[i + 2];
            switch (cmd) {
            case 0x74: view.codePage = n; break;
            case 0x61: align = n; break;
            case 0x45: bold = n != 0; break;
            case 0x64:
                view.fedLines += n;
                // A fed line is half a text line high, 15 rows, so a feed of 4 adds 60 blank rows.
                for (int k = 0; k < n; ++k) {
                    QImage blank(paperDots, kLineRows / 2, QImage::Format_RGB32);
                    blank.fill(Qt::white);
                    pieces.push_back({blank});
                }
                break;
            case 0x42: i += 1; break;  // buzzer: ESC B n t
            default:
                if (view.error.isEmpty()) view.error = QStringLiteral("unknown ESC %1").arg(cmd, 2, 16, QLatin1Char('0'));
            }
            i += 3;
            continue;
        }
        if (c == 0x1D) {
            if (!need(i, 3)) break;
            const std::uint8_t cmd = b[i + 1];
            if (cmd == 0x21) { size = b[i + 2]; i += 3; continue; }
            if (cmd == 0x56) { ++view.cuts; view.cutIsLast = true; i += 3; continue; }
            if (cmd == 0x76) {
                if (!need(i, 8)) break;
                // Sizes come low byte first: 0x48 0x00 is 72 bytes, or 576 dots, per row.
                const int rowBytes = b[i + 4] | (b[i + 5] << 8);
                const int rows = b[i + 6] | (b[i + 7] << 8);
                if (b[i + 2] != 0x30 || b[i + 3] != 0x00 || rowBytes == 0 || rows == 0) {
                    if (view.error.isEmpty()) view.error = QStringLiteral("bad raster header at byte %1").arg(i);
                }
                if (!need(i + 8, static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(rows))) break;
                // The bands are joined in one rasterData under a single rasterWidth, so rows of
                // unequal width could not be told apart there.
                if (view.rasterWidth && view.rasterWidth != rowBytes * 8 && view.error.isEmpty())
                    view.error = QStringLiteral("raster bands of different widths");
                view.rasterWidth = rowBytes * 8;
                view.rasterRows += rows;
                ++view.rasterBands;
                view.rasterData.insert(view.rasterData.end(), b.begin() + static_cast<std::ptrdiff_t>(i + 8),
                                       b.begin() + static_cast<std::ptrdiff_t>(i + 8 + rowBytes * rows));
                pieces.push_back({rasterBand(b.data() + i + 8, rowBytes, rows)});
                i += 8 + static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(rows);
                continue;
            }
            if (view.error.isEmpty()) view.error = QStringLiteral("unknown GS %1").arg(cmd, 2, 16, QLatin1Char('0'));
            i += 3;
            continue;
        }
        if (c == 0x0A) {
            // The style is taken as it stands at the line feed, so a change in mid-line counts for
            // the whole line. An empty text still gives a blank line.
            EscPosTextLine line{text, align, bold, size};
            view.lines.push_back(line);
            pieces.push_back({textLine(line, paperDots)});
            text.clear();
            ++i;
            continue;
        }
        // A byte without a character becomes U+FFFD, so it still fills one cell and the alignment
        // holds.
        const auto cp = cp864ToUnicode(c);
        text += cp ? QString::fromUcs4(&*cp, 1) : QStringLiteral("\uFFFD");
        ++i;
    }
    int width = std::max(view.rasterWidth, paperDots);
    int height = 0;
    for (const auto &p : pieces) height += p.image.height();
    // At least one row high, since a QImage without rows is null and cannot be painted on.
    view.image = QImage(width, std::max(1, height), QImage::Format_RGB32);
    view.image.fill(Qt::white);
    QPainter painter(&view.image);
    int y = 0;
    for (const auto &p : pieces) {
        painter.drawImage(0, y, p.image);
        y += p.image.height();
    }
    return view;
}

// The view's error is not passed on: a malformed job is still saved, as far as it was read.
bool saveEscPosPng(const std::vector<std::uint8_t> &bytes, const QString &path, int paperDots) {
    return viewEscPos(bytes, paperDots).image.save(path, "PNG");
}

std::pair<int, int> inkRows(const QImage &image) {
    int first = -1, last = -1;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // Grey below 128 counts as ink, so the pale edges of smoothed text do not. Ink on rows
            // 10 to 39 gives 10 and 40.
            if (qGray(line[x]) < 128) {
                if (first < 0) first = y;
                last = y + 1;
                break;
            }
        }
    }
    return {first, last};
}

}  // namespace kelu::testing
