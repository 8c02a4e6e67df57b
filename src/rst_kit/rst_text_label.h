// The restaurant screens' text labels: rstTextLabel, a wrapping text of its own size and weight
// (and colour, else the palette's), and rstAmountLabel, an amount written left to right in any
// language, on one line, as plain text; rstLoadingLabel, the centred text a screen shows while
// its first read runs. Sizes and weights are the marks of app_tokens.h; a colour is the tone of
// the palette's role of that colour, or the mark of its fill (`AppStyle::setTextColour`).
#pragma once

#include "core/theme/app_tokens.h"

#include <QColor>
#include <QString>

#include <optional>

class QLabel;

namespace kelu {

QLabel *rstTextLabel(const QString &text, TextSize size, bool bold = false, std::optional<QColor> colour = {});
QLabel *rstAmountLabel(const QString &text, TextSize size, bool bold, std::optional<QColor> colour = {});
QLabel *rstLoadingLabel(const QString &text, const QString &objectName);

}  // namespace kelu
