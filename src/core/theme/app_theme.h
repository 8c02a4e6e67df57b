// The light and dark themes of the interface: a QPalette, a base font and a style sheet built by
// one builder from the brightness, the language's font family and the palette.
#pragma once

#include "core/i18n/app_language.h"
#include "core/models/theme_mode.h"
#include "core/theme/app_palette.h"

#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;
class QWidget;

namespace kelu {

class AppTheme {
public:
    // The property (a bool) that applyTo sets on the application or the widget it themes.
    static constexpr const char *darkProperty = "appThemeDark";

    static AppTheme light(AppLanguage language);
    static AppTheme dark(AppLanguage language);
    // The theme for a mode; the system mode follows the platform's brightness.
    static AppTheme forMode(ThemeMode mode, AppLanguage language);

    bool isDark() const { return _dark; }
    const AppPalette &colors() const { return *_colors; }
    const QString &fontFamily() const { return _fontFamily; }
    const QPalette &palette() const { return _palette; }
    const QFont &font() const { return _font; }
    const QString &styleSheet() const { return _styleSheet; }

    // Makes the theme the application's: palette, font and style sheet.
    void applyTo(QApplication &app) const;
    // Wraps one part of a screen in this theme (a dark panel inside a light window).
    void applyTo(QWidget *widget) const;

private:
    AppTheme(bool dark, const AppPalette &colors, QString fontFamily);

    bool _dark;
    const AppPalette *_colors;
    QString _fontFamily;
    QPalette _palette;
    QFont _font;
    QString _styleSheet;
};

}  // namespace kelu
