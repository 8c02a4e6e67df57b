/*
 * Turns the link's phases and the manual flag into one page on a stacked layout. Each phase event
 * runs _onPhase, which updates _linked, _manual and _role and then calls _rebuild; setManual goes
 * there directly. _rebuild asks deviceShellScreen for the page and either builds a panel or hands
 * over to _showWork, which keeps the work screen in a lasting frame. Panels are thrown away when
 * the page changes, the frame is not. The panels' buttons come back in through setManual,
 * confirmReset and reset.
 */
#include "features/rst_devices/device_shell.h"

#include "core/theme/app_tokens.h"
#include "features/rst_devices/device_code_entry.h"
#include "features/rst_devices/device_panels.h"

#include "core/l10n/text_table.h"
#include "core/logging/app_logger.h"
#include "core/theme/app_colors.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/task_launcher.h"
#include "restaurant/lan/lan_device_link.h"
#include "restaurant/lan/lan_hub_client.h"
#include "rst_kit/rst_label_ink.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kelu {

namespace {

// The amber bar over the work screen while a device that was online looks for its hub again.
class DeviceOfflineBanner : public QWidget {
public:
    explicit DeviceOfflineBanner(const QString &text, QWidget *parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("deviceOfflineBanner"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(AppSpace::ml, AppSpace::s, AppSpace::ml, AppSpace::s);
        const QColor ink = AppColor::ink;  // on the amber fill
        auto *mark = new QLabel;
        mark->setPixmap(rstIconPixmap(RstIcon::wifiOff, ink, 18));
        row->addWidget(mark);
        _text = new QLabel(text);
        _text->setObjectName(QStringLiteral("deviceOfflineText"));
        _text->setWordWrap(true);
        setRstType(_text, TextSize::body, TextWeight::bold, ink);
        row->addWidget(_text, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), AppColor::amber);
    }

private:
    QLabel *_text = nullptr;
};

}  // namespace

DeviceShell::DeviceShell(DeviceShellServices services, QWidget *parent)
    : QWidget(parent), _services(std::move(services)), _strings(LanStrings::of(TextTable::current())),
      _tasks(new TaskLauncher(this, QStringLiteral("device shell"))) {
    setObjectName(QStringLiteral("deviceShell"));
    // This role holds until the link comes online and its credentials name another.
    _role = _services.storedRole.value_or(QStringLiteral("pos"));
    _stack = new QStackedLayout(this);
    _workFrame = new QWidget;
    auto *frame = new QVBoxLayout(_workFrame);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    _banner = new DeviceOfflineBanner(_strings[QStringLiteral("offline_banner")]);
    _banner->hide();
    frame->addWidget(_banner);
    _stack->addWidget(_workFrame);
    if (LanDeviceLink *link = _services.link) {
        // Connected before the services start below, so that no phase raised by that start is
        // missed.
        connect(link, &LanDeviceLink::phaseChanged, this, [this](LanLinkPhase phase) {
            _tasks->start(_onPhase(phase), [] {}, [](std::exception_ptr) {});
        });
    }
    _rebuild();
    if (_services.start) _tasks->start(_services.start(), [] {});
}

QWidget *DeviceShell::current() const { return _stack->currentWidget(); }

QCoro::Task<void> DeviceShell::_onPhase(LanLinkPhase phase) {
    // The shell may be destroyed while the credentials are read, so this pointer is checked after
    // the await before a member is touched.
    QPointer<DeviceShell> self = this;
    if (phase == LanLinkPhase::online && _services.link) {
        // Set before the await: if the link drops back to searching during the read, the page for
        // that phase is already the offline work screen.
        _linked = true;
        // The hub's address typed by hand has done its work: from here on the phases decide, so
        // a later revocation shows its message rather than the address entry.
        _manual = false;
        try {
            const std::optional<HubCredentials> credentials = co_await _services.link->credentials();
            if (!self) co_return;
            if (credentials) _role = credentials->deviceRole;
        } catch (const std::exception &e) {
            // The secure store failed: the role stays, the screen follows at the next event.
            AppLogger::instance().warn(LogCategory::orders, std::string("device credentials: ") + e.what());
            co_return;
        }
    }
    // _rebuild takes the link's phase as it is now, which may differ from the one this call began
    // with.
    if (self) _rebuild();
}

void DeviceShell::setManual(bool manual) {
    if (_manual == manual) return;
    _manual = manual;
    _rebuild();
}

void DeviceShell::_rebuild() {
    const LanLinkPhase phase = _services.link ? _services.link->phase() : LanLinkPhase::searching;
    const DeviceShellPage next = deviceShellScreen(phase, _linked, _manual);
    // The first call never counts as the same, since _screen starts as searching before anything
    // is shown. Later on, a repeated needsCode keeps the standing code entry instead of replacing
    // it.
    const bool same = _shownOnce && next == _screen;
    _screen = next;
    _shownOnce = true;
    if (next == DeviceShellPage::work || next == DeviceShellPage::workOffline) {
        _showWork(next == DeviceShellPage::workOffline);
    } else if (!same || !_panel) {
        QWidget *panel = _panelFor(next);
        if (_panel) {
            _stack->removeWidget(_panel);
            // Not deleted on the spot, because the call may come from a click on one of this
            // panel's own buttons, as when the manual address button runs setManual.
            _panel->deleteLater();
        }
        _panel = panel;
        _stack->addWidget(_panel);
        _stack->setCurrentWidget(_panel);
    }
    // Sent last, when current() already returns the page being announced.
    emit screenChanged(next);
}

void DeviceShell::_showWork(bool offline) {
    // A work screen belongs to the role it was made for. A change from "pos" to "waiter" makes a
    // new one even though both open the floor, while going offline and back keeps the same widget.
    if (_work && _workRole != _role) {
        _work->deleteLater();
        _work = nullptr;
    }
    // With no maker, or one that returns null, _work stays null and the next call asks again.
    if (!_work && _services.workScreen) {
        _work = _services.workScreen(deviceWorkOf(_role));
        _workRole = _role;
        if (_work) static_cast<QVBoxLayout *>(_workFrame->layout())->addWidget(_work, 1);
    }
    _banner->setVisible(offline);
    if (_panel) {
        _stack->removeWidget(_panel);
        _panel->deleteLater();
        _panel = nullptr;
    }
    _stack->setCurrentWidget(_workFrame);
}

QWidget *DeviceShell::_panelFor(DeviceShellPage screen) {
    QPointer<DeviceShell> self = this;
    const auto confirm = [self] {
        if (self) self->confirmReset();
    };
    const auto resetNow = [self] {
        if (self) self->reset();
    };
    switch (screen) {
    case DeviceShellPage::manualEntry:
        return new DeviceCodeEntry(*_services.link, _strings, true, [self] {
            if (self) self->setManual(false);
        }, {}, {});
    case DeviceShellPage::codeEntry:
        return new DeviceCodeEntry(*_services.link, _strings, false, {}, [self] {
            if (self) self->setManual(true);
        }, confirm);
    case DeviceShellPage::revoked:
        return new DeviceTerminalPanel(RstIcon::block, _strings[QStringLiteral("revoked")],
                                       DeviceButton{_strings[QStringLiteral("reset_device")], resetNow});
    case DeviceShellPage::updateRequired:
        return new DeviceTerminalPanel(RstIcon::cloudSync, _strings[QStringLiteral("update_required")], std::nullopt);
    case DeviceShellPage::syncing:
        return new DeviceWaitingPanel(_strings[QStringLiteral("syncing")], QString(), {}, std::nullopt, std::nullopt);
    // Searching leaves the switch for the panel below. The two work pages are sent to _showWork by
    // _rebuild and do not get here; they are listed so that the switch names each page.
    case DeviceShellPage::searching:
    case DeviceShellPage::work:
    case DeviceShellPage::workOffline:
        break;
    }
    return new DeviceWaitingPanel(_strings[QStringLiteral("searching")], _strings[QStringLiteral("no_hub")], resetNow,
                                  DeviceButton{_strings[QStringLiteral("manual_address")],
                                               [self] {
                                                   if (self) self->setManual(true);
                                               }},
                                  DeviceButton{_strings[QStringLiteral("cancel_pairing")], confirm});
}

void DeviceShell::confirmReset() {
    QPointer<DeviceShell> self = this;
    ConfirmOptions options;
    options.cancelLabel = _strings[QStringLiteral("cancel")];
    options.confirmLabel = _strings[QStringLiteral("cancel_pairing")];
    options.destructive = true;
    _tasks->start(confirmAction(this, _strings[QStringLiteral("cancel_pairing_confirm")],
                                _strings[QStringLiteral("cancel_pairing")], options),
                  [self](bool yes) {
                      // The answer comes later, when the shell may be gone or hidden; a yes then
                      // does nothing.
                      if (yes && self && self->isVisible()) self->reset();
                  });
}

void DeviceShell::reset() {
    LanDeviceLink *link = _services.link;
    std::function<QCoro::Task<void>()> after = _services.reset;
    // The lambda takes its values as parameters, which are copied into the coroutine's frame.
    // Captures would live in the temporary lambda, which is gone at the end of this statement
    // while the coroutine still waits. The link forgets first; if that throws, the host's reset
    // does not run.
    QCoro::Task<void> resetting = [](LanDeviceLink *forgetting, std::function<QCoro::Task<void>()> then) -> QCoro::Task<void> {
        if (forgetting) co_await forgetting->forget();
        if (then) co_await then();
    }(link, std::move(after));
    _tasks->start(std::move(resetting), [] {});
}

}  // namespace kelu
