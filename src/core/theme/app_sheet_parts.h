// The parts of the generated style sheet beside its base rules, each a template of
// sheet_template.h: the rules of one area's screens, keyed on object names and dynamic
// properties the screens set. `appStyleSheet` joins them in this order, the text marks last.
#pragma once

#include <QString>

namespace kelu::AppSheetParts {

// The till: its top bar, order column, sheets and the shift's screens.
QString till();
// The sign-in screens: the hero panel, the form card, the fields and links of the forms.
QString signIn();
// The rules of the text marks of app_tokens.h: "textSize", "textWeight" and "tone".
QString textMarks();

}  // namespace kelu::AppSheetParts
