// HubDevicesPage: the hub till's list of the restaurant's LAN devices. Each row shows the
// device's name (its uuid when it has none), its role and whether it is connected, offline (since
// when) or disabled; a manager revokes one after a confirmation. "Add device" asks the role (and,
// for a kitchen display, the station), opens the hub's pairing window and shows its 6-digit code
// with the till's LAN addresses (IPv6 ones bracketed, "[addr]:port", so they can be typed); the
// window closes with that dialog. While the screen is shown it answers the hub's pairing requests:
// each opens an approval dialog, answered at most once (the hub refuses by itself after 120 s).
// It warns when the LAN server does not run and when the firewall rule is missing. The screen is a
// bare Page: "loading" until the list is first read, the words of a read that failed with a retry,
// and a line when no device is paired; the list is read again after each commit that touched the
// devices, the latest read's answer shown.
#pragma once

#include "core/l10n/lan_strings.h"
#include "data/db/tables/restaurant/staff_device_tables.h"
#include "restaurant/lan/lan_pairing.h"

#include <QCoro/QCoroTask>
#include "presentation/kit/page.h"

#include <QHostAddress>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace kelu {

class AppDatabase;
class LanFirewallRule;
class LanHubRuntime;
class RstConfigRepository;
class RstLoadFailure;

// "192.168.1.10:47600", or "[fd00::1]:47600" for an IPv6 address.
QString lanAddressText(const QHostAddress &address, int port);
// Every address of every interface, IPv4 and IPv6, without loopback and link-local ones.
std::vector<QHostAddress> lanAddresses();
// The pairing code as six digits, leading zeros kept.
QString pairingCodeText(const QString &code);

struct HubDevicesServices {
    LanHubRuntime *runtime = nullptr;
    RstConfigRepository *config = nullptr;
    AppDatabase *database = nullptr;
    // This till's own device uuid, left out of the list.
    QString ownDeviceUuid;
    // Whether the acting staff member may "manage_devices".
    std::function<bool()> mayManage;
    // The firewall rule; none: no check.
    std::shared_ptr<LanFirewallRule> firewall;
};

class HubDevicesPage : public Page, public LanPairingPrompt {
    Q_OBJECT
public:
    static constexpr int kRedrawMs = 5000;

    explicit HubDevicesPage(HubDevicesServices services, QWidget *parent = nullptr);
    ~HubDevicesPage() override;

    // The rows on show, in order.
    const std::vector<RstDevice> &devices() const { return _devices; }
    // The state text of a device now.
    QString stateOf(const RstDevice &device) const;
    QPushButton *addButton() const { return _add; }
    QWidget *hubOffBanner() const { return _hubOff; }
    QWidget *firewallBanner() const { return _firewallBanner; }
    std::vector<QWidget *> rows() const { return _rows; }
    // The failed read's view (RstLoadFailure) with its words and its retry.
    QWidget *failureView() const;

    void addDevice();
    void revoke(const QString &deviceUuid);
    void ask(const LanPairRequest &request, std::function<void(bool approved)> answer) override;
    void redraw();

signals:
    void listed();
    // The code dialog is shown with this code.
    void codeShown(const QString &code);

private:
    // One read of the list; `first` shows "loading" until its answer.
    void _read(bool first);
    QCoro::Task<void> _addDevice();
    QWidget *_row(const RstDevice &device, bool manage);

    HubDevicesServices _services;
    const LanStrings &_strings;
    std::vector<RstDevice> _devices;
    bool _firewallMissing = false;
    QWidget *_hubOff = nullptr;
    QWidget *_firewallBanner = nullptr;
    QVBoxLayout *_list = nullptr;
    std::vector<QWidget *> _rows;
    bool _rowsManage = false;
    bool _rowsStale = true;
    QPushButton *_add = nullptr;
    RstLoadFailure *_failure = nullptr;
    QTimer *_timer = nullptr;
};

// The screen as a page of its own ("hubDevicesPage"), under the bar with its title and the back
// arrow, for the restaurant's screen stack.
QWidget *hubDevicesPage(HubDevicesServices services);

}  // namespace kelu
