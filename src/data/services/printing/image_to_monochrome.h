// A picture to one bit per dot, converted on a short-lived background worker.
#pragma once

#include "domain/printing/monochrome.h"

#include <QImage>
#include <QCoro/QCoroTask>

namespace kelu {

// Reads the darkness in force now, then packs the picture's dots off the calling thread. The
// result's width is the picture's width rounded up to a multiple of 8.
QCoro::Task<MonochromeImage> imageToMonochrome(QImage picture);

// The same conversion on the calling thread, for callers already off the UI thread.
MonochromeImage imageToMonochromeNow(const QImage &picture, int threshold);

}  // namespace kelu
