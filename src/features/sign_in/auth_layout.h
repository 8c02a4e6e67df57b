// AuthLayout: the branded frame of every screen before a session: the header on top, and below
// it either two columns (the hero, then the form card; from 820 px of window width) or one
// scrolling column at most 480 px wide of the compact intro, the form card, the checks, the
// compact feature cards and the footer. The form is the screen's; the frame holds no state.
#pragma once

#include <QWidget>
class QVBoxLayout;

namespace kelu {

class AuthHeader;
class Breakpoint;
class LocaleController;
class ThemeController;

class AuthLayout : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 820;
    static constexpr int kFormMaxWidth = 440;
    static constexpr int kColumnMaxWidth = 480;
    static bool wideFor(int width) { return width >= kWideFrom; }

    AuthLayout(QWidget *form, LocaleController &locale, ThemeController &theme, QWidget *parent = nullptr);

    bool wide() const { return _wide; }
    AuthHeader *header() const { return _header; }
    // The card around the form.
    QWidget *formCard() const { return _card; }

private:
    void _arrange(bool wide);

    LocaleController &_locale;
    ThemeController &_theme;
    QVBoxLayout *_page;
    AuthHeader *_header = nullptr;
    QWidget *_card;
    QWidget *_body = nullptr;
    Breakpoint *_breakpoint;
    bool _wide = false;
};

}  // namespace kelu
