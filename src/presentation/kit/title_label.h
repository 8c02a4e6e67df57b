// The bold title of a dialog or a page, its font `scale` times the body's.
#pragma once

#include <QString>

class QLabel;

namespace kelu {

QLabel *makeTitleLabel(const QString &text, double scale, const QString &objectName);

}  // namespace kelu
