// Screens take their colours from the palette of the theme in force where they are shown.
#pragma once

#include "core/theme/app_palette.h"

class QWidget;

namespace kelu {

namespace AppColors {
// The dark palette when the theme in force at the widget is dark (the nearest part of the
// screen wrapped in a theme by AppTheme::applyTo, else the application's theme), else the
// light palette. A dark part inside a light window counts as dark.
const AppPalette &paletteOf(const QWidget *widget);
// The palette's text colour for a colour of meaning: `AppColor::success` gives `success`,
// `error` `error`, `amber` `warning`, `info` `info`, `primary` `accent`; any other colour stays.
// A widget handed a colour of meaning draws its marks in it and its text in this.
QColor textFor(const QColor &meaning, const AppPalette &palette);
} // namespace AppColors

}  // namespace kelu
