// AuthPage: the base of the screens before a session. It draws its form inside AuthLayout and
// builds the whole view again in place when the language or the theme changes, so the state of
// the form (typed text, busy flags, the wizard's step), which lives in the screen's controller,
// survives the switch. The router leaves such a page in place on a rebuild ("rebuildsItself").
#pragma once

#include <QWidget>
class QVBoxLayout;

namespace kelu {

class AuthLayout;
class LocaleController;
class ThemeController;

class AuthPage : public QWidget {
    Q_OBJECT
public:
    AuthPage(LocaleController &locale, ThemeController &theme, QWidget *parent = nullptr);

    AuthLayout *layoutFrame() const { return _frame; }
    LocaleController &locale() const { return _locale; }
    ThemeController &theme() const { return _theme; }

protected:
    // Builds the form for the current state (called at the start and after every switch).
    virtual QWidget *buildForm() = 0;
    // Makes the view follow the controller (enabled states, messages).
    virtual void sync() = 0;
    // The first build; derived constructors call it once their controller exists.
    void build();
    // The field that takes the keyboard when the screen shows and after a rebuild, so a person
    // can type at once; none by default.
    virtual QWidget *firstField() const { return nullptr; }
    void showEvent(QShowEvent *event) override;
    // Gives the keyboard to firstField() unless a field of this screen has it.
    void focusFirstField();

private:
    LocaleController &_locale;
    ThemeController &_theme;
    QVBoxLayout *_root;
    AuthLayout *_frame = nullptr;
};

}  // namespace kelu
