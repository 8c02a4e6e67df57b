// The device shell's two plain panels: the waiting panel (a title, an optional hint, a busy
// indicator whose long press may run an action, and up to two buttons) and the terminal message
// (an icon, the message and an optional button).
#pragma once

#include "rst_kit/rst_icons.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace kelu {

struct DeviceButton {
    QString text;
    std::function<void()> action;
};

class DeviceWaitingPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 600;

    DeviceWaitingPanel(const QString &title, const QString &hint, std::function<void()> longPress,
                       std::optional<DeviceButton> first, std::optional<DeviceButton> second, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return _title; }
    QLabel *hintLabel() const { return _hint; }  // null without a hint
    QProgressBar *indicator() const { return _indicator; }
    QPushButton *firstButton() const { return _first; }
    QPushButton *secondButton() const { return _second; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *_title = nullptr;
    QLabel *_hint = nullptr;
    QProgressBar *_indicator = nullptr;
    QPushButton *_first = nullptr;
    QPushButton *_second = nullptr;
    QTimer *_press = nullptr;
    std::function<void()> _longPress;
};

class DeviceTerminalPanel : public QWidget {
    Q_OBJECT
public:
    DeviceTerminalPanel(RstIcon icon, const QString &message, std::optional<DeviceButton> button,
                        QWidget *parent = nullptr);

    QLabel *messageLabel() const { return _message; }
    QPushButton *button() const { return _button; }  // null without one

private:
    QLabel *_message = nullptr;
    QPushButton *_button = nullptr;
};

// A column at most `width` wide, centred in `panel`; the caller fills the returned layout.
QVBoxLayout *centredColumn(QWidget *panel, int width);

}  // namespace kelu
