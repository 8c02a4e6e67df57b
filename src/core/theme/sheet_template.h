// The generated style sheet is written as templates: "{name}" stands for a value the theme
// gives (a colour of the palette, a fill of meaning, a type or spacing token), so a rule reads
// as what it means ("color: {textSecondary}; font-size: {px.caption};").
#pragma once

#include "core/theme/app_palette.h"

#include <QHash>
#include <QString>

#include <string_view>

namespace kelu {

using SheetValues = QHash<QString, QString>;

// The words every template may use, in the palette given:
//   the palette's roles by their names ("{text}", "{surface}", "{textSecondary}", "{error}" ...)
//   and "{accentOnTint}" (accent_on_tint.h),
//   the fills of meaning as "{fill.primary}" (and "{fill.primaryDeep}", darker, where a gradient ends), "{fill.error}", "{fill.amber}", "{fill.success}",
//   "{fill.info}", "{fill.successStrong}", "{fill.infoStrong}", "{fill.white}", "{fill.ink}",
//   "{fill.successOnPrimary}", the text sizes as "{px.caption}" ("12px") (and the sizes in points
//   of app_tokens.h as "{pt.sessionFigure}"), the weights as
//   "{w.bold}" ("700") and the spacing steps as "{space.m}" ("12px"); and any colour of these at
//   an opacity as "{tint.<name>.<percent>}" ("{tint.fill.amber.25}", `AppCss::tint`), or written as
//   "#aarrggbb" as "{argb.<name>.<percent>}" (the alpha rounded to the byte, not read from a fraction),
//   and any of them darkened as "{darker.<name>.<factor>}" ("{darker.fill.error.140}", `QColor::darker`).
SheetValues sheetValues(const AppPalette &palette);

// A token's name ("caption") as the text the sheet and the marks write.
QString tokenName(std::string_view name);

// The rule template once for each tone of `TextTone`, with "@tone@" its name and "@colour@" the
// name of its colour among the values above ("{tint.@colour@.10}" a tint of it).
QString perTone(const QString &ruleTemplate);

// The template with each "{name}" of `values` replaced by its value. Braces around anything
// else (the blocks of the rules) stay as they are; a name no value has is a fault of the
// template, which Q_ASSERT reports in a debug build and which stays unreplaced.
QString fillSheet(const QString &sheetTemplate, const SheetValues &values);

}  // namespace kelu
