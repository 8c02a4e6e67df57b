#include "shell/kelu_app.h"

#include "core/i18n/locale_controller.h"
#include "core/l10n/home_texts.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_controller.h"
#include "shell/app_router.h"
#include "presentation/navigation/page_stack.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace kelu {

QSize KeluApp::startSize(const QScreen *screen) {
    const QSize usual(1100, 720);
    return screen ? usual.boundedTo(screen->availableGeometry().size()) : usual;
}

KeluApp::KeluApp(ThemeController &theme, LocaleController &locale, QWidget *parent)
    : QWidget(parent), _theme(theme), _locale(locale), _stack(new PageStack) {
    setObjectName(QStringLiteral("keluApp"));
    _stack->setObjectName(QStringLiteral("rootStack"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The pages ask no size of the window: a tall page scrolls inside it, so the window keeps
    // the size it was given (a 1024 × 600 laptop screen) whatever page was shown before.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(_stack);
    _stack->installEventFilter(this);
    const auto follow = [this] {
        restyle();
        if (_router) _router->rebuild();
    };
    connect(&_theme, &ObservableSignals::changed, this, follow);
    connect(&_locale, &ObservableSignals::changed, this, follow);
    restyle();
}

void KeluApp::restyle() {
    const AppLanguage language = _locale.value();
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        AppTheme::forMode(_theme.mode(), language).applyTo(*app);
    }
    setLayoutDirection(language.isRtl() ? Qt::RightToLeft : Qt::LeftToRight);
    setWindowTitle(HomeTexts::appName());
}

void KeluApp::paintEvent(QPaintEvent *event) {
    QWidget::paintEvent(event);
    notePainted();
}

void KeluApp::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Once the window is mapped, from the event loop: keys (F8, F9) and tooltips reach only the
    // active window, and without a window manager nothing else makes it so.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) return;
        raise();
        activateWindow();
    });
}

bool KeluApp::eventFilter(QObject *watched, QEvent *event) {
    if (watched == _stack && event->type() == QEvent::Paint) notePainted();
    return QWidget::eventFilter(watched, event);
}

void KeluApp::notePainted() {
    if (_painted) return;
    _painted = true;
    // Announced after the paint has finished, from the event loop.
    QTimer::singleShot(0, this, &KeluApp::firstFramePainted);
}

}  // namespace kelu
