// Marks that pick a widget's look from the application's generated style sheet: the text's
// size, weight and tone (the tokens of app_tokens.h) and a free property or object name the
// sheet keys a part's rules on. Screens mark their widgets; they set no style sheets of their own.
#pragma once

#include "core/theme/app_tokens.h"

#include <QStringList>
#include <QVariant>

#include <optional>

class QColor;
class QWidget;

namespace kelu {
struct AppPalette;
}

namespace kelu::AppStyle {

// The dynamic property that carries each mark.
inline constexpr const char *sizeProperty = "textSize";
inline constexpr const char *weightProperty = "textWeight";
inline constexpr const char *toneProperty = "tone";

// Sets the mark; a widget already shown takes the sheet's rules again at once. A widget not yet
// shown takes them when it is polished: code that measures its text before it shows calls
// `ensurePolished()` first.
void setSize(QWidget *widget, TextSize size);
void setWeight(QWidget *widget, TextWeight weight);
void setTone(QWidget *widget, TextTone tone);
// The marks given, at once: `setLook(label, {.size = TextSize::caption, .tone = TextTone::error})`.
struct TextLook {
    std::optional<TextSize> size;
    std::optional<TextWeight> weight;
    std::optional<TextTone> tone;
};
void setLook(QWidget *widget, const TextLook &look);
// The name a tone's mark carries ("secondary"), for a property of a part's own ("tile").
QString toneName(TextTone tone);
// Any dynamic property a rule of the sheet reads ("role", "state", ...).
void mark(QWidget *widget, const char *property, const QVariant &value);
// Takes the sheet's rules again after a property the sheet reads changed (the widget and what
// is inside it), once the widget was polished.
void restyle(QWidget *widget);

// A text in `colour`: the tone of the palette's role of that colour in `palette`, else the mark
// "fillText" of a fill of `AppColor` of that colour (a text in the fill's own colour), else a
// sheet of the widget's own with that colour (a colour no token names).
void setTextColour(QWidget *widget, const QColor &colour, const AppPalette &palette);

// The names the mark "fillText" takes, one for each fill ("primary", "error", "amber" ...).
QStringList fillTextNames();
// The name of the fill of `AppColor` that `colour` is ("amber"), if it is one.
std::optional<QString> fillName(const QColor &colour);

// The tone of a colour of meaning: `AppColor::success` (and its strong fill) `success`, `error`
// `error`, `amber` `warning`, `info` (and its strong fill) `info`, `primary` `accent`; any other
// colour is no tone of the palette and gives `primary`.
TextTone toneOf(const QColor &meaning);
// The tone whose colour in `palette` the text colour is (its text, textSecondary, accent, error
// ...), if any.
std::optional<TextTone> toneIn(const QColor &colour, const AppPalette &palette);
// The same in the light palette, else in the dark one.
std::optional<TextTone> toneIn(const QColor &colour);

}  // namespace kelu::AppStyle
