// The parts of the generated style sheet beside its base rules, each a template of
// sheet_template.h: the rules of one area's screens, keyed on object names and dynamic
// properties the screens set. `appStyleSheet` joins them in this order, the text marks last
// (of two rules as specific as each other, the later one wins).
#pragma once

#include <QString>

namespace kelu::AppSheetParts {

// The till: its top bar, order column, sheets and the shift's screens.
QString till();
// The sign-in screens: the hero panel, the form card, the fields and links of the forms.
QString signIn();
// The kit's parts: the dialogs' action buttons, the sheets' rows and handle, the document rows,
// the filter chips, the list pages' segments and create button, the print preview.
QString kit();
// The back office's frame (the drawer and its scrim, the menu bar, the hub's tiles) and the parts of
// its screens: cards, chips, segments, avatars and action buttons keyed on their names and marks.
QString backOffice();
// The settings: the sections' navigation, the toggles, badges and banners of their tiles.
QString settings();
// The restaurant screens' parts: a struck-through text (a cancelled dish), keyed on their marks.
QString restaurant();
// The rules of the text marks of app_tokens.h ("textSize", "textWeight", "tone") and of
// "fillText", a text in the colour of a fill (`AppStyle::setTextColour`).
QString textMarks();

}  // namespace kelu::AppSheetParts
