// The colours of the interface, one constant palette per brightness: the ten colours of the
// look, and the text colours of the meanings (error, success, waiting, information), which read
// at least 4.5:1 on the palette's background, surface and raised surface and on a light tint of
// themselves (`AppCss::tint`). Faint text (`textMuted`) is for marks and disabled parts only: it
// reads below 4.5:1 on the light surfaces.
#pragma once

#include <QColor>

namespace kelu {

struct AppPalette {
    QColor background;    // page background
    QColor surface;       // cards, dialogs, sheets, menus, the app bar, the fill of text fields
    QColor surfaceAlt;    // raised surfaces
    QColor border;        // borders, dividers, outlines, switch tracks when off
    QColor text;          // body and title text
    QColor textSecondary; // labels, hints, secondary text
    QColor textMuted;     // faint text
    QColor accent;        // the brand colour as screens use it
    QColor accentSoft;    // tinted backgrounds behind accent content
    QColor inputBorder;   // the border of text fields at rest
    QColor error;         // error texts, amounts short or owed, removals
    QColor success;       // texts of what went well, money over or given back
    QColor warning;       // texts of what waits: unsent sales, drafts
    QColor info;          // informative texts and states

    static const AppPalette light;
    static const AppPalette dark;
};

// The colours of meaning the themes use in both brightnesses, for fills, marks, icons and
// borders. Text on a fill: white on primary, error, and the strong success and information
// fills; `ink` on amber. Text in a colour of meaning takes the palette's role instead (its
// `success`, not `AppColor::success`): these fills read too faintly as text.
namespace AppColor {
inline constexpr QColor primary{0x1B, 0x7A, 0x6E};
inline constexpr QColor error{0xDC, 0x26, 0x26};
inline constexpr QColor amber{0xE8, 0xA3, 0x3D};
inline constexpr QColor success{0x2F, 0xA3, 0x6B};
inline constexpr QColor info{0x2F, 0x80, 0xED};
// The fills of success and information under white text (white on `success` reads 3.2:1).
inline constexpr QColor successStrong{0x1E, 0x7B, 0x4F};
inline constexpr QColor infoStrong{0x1D, 0x65, 0xC9};
inline constexpr QColor white{0xFF, 0xFF, 0xFF};
inline constexpr QColor ink{0x1F, 0x29, 0x33};
// A mark of what is done on the brand's fill (the till's bar).
inline constexpr QColor successOnPrimary{0x7F, 0xD6, 0xB4};
} // namespace AppColor

}  // namespace kelu
