// DeviceShell: the root screen of a restaurant LAN device (a second till, a waiter station, a
// kitchen display or a queue display). It follows its link's phases (deviceShellScreen): waiting
// while the hub is sought or the menu copied, the code entry while a pairing code is needed (or
// the hub's address is typed by hand), the terminal messages when the device was disabled or
// needs an update, and once the link has been online the work screen of the device's role, which
// stays while the link looks for the hub again, with the offline banner above it. The reset
// forgets the hub and hands over to the host (back to sign-in); from the panels it is confirmed
// first, from the long press on the waiting indicator and from the disabled message it is not.
#pragma once

#include "features/rst_devices/device_shell_page.h"

#include "core/l10n/lan_strings.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QStackedLayout;

namespace kelu {

class LanDeviceLink;
class LanHubClient;
class TaskLauncher;

struct DeviceShellServices {
    LanDeviceLink *link = nullptr;
    LanHubClient *client = nullptr;
    // Starts the device's restaurant services (on a LAN device: the link's connect loop).
    std::function<QCoro::Task<void>()> start;
    // The host's reset, after the link forgot the hub (clears the enrolment, back to sign-in).
    std::function<QCoro::Task<void>()> reset;
    // The preference "rst.device_role"; none: "pos".
    std::optional<QString> storedRole;
    // The work screens by kind; a kind without a maker shows nothing.
    std::function<QWidget *(DeviceWork work)> workScreen;
};

class DeviceShell : public QWidget {
    Q_OBJECT
public:
    explicit DeviceShell(DeviceShellServices services, QWidget *parent = nullptr);

    DeviceShellPage screen() const { return _screen; }
    const QString &role() const { return _role; }
    bool linked() const { return _linked; }
    bool manual() const { return _manual; }
    QWidget *current() const;
    QWidget *workScreen() const { return _work; }
    QWidget *offlineBanner() const { return _banner; }

    void setManual(bool manual);
    // Asks first; only a yes while the shell is shown resets.
    void confirmReset();
    void reset();

signals:
    // The screen shown changed (after a phase event or a change of the panels).
    void screenChanged(kelu::DeviceShellPage screen);

private:
    QCoro::Task<void> _onPhase(LanLinkPhase phase);
    void _rebuild();
    QWidget *_panelFor(DeviceShellPage screen);
    void _showWork(bool offline);

    DeviceShellServices _services;
    const LanStrings &_strings;
    QString _role;
    bool _linked = false;
    bool _manual = false;
    DeviceShellPage _screen = DeviceShellPage::searching;
    bool _shownOnce = false;
    QStackedLayout *_stack = nullptr;
    QWidget *_panel = nullptr;
    QWidget *_workFrame = nullptr;
    QWidget *_banner = nullptr;
    QWidget *_work = nullptr;
    QString _workRole;
    TaskLauncher *_tasks = nullptr;
};

}  // namespace kelu
