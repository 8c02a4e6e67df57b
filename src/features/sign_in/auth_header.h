// AuthHeader: the top bar of every screen before a session: the wordmark, then, at the end, the
// language switch (Arabic and English only) and the light/dark toggle. Compact tightens only its
// margins. A tap changes the controllers; the screens follow them.
#pragma once

#include "core/i18n/app_language.h"

#include <QWidget>

#include <array>
class QPushButton;

namespace kelu {

class LocaleController;
class TaskLauncher;
class ThemeController;

class AuthHeader : public QWidget {
    Q_OBJECT
public:
    // The languages the switch offers, in their order (Hebrew never).
    static constexpr std::array<AppLanguage, 2> kOffered{AppLanguage::ar, AppLanguage::en};
    // The label of a language's segment: "عربي" or "EN".
    static QString segmentLabel(AppLanguage language);
    // The toggle's label: it offers the other brightness of the one shown.
    static QString themeToggleLabel(bool darkShown);

    AuthHeader(LocaleController &locale, ThemeController &theme, bool compact, QWidget *parent = nullptr);

    QPushButton *segment(AppLanguage language) const;
    QPushButton *themeToggle() const { return _themeToggle; }
    // Whether the theme on screen is dark (not the stored mode: the system mode resolves).
    bool darkShown() const;

private:
    LocaleController &_locale;
    ThemeController &_theme;
    TaskLauncher *_launcher;
    std::array<QPushButton *, 2> _segments{};
    QPushButton *_themeToggle = nullptr;
};

}  // namespace kelu
