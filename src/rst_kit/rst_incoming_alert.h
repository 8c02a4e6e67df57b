// RstIncomingAlert: makes sure staff notice what guests send from their phones (QR orders, waiter
// calls, bill requests, QR payments) wherever they are in the restaurant screens. It wraps the
// restaurant's main screen, listens to the gateway's changes, plays the alert sound at once and up
// to five more times 10 s apart, and keeps a banner across the top of the window (above every
// screen) until someone opens the QR inbox or closes it, or no request is pending any more.
// The banner always shows the latest alert's kind and table; "×n" counts the alerts since it
// was last dismissed. Sound failures are ignored.
#pragma once

#include "restaurant/rst_gateway.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;

namespace kelu {

class RstConfigRepository;
class ScanSoundService;
class TaskLauncher;

enum class RstAlertKind { order, call, bill, payment };

class RstIncomingBanner;

struct RstIncomingAlertOptions {
    std::chrono::milliseconds repeatEvery{10000};
    // Plays the sound once; none: the program's "sounds/qr_alert.wav".
    std::function<void()> play;
};

class RstIncomingAlert : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRepeats = 5;

    using Options = RstIncomingAlertOptions;

    // `canView`: whether the banner may offer to open the inbox (none: always). `openInbox` opens it.
    RstIncomingAlert(RstGateway &gateway, RstConfigRepository &config, QWidget *child, std::function<void()> openInbox,
                     std::function<bool()> canView = {}, Options options = {}, QWidget *parent = nullptr);
    ~RstIncomingAlert() override;

    QWidget *child() const { return _child; }
    bool bannerShown() const { return _banner != nullptr; }
    RstIncomingBanner *banner() const { return _banner; }
    RstAlertKind kind() const { return _kind; }
    const QString &tableLabel() const { return _tableLabel; }
    int alertCount() const { return _alertCount; }
    int repeatCount() const { return _repeatCount; }
    bool repeating() const;

    void dismiss();
    void open();

private:
    QCoro::Task<void> _onChange(RstChange change);
    QCoro::Task<void> _show(RstAlertKind kind, std::optional<std::int64_t> tableId);
    QCoro::Task<void> _checkPending();
    void _play();
    void _placeBanner();
    bool eventFilter(QObject *watched, QEvent *event) override;

    RstGateway &_gateway;
    RstConfigRepository &_config;
    QWidget *_child;
    std::function<void()> _openInbox;
    std::function<bool()> _canView;
    Options _options;
    QMetaObject::Connection _subscription;
    QPointer<RstIncomingBanner> _banner;
    QTimer *_repeat = nullptr;
    std::unique_ptr<ScanSoundService> _player;
    TaskLauncher *_tasks = nullptr;
    RstAlertKind _kind = RstAlertKind::order;
    QString _tableLabel;
    int _alertCount = 0;
    int _repeatCount = 0;
};

// The banner: a raised amber card with the kind's icon and title, the table and count line, the
// view button (when viewing is allowed) and the close button.
class RstIncomingBanner : public QWidget {
    Q_OBJECT
public:
    RstIncomingBanner(QWidget *parent, std::function<void()> onView, std::function<void()> onClose);
    void show(RstAlertKind kind, const QString &tableLabel, int count, bool canView);

    QLabel *titleLabel() const { return _title; }
    QLabel *detailLabel() const { return _detail; }
    QLabel *iconLabel() const { return _icon; }
    QPushButton *viewButton() const { return _view; }
    QPushButton *closeButton() const { return _close; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *_icon = nullptr;
    QLabel *_title = nullptr;
    QLabel *_detail = nullptr;
    QPushButton *_view = nullptr;
    QPushButton *_close = nullptr;
};

}  // namespace kelu
