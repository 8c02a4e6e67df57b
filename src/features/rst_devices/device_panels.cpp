/*
 * Builds both panels from plain child widgets in one centred column, top to bottom in the order
 * they are added. An absent hint or button is not created at all, and its getter then returns
 * null. Each panel opens its column with centredColumn and closes it with a stretch of its own. A
 * long press is measured by an event filter on the indicator, which starts and stops a single-shot
 * timer.
 */
#include "features/rst_devices/device_panels.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_tokens.h"
#include "rst_kit/rst_label_ink.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kelu {

namespace {

// The button has no parent yet; the layout it is added to gives it one. The action is copied into
// the click handler, so the entry may go away afterwards, and an empty action leaves a button that
// does nothing.
QPushButton *panelButton(const DeviceButton &entry, bool primary) {
    auto *button = new QPushButton(entry.text);
    button->setMinimumHeight(44);
    button->setProperty("primary", primary);
    QObject::connect(button, &QPushButton::clicked, button, [action = entry.action] {
        if (action) action();
    });
    return button;
}

}  // namespace

// The stretch of 100 against 1 on each side gives the column nearly all of a narrow panel, while
// the cap sends the rest of a wide one to the sides: with 1020 px between the margins and a width
// of 420, 300 px stay free left and right. The caller must add a last stretch after its widgets,
// or they sink to the bottom instead of standing in the middle.
QVBoxLayout *centredColumn(QWidget *panel, int width) {
    auto *outer = new QHBoxLayout(panel);
    outer->setContentsMargins(AppSpace::xxl, AppSpace::xxl, AppSpace::xxl, AppSpace::xxl);
    auto *column = new QWidget;
    column->setMaximumWidth(width);
    outer->addStretch(1);
    outer->addWidget(column, 100);
    outer->addStretch(1);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpace::ml);
    layout->addStretch(1);
    return layout;
}

DeviceWaitingPanel::DeviceWaitingPanel(const QString &title, const QString &hint, std::function<void()> longPress,
                                       std::optional<DeviceButton> first, std::optional<DeviceButton> second,
                                       QWidget *parent)
    : QWidget(parent), _longPress(std::move(longPress)) {
    setObjectName(QStringLiteral("deviceWaiting"));
    QVBoxLayout *layout = centredColumn(this, 420);
    _indicator = new QProgressBar;
    // An empty range makes Qt draw a busy bar instead of a percentage.
    _indicator->setRange(0, 0);
    _indicator->setTextVisible(false);
    _indicator->setFixedHeight(8);
    _indicator->installEventFilter(this);
    layout->addWidget(_indicator);
    _title = new QLabel(title);
    _title->setObjectName(QStringLiteral("deviceWaitingTitle"));
    _title->setAlignment(Qt::AlignCenter);
    _title->setWordWrap(true);
    setRstType(_title, TextSize::headline, TextWeight::bold);
    layout->addWidget(_title);
    if (!hint.isEmpty()) {
        _hint = new QLabel(hint);
        _hint->setAlignment(Qt::AlignCenter);
        _hint->setWordWrap(true);
        layout->addWidget(_hint);
    }
    if (first) {
        _first = panelButton(*first, true);
        layout->addWidget(_first);
    }
    if (second) {
        _second = panelButton(*second, false);
        layout->addWidget(_second);
    }
    layout->addStretch(1);
    _press = new QTimer(this);
    _press->setSingleShot(true);
    _press->setInterval(kLongPressMs);
    connect(_press, &QTimer::timeout, this, [this] {
        if (_longPress) _longPress();
    });
}

// A mouse press starts the 600 ms count, and letting go or leaving the bar ends it: a press of 400
// ms does nothing, one held for 600 ms acts before the release. Without a long-press action the
// timer is never started.
bool DeviceWaitingPanel::eventFilter(QObject *watched, QEvent *event) {
    if (watched == _indicator && _longPress) {
        if (event->type() == QEvent::MouseButtonPress) _press->start();
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::Leave) _press->stop();
    }
    return QWidget::eventFilter(watched, event);
}

DeviceTerminalPanel::DeviceTerminalPanel(RstIcon icon, const QString &message, std::optional<DeviceButton> button,
                                         QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("deviceTerminal"));
    QVBoxLayout *layout = centredColumn(this, 420);
    auto *mark = new QLabel;
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(rstIconPixmap(icon, AppColors::paletteOf(this).textMuted, 56));
    layout->addWidget(mark);
    _message = new QLabel(message);
    _message->setObjectName(QStringLiteral("deviceTerminalMessage"));
    _message->setAlignment(Qt::AlignCenter);
    _message->setWordWrap(true);
    setRstType(_message, TextSize::title, TextWeight::bold);
    layout->addWidget(_message);
    if (button) {
        _button = panelButton(*button, true);
        layout->addWidget(_button);
    }
    layout->addStretch(1);
}

}  // namespace kelu
