// RoundedFrameStamp: a thin antialiased rounded frame (a 1 px pen half a pixel inside a whole-pixel
// rectangle, nothing filled), as a list's delegate draws one on every row. Stroking it costs more
// than the rest of such a row, so it is stroked once per size, radius, pen colour and background
// into a picture over that background, and that picture is copied from then on.
//
// The copy has the pixels the stroke would have only where the frame lies on that one opaque
// colour, in a picture of the same 32-bit kind, moved by whole pixels and unscaled, with the
// whole frame inside the part being painted (the rasteriser cuts a stroke at that part's edge).
// Everywhere else, and when the colour under the frame is not known, the frame is stroked as
// before.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <optional>
#include <vector>

class QPainter;

namespace kelu {

// The frame of `box` stroked: the pen's centre half a pixel inside its edges, corners of
// `radius`, antialiased, not filled.
void strokeRoundedFrame(QPainter &painter, const QRect &box, qreal radius, const QColor &pen);

class RoundedFrameStamp {
public:
    // The frame of `box` as strokeRoundedFrame draws it. `background` is the opaque colour that
    // lies under the whole of `box` when the caller knows it (the frame's inside shows it).
    void paint(QPainter &painter, const QRect &box, qreal radius, const QColor &pen, std::optional<QColor> background);

    // How many frames were copied rather than stroked, for the tests.
    int copies() const { return _copies; }

private:
    struct Stamp {
        QSize size;
        qreal radius = 0;
        quint64 pen = 0;
        quint64 background = 0;
        QImage::Format format = QImage::Format_Invalid;
        QImage picture;
    };
    const QImage &_stampFor(const QSize &size, qreal radius, const QColor &pen, const QColor &background, QImage::Format format);

    std::vector<Stamp> _stamps;
    int _copies = 0;
};

}  // namespace kelu
