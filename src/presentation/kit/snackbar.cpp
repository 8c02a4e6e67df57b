/*
 * Shows short messages at the bottom of a window, one at a time. The public show functions all go
 * through snack(), which finds the host window, retires the bar already on it and puts up a new
 * one as a direct child. From then on the bar looks after itself: it follows the host's size
 * through an event filter and deletes itself when its time is up.
 */
#include "presentation/kit/snackbar.h"

#include "core/theme/app_style.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_tokens.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTimer>

namespace kelu {

namespace {

QColor colourOf(SnackKind kind) {
    switch (kind) {
    case SnackKind::error: return AppColor::error;
    case SnackKind::success: return AppColor::successStrong;
    case SnackKind::info: return AppColor::infoStrong;
    }
    // Covers a value outside the enum. The switch has no default, so compilers can warn when a new
    // kind is left out.
    return AppColor::infoStrong;
}

QStyle::StandardPixmap iconOf(SnackKind kind) {
    switch (kind) {
    case SnackKind::error: return QStyle::SP_MessageBoxCritical;
    case SnackKind::success: return QStyle::SP_DialogApplyButton;
    case SnackKind::info: return QStyle::SP_MessageBoxInformation;
    }
    return QStyle::SP_MessageBoxInformation;
}

// The window a snackbar lies on: the top window of the context, but the window under a dialog
// when the context is a dialog (the message stays once the dialog closes).
QWidget *hostOf(const QWidget *context) {
    if (!context) {
        return QApplication::activeWindow();
    }
    QWidget *window = context->window();
    // Climbs through stacked dialogs to the first window that is not one; a dialog without a
    // parent is itself the host. Qt::Dialog includes the Qt::Window bit, so the full value is
    // compared: a plain non-zero test would match ordinary windows too.
    while (window && window->parentWidget() && window->isWindow() &&
           (window->windowFlags() & Qt::Dialog) == Qt::Dialog) {
        window = window->parentWidget()->window();
    }
    return window;
}

void snack(QWidget *context, SnackKind kind, const QString &message, int displayMs = Snackbar::kDisplayMs) {
    QWidget *host = hostOf(context);
    if (!host) return;
    if (Snackbar *old = Snackbar::showingOn(host)) {
        old->hide();
        old->deleteLater();
        // deleteLater() leaves the old bar among the children until the event loop runs. Clearing
        // its name keeps showingOn from finding it instead of the new one.
        old->setObjectName(QString());
    }
    auto *bar = new Snackbar(kind, message, host, displayMs);
    bar->show();
    bar->raise();
}

}  // namespace

Snackbar::Snackbar(SnackKind kind, const QString &message, QWidget *host, int displayMs)
    : QWidget(host), _kind(kind), _background(colourOf(kind)), _text(new QLabel(message)) {
    setObjectName(QStringLiteral("snackbar"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(AppSpace::l, AppSpace::m, AppSpace::l, AppSpace::m);
    layout->setSpacing(AppSpace::m);
    auto *icon = new QLabel;
    icon->setPixmap(style()->standardIcon(iconOf(kind)).pixmap(20, 20));
    layout->addWidget(icon, 0, Qt::AlignTop);
    _text->setWordWrap(true);
    _text->setObjectName(QStringLiteral("snackbarText"));
    QPalette palette = _text->palette();
    palette.setColor(QPalette::WindowText, AppColor::white);
    _text->setPalette(palette);
    AppStyle::setTone(_text, TextTone::onFill);
    layout->addWidget(_text, 1);
    host->installEventFilter(this);
    _place();
    // The timer is tied to the bar, so it never fires for one that was replaced and deleted
    // earlier.
    QTimer::singleShot(displayMs, this, [this] {
        hide();
        deleteLater();
    });
}

QString Snackbar::message() const { return _text->text(); }

Snackbar *Snackbar::showingOn(const QWidget *context) {
    QWidget *host = hostOf(context);
    if (!host) return nullptr;
    // Searches direct children only, so a bar on a window nested further down is not mistaken for
    // this host's.
    return host->findChild<Snackbar *>(QStringLiteral("snackbar"), Qt::FindDirectChildrenOnly);
}

void Snackbar::_place() {
    QWidget *host = parentWidget();
    // Leaves 16 pixels at each side, up to 640 wide. A host of 1000 gives a width of 640 at x 180;
    // one of 400 gives 368 at x 16.
    const int width = std::min(host->width() - 32, 640);
    // Wrapped text needs more height as the bar narrows; the size hint serves when the layout
    // reports no height for that width.
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry((host->width() - width) / 2, host->height() - height - 16, width, height);
}

bool Snackbar::eventFilter(QObject *watched, QEvent *event) {
    // Only watches: the event goes on to the host unconsumed.
    if (watched == parentWidget() && event->type() == QEvent::Resize) _place();
    return QWidget::eventFilter(watched, event);
}

void Snackbar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The widget's background is translucent, so the host shows through outside the rounded
    // corners.
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, _background);
}

// These shortcuts use the default display time; showSnack lets the caller choose it.
void showError(QWidget *context, const QString &message) { snack(context, SnackKind::error, message); }
void showSuccess(QWidget *context, const QString &message) {
    snack(context, SnackKind::success, message);
}
void showInfo(QWidget *context, const QString &message) { snack(context, SnackKind::info, message); }
void showSnack(QWidget *context, SnackKind kind, const QString &message, int displayMs) {
    snack(context, kind, message, displayMs);
}

}  // namespace kelu
