// The restaurant screens' text labels: rstTextLabel, a wrapping text of its own size and weight
// (and colour, else the palette's), and rstAmountLabel, an amount written left to right in any
// language, on one line, as plain text; rstLoadingLabel, the centred text a screen shows while
// its first read runs.
#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QLabel;

namespace kelu {

QLabel *rstTextLabel(const QString &text, int px, bool bold = false, std::optional<QColor> colour = {});
QLabel *rstAmountLabel(const QString &text, int px, bool bold, std::optional<QColor> colour = {});
QLabel *rstLoadingLabel(const QString &text, const QString &objectName);

}  // namespace kelu
