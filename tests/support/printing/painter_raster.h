// A receipt PDF rasterised for the thermal head in the plainest way, for tests: each page drawn
// at the paper's dpi over white paper by the painter, the pages stacked, and the whole scaled to
// the head's width by the painter's smooth scale. The print road's own rasteriser must give
// exactly these pixels.
#pragma once

#include <QByteArray>
#include <QImage>

#include <string>

namespace kelu::testing {

QImage painterThermalImage(const QByteArray &pdf, const std::string &paper);

// The pixels where two pictures differ once both are read as RGB32; -1 when their sizes differ.
int differingPixels(const QImage &a, const QImage &b);

}  // namespace kelu::testing
