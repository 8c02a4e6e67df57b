// The style sheet of a theme, generated from its palette and font family.
//
// Screens mark widgets with the dynamic property "role" to pick a style:
//   QFrame      "card", "appBar", "sheet", "divider"
//   QLabel      "appBarTitle", "dialogTitle", "dialogBody", "secondary", "muted", "error"
//   QPushButton (none: a filled button), "text", "outlined", "chip" (checkable), "fab"
//   QCheckBox   "switch"
// and a text field with the property "error" set to true shows the error border. The text marks
// of app_tokens.h ("textSize", "textWeight", "tone", set through app_style.h) and the rules of the
// screens' parts (app_sheet_parts.h) follow these.
#pragma once

#include "core/theme/app_palette.h"

#include <QString>

namespace kelu {

QString appStyleSheet(const AppPalette &palette, bool dark, const QString &fontFamily);

}  // namespace kelu
