// The ten colours of the interface, one constant palette per brightness.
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

    static const AppPalette light;
    static const AppPalette dark;
};

// Colours the themes use in both brightnesses.
namespace AppColor {
inline constexpr QColor primary{0x1B, 0x7A, 0x6E};
inline constexpr QColor error{0xDC, 0x26, 0x26};
inline constexpr QColor amber{0xE8, 0xA3, 0x3D};
inline constexpr QColor success{0x2F, 0xA3, 0x6B};
inline constexpr QColor info{0x2F, 0x80, 0xED};
inline constexpr QColor white{0xFF, 0xFF, 0xFF};
} // namespace AppColor

}  // namespace kelu
