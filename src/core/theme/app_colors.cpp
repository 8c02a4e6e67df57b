/*
 * Finds the palette in force at a widget and maps fill colours to that palette's text colours. The
 * palette comes back as a reference to one of the two constants, not a copy, which accentOnTint
 * relies on when it compares addresses.
 */
#include "core/theme/app_colors.h"

#include "core/theme/app_theme.h"

#include <QApplication>
#include <QWidget>

namespace kelu {

const AppPalette &AppColors::paletteOf(const QWidget *widget) {
    // The nearest part wrapped in a theme decides; else the application's theme; else the
    // brightness of the application's palette.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant dark = w->property(AppTheme::darkProperty);
        // An explicit false ends the walk too, so a light part inside a dark window stays light.
        if (dark.isValid()) return dark.toBool() ? AppPalette::dark : AppPalette::light;
    }
    if (qApp) {
        const QVariant dark = qApp->property(AppTheme::darkProperty);
        if (dark.isValid()) return dark.toBool() ? AppPalette::dark : AppPalette::light;
    }
    return QApplication::palette().color(QPalette::Window).lightnessF() < 0.5 ? AppPalette::dark
                                                                             : AppPalette::light;
}

QColor AppColors::textFor(const QColor &meaning, const AppPalette &palette) {
    // rgb() leaves out the alpha, so a translucent shade of a fill matches as well and gets the
    // opaque text colour.
    const QRgb rgb = meaning.rgb();
    if (rgb == AppColor::success.rgb() || rgb == AppColor::successStrong.rgb()) return palette.success;
    if (rgb == AppColor::error.rgb()) return palette.error;
    if (rgb == AppColor::amber.rgb()) return palette.warning;
    if (rgb == AppColor::info.rgb() || rgb == AppColor::infoStrong.rgb()) return palette.info;
    if (rgb == AppColor::primary.rgb()) return palette.accent;
    return meaning;
}

}  // namespace kelu
