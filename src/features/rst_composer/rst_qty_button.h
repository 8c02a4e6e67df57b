// The round quantity buttons of the composer's lines and of the option picker: a 40 px tool
// button with a bold "−" or "+", or an icon (the delete mark of a line of quantity 1).
#pragma once

#include "rst_kit/rst_icons.h"

#include <QString>

#include <optional>

class QToolButton;
class QWidget;

namespace kelu {

QToolButton *rstQtyButton(const QString &text, const QString &objectName);
// Shows the icon in the colour, or the text without an icon.
void setRstQtyIcon(QToolButton *button, std::optional<RstIcon> icon, const QColor &colour);

}  // namespace kelu
