/*
 * Holds one view filling the whole screen and replaces it whenever the locale or the theme signals
 * a change. Each build() makes a new AuthLayout around a fresh form, then calls sync() last, once
 * the new widgets exist. The constructor only connects signals, so it creates no frame itself.
 */
#include "presentation/auth/auth_screen.h"

#include "core/i18n/locale_controller.h"
#include "core/theme/theme_controller.h"
#include "presentation/auth/auth_layout.h"

#include <QVBoxLayout>

namespace kelu {

AuthScreen::AuthScreen(LocaleController &locale, ThemeController &theme, QWidget *parent)
    : QWidget(parent), _locale(locale), _theme(theme), _root(new QVBoxLayout(this)) {
    setProperty("rebuildsItself", true);
    _root->setContentsMargins(0, 0, 0, 0);
    // Queued: the switch may come from a button of the view that is replaced.
    connect(&locale, &ObservableSignals::changed, this, &AuthScreen::build, Qt::QueuedConnection);
    connect(&theme, &ObservableSignals::changed, this, &AuthScreen::build, Qt::QueuedConnection);
}

void AuthScreen::build() {
    // The old frame is hidden at once because deleteLater() keeps it alive until the event loop
    // runs again.
    if (_frame) {
        _frame->hide();
        _frame->deleteLater();
    }
    _frame = new AuthLayout(buildForm(), _locale, _theme, this);
    _root->addWidget(_frame);
    sync();
}

}  // namespace kelu
