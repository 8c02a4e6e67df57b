// The ESC/POS job of a receipt picture already packed to one bit per dot.
#pragma once

#include "domain/printing/esc_pos.h"
#include "domain/printing/monochrome.h"

namespace kelu {

// The rows up to and including the last one with a black dot (all rows when none has one).
int inkedRowCount(const MonochromeImage &image);

// Initialise, the raster image of the inked rows, feed 2 lines, cut.
EscPosBytes thermalRasterJob(const MonochromeImage &image);

}  // namespace kelu
