#include "features/sign_in/auth_page.h"

#include "core/i18n/locale_controller.h"
#include "core/theme/theme_controller.h"
#include "features/sign_in/auth_layout.h"

#include <QApplication>
#include <QLineEdit>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace kelu {

AuthPage::AuthPage(LocaleController &locale, ThemeController &theme, QWidget *parent)
    : QWidget(parent), _locale(locale), _theme(theme), _root(new QVBoxLayout(this)) {
    setProperty("rebuildsItself", true);
    _root->setContentsMargins(0, 0, 0, 0);
    // Queued: the switch may come from a button of the view that is replaced.
    connect(&locale, &ObservableSignals::changed, this, &AuthPage::build, Qt::QueuedConnection);
    connect(&theme, &ObservableSignals::changed, this, &AuthPage::build, Qt::QueuedConnection);
}

void AuthPage::build() {
    if (_frame) {
        _frame->hide();
        _frame->deleteLater();
    }
    _frame = new AuthLayout(buildForm(), _locale, _theme, this);
    _root->addWidget(_frame);
    sync();
    if (isVisible()) focusFirstField();
}

void AuthPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // After the page stack placed the screen: a focus set while it was being built is lost when
    // it joins the window.
    QTimer::singleShot(0, this, &AuthPage::focusFirstField);
}

void AuthPage::focusFirstField() {
    QWidget *target = firstField();
    if (!target || !target->isVisible()) return;
    QWidget *current = QApplication::focusWidget();
    // A field the person already chose inside this screen keeps the keyboard.
    if (current && isAncestorOf(current) && current->isVisible() && qobject_cast<QLineEdit *>(current)) return;
    target->setFocus(Qt::OtherFocusReason);
}

}  // namespace kelu
