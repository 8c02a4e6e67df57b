/*
 * Turns a palette and a language's font family into a finished theme and puts it on the
 * application or on one widget. The factories load the fonts, choose the palette and call the
 * private constructor, which builds the QPalette, the font and the style sheet once; applyTo only
 * hands these members over.
 */
#include "core/theme/app_theme.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_style_sheet.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace kelu {

namespace {

QPalette buildPalette(const AppPalette &p) {
    QPalette palette;
    const auto setAll = [&palette](QPalette::ColorRole role, const QColor &color) {
        palette.setColor(QPalette::All, role, color);
    };
    setAll(QPalette::Window, p.background);
    setAll(QPalette::WindowText, p.text);
    setAll(QPalette::Base, p.surface);
    setAll(QPalette::AlternateBase, p.surfaceAlt);
    setAll(QPalette::Text, p.text);
    setAll(QPalette::Button, p.surface);
    setAll(QPalette::ButtonText, p.text);
    setAll(QPalette::BrightText, AppColor::white);
    setAll(QPalette::Highlight, AppColor::primary);
    setAll(QPalette::HighlightedText, AppColor::white);
    setAll(QPalette::Link, p.accent);
    setAll(QPalette::LinkVisited, p.accent);
    setAll(QPalette::PlaceholderText, p.textSecondary);
    setAll(QPalette::ToolTipBase, p.surface);
    setAll(QPalette::ToolTipText, p.text);
    setAll(QPalette::Light, p.surface);
    setAll(QPalette::Midlight, p.surfaceAlt);
    setAll(QPalette::Mid, p.border);
    setAll(QPalette::Dark, p.inputBorder);
    setAll(QPalette::Shadow, p.border);
    // Has to follow the calls above: they write the disabled group too and would put the full text
    // colour back.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, p.textMuted);
    return palette;
}

} // namespace

// Members are initialised in the order the class declares them, so _fontFamily is filled before
// the style sheet reads it, when the parameter has already been moved from. The palette is kept by
// address and must outlive the theme.
AppTheme::AppTheme(bool dark, const AppPalette &colors, QString fontFamily)
    : _dark(dark), _colors(&colors), _fontFamily(std::move(fontFamily)),
      _palette(buildPalette(colors)), _styleSheet(appStyleSheet(colors, dark, _fontFamily)) {
    _font.setFamilies({_fontFamily});
    _font.setPixelSize(14);
    _font.setStyleStrategy(QFont::PreferAntialias);
}

AppTheme AppTheme::light(AppLanguage language) {
    AppFonts::load();
    return AppTheme(false, AppPalette::light, AppFonts::familyFor(language));
}

AppTheme AppTheme::dark(AppLanguage language) {
    AppFonts::load();
    return AppTheme(true, AppPalette::dark, AppFonts::familyFor(language));
}

AppTheme AppTheme::forMode(ThemeMode mode, AppLanguage language) {
    bool dark = mode == ThemeMode::Dark;
    // Asks the style's standard palette, since applyTo replaces the application's own. A window
    // colour of #202020 has a lightness of about 0.13 and gives dark; with no style the result is
    // light.
    if (mode == ThemeMode::System && QApplication::style())
        dark = QApplication::style()->standardPalette().color(QPalette::Window).lightnessF() < 0.5;
    return dark ? AppTheme::dark(language) : AppTheme::light(language);
}

void AppTheme::applyTo(QApplication &app) const {
    app.setPalette(_palette);
    app.setFont(_font);
    app.setStyleSheet(_styleSheet);
    app.setProperty(darkProperty, _dark);
}

void AppTheme::applyTo(QWidget *widget) const {
    if (!widget) return;
    widget->setPalette(_palette);
    widget->setFont(_font);
    // A child widget does not fill its background by default, so the parent's would show through.
    widget->setAutoFillBackground(true);
    widget->setStyleSheet(_styleSheet);
    widget->setProperty(darkProperty, _dark);
}

}  // namespace kelu
