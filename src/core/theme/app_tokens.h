// The named steps of the interface's type and spacing. The generated style sheet writes its
// font sizes, weights and paddings from these, and code that needs a number (a layout's margins
// and spacing, a font drawn by hand) takes it from here, never as a literal.
//
// A screen marks a widget's text with the dynamic properties "size", "weight" and "tone"
// (`AppStyle::setSize`, `setWeight`, `setTone` in app_style.h), which the sheet turns into a
// font size, a weight and a colour of the palette in force.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kelu {

// The sizes of text, smallest first.
enum class TextSize {
    micro,         // 10px: the count on a small badge
    fine,          // 11px: small print under a line, times, the captions of small figures
    caption,       // 12px: hints, field errors, a subtitle under a title
    note,          // 13px
    body,          // 14px: the application's text
    lead,          // 15px: the title of a bar or a sheet's head
    subtitle,      // 16px: a dialog's body, the text of filled buttons
    heading,       // 17px: the title of a small sheet
    title,         // 18px: app bar titles, totals
    titleLarge,    // 19px: the restaurant dialogs' titles
    headline,      // 20px: dialog titles, a bill's total
    headlineLarge, // 22px
    figure,        // 24px: an amount in focus
    figureLarge,   // 26px: the amount due
    displaySmall,  // 28px: the sign-in hero's title on a low window
    display,       // 30px: the change given back
    glyph,         // 34px: a sign drawn as text (the warning mark)
    displayLarge,  // 36px
    glyphLarge,    // 38px: the mark inside a round badge
    hero,          // 40px
    code,          // 44px: a code read off the screen and typed on another device
    heroLarge,     // 48px
};

enum class TextWeight { regular, medium, semibold, bold, heavy, black };

// The text colours of meaning, each the palette's role of that name (`secondary` its
// textSecondary, `muted` its textMuted, `accentOnTint` the accent that reads on its own tint
// (accent_on_tint.h), `onFill` white on a fill of meaning).
enum class TextTone { primary, secondary, muted, accent, accentOnTint, error, success, warning, info, onFill };

namespace AppTokens {

struct SizeStep {
    TextSize size;
    std::string_view name;
    int px;
};

inline constexpr std::array<SizeStep, 22> sizes{{
    {TextSize::micro, "micro", 10},
    {TextSize::fine, "fine", 11},
    {TextSize::caption, "caption", 12},
    {TextSize::note, "note", 13},
    {TextSize::body, "body", 14},
    {TextSize::lead, "lead", 15},
    {TextSize::subtitle, "subtitle", 16},
    {TextSize::heading, "heading", 17},
    {TextSize::title, "title", 18},
    {TextSize::titleLarge, "titleLarge", 19},
    {TextSize::headline, "headline", 20},
    {TextSize::headlineLarge, "headlineLarge", 22},
    {TextSize::figure, "figure", 24},
    {TextSize::figureLarge, "figureLarge", 26},
    {TextSize::displaySmall, "displaySmall", 28},
    {TextSize::display, "display", 30},
    {TextSize::glyph, "glyph", 34},
    {TextSize::displayLarge, "displayLarge", 36},
    {TextSize::glyphLarge, "glyphLarge", 38},
    {TextSize::hero, "hero", 40},
    {TextSize::code, "code", 44},
    {TextSize::heroLarge, "heroLarge", 48},
}};

struct WeightStep {
    TextWeight weight;
    std::string_view name;
    int value;
};

inline constexpr std::array<WeightStep, 6> weights{{
    {TextWeight::regular, "regular", 400},
    {TextWeight::medium, "medium", 500},
    {TextWeight::semibold, "semibold", 600},
    {TextWeight::bold, "bold", 700},
    {TextWeight::heavy, "heavy", 800},
    {TextWeight::black, "black", 900},
}};

inline constexpr std::array<std::string_view, 10> toneNames{
    "primary", "secondary", "muted", "accent", "accentOnTint", "error", "success", "warning", "info", "onFill"};

constexpr bool tablesInOrder() {
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (static_cast<std::size_t>(sizes[i].size) != i) return false;
    for (std::size_t i = 0; i < weights.size(); ++i)
        if (static_cast<std::size_t>(weights[i].weight) != i) return false;
    return toneNames.size() == static_cast<std::size_t>(TextTone::onFill) + 1;
}
static_assert(tablesInOrder(), "the token tables follow their enums");

// The restaurant settings' small print (a field's title, the facts under a card's title), between
// the caption and the note steps: a size of its own, written into the sheet as it is.
inline constexpr std::string_view settingsNoteSize = "12.5px";
// The over/short of a cash session, in points (drawn at the screen's resolution, between the
// steps of pixels): in a list row, and larger on the session's page.
inline constexpr std::string_view sessionFigureSize = "14pt";
inline constexpr std::string_view sessionFigureLargeSize = "16pt";

constexpr int px(TextSize size) { return sizes[static_cast<std::size_t>(size)].px; }
constexpr std::string_view name(TextSize size) { return sizes[static_cast<std::size_t>(size)].name; }
constexpr int value(TextWeight weight) { return weights[static_cast<std::size_t>(weight)].value; }
constexpr std::string_view name(TextWeight weight) { return weights[static_cast<std::size_t>(weight)].name; }
constexpr std::string_view name(TextTone tone) { return toneNames[static_cast<std::size_t>(tone)]; }

} // namespace AppTokens

// The steps of space between and around parts (margins, spacing, paddings), in pixels. A step
// "...Plus" lies between its namesake and the next one up.
namespace AppSpace {
inline constexpr int none = 0;
inline constexpr int seam = 1;     // texts or rows stacked all but touching
inline constexpr int hair = 2;
inline constexpr int hairPlus = 3; // a title over its subtitle, a chip's edge
inline constexpr int xxs = 4;
inline constexpr int xxsPlus = 5;  // around a pill of cards or of words
inline constexpr int xs = 6;
inline constexpr int s = 8;
inline constexpr int sm = 10;
inline constexpr int m = 12;
inline constexpr int ml = 14;
inline constexpr int l = 16;
inline constexpr int lPlus = 18;   // the sides of a card's content, the gap between sign-in blocks
inline constexpr int xl = 20;
inline constexpr int xlPlus = 22;  // the top and sides of a dialog's or a sheet's content
inline constexpr int xxl = 24;
inline constexpr int xxlPlus = 28; // around the sign-in card's content and its header's sides
inline constexpr int xxxl = 32;
inline constexpr int xxxxl = 40;   // the sign-in hero's margins and its larger gap
} // namespace AppSpace

// The radii of rounded corners, in pixels.
namespace AppRadius {
inline constexpr int small = 8;
inline constexpr int field = 10;
inline constexpr int card = 12;
inline constexpr int sheet = 18;
} // namespace AppRadius

} // namespace kelu
