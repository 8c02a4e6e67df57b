// RestaurantHubPage: the page the restaurant gate opens on the hub till until the floor screen
// is there. It says so and shows what runs: the shift strip (a tap opens the shift, or asks to
// open one), the LAN port the hub serves on, the devices paired with it and connected now, the
// outbox rows waiting for the cloud or refused by it (with the outbox sheet), and the kitchen
// tickets whose printing failed (with their sheet). While it is shown, a command the screens'
// gateway sends that a manager may approve asks for the manager's PIN over it. It loads the
// status when shown and again on every refresh (F5, or a change the shell reports).
#pragma once

#include "features/rst_hub/hub_devices_screen.h"
#include "presentation/kit/page.h"
#include "restaurant/print/rst_print_queue.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace kelu {

class AppDatabase;
class ApprovingGateway;
class RstConfigRepository;
class RstOutboxSender;
class RstShiftStrip;
class RstShiftWatch;
class TaskLauncher;
class RstBarAction;

struct RestaurantHubStatus {
    std::optional<int> lanPort;  // none while the LAN server does not listen
    std::int64_t pairedDevices = 0;
    int connectedDevices = 0;
    std::int64_t outboxPending = 0;
    std::int64_t outboxErrors = 0;
};

struct RestaurantHubPageServices {
    std::function<QCoro::Task<RestaurantHubStatus>()> status;
    // The hub's shift watch and the flow a tap on the strip runs over the page.
    RstShiftWatch *shiftWatch = nullptr;
    std::function<QCoro::Task<void>(QWidget *context)> openShift;
    // The screens' gateway: the page installs the manager's approval on it.
    ApprovingGateway *gateway = nullptr;
    // The sheets' collaborators.
    RstPrintQueue *printQueue = nullptr;
    RstConfigRepository *config = nullptr;
    RstPrintQueue::TicketSource tickets;
    RstOutboxSender *outbox = nullptr;
    AppDatabase *database = nullptr;
    // The devices screen's collaborators, read when it opens; none: no devices action.
    std::function<HubDevicesServices()> devices;
};

class RestaurantHubPage : public Page {
    Q_OBJECT
public:
    using StatusSource = std::function<QCoro::Task<RestaurantHubStatus>()>;

    RestaurantHubPage(RestaurantHubPageServices services, std::optional<AppSession> session, QWidget *parent = nullptr);
    ~RestaurantHubPage() override;

    const std::optional<RestaurantHubStatus> &shown() const { return _shown; }
    QLabel *portValue() const { return _port; }
    RstShiftStrip *shiftStrip() const { return _strip; }
    RstBarAction *printFailuresAction() const { return _printFailures; }
    RstBarAction *outboxAction() const { return _outboxAction; }
    RstBarAction *devicesAction() const { return _devicesAction; }
    // The failed kitchen tickets shown on the action's badge.
    int failedTickets() const { return _failed; }

    // Open the sheets over the page.
    void openPrintFailures();
    void openOutbox();
    void openDevices();

private:
    void show(const RestaurantHubStatus &status);

    RestaurantHubPageServices _services;
    std::optional<RestaurantHubStatus> _shown;
    std::unique_ptr<QueryWatch<std::vector<RstPrintJob>>> _failedWatch;
    TaskLauncher *_tasks = nullptr;
    RstShiftStrip *_strip = nullptr;
    RstBarAction *_printFailures = nullptr;
    RstBarAction *_outboxAction = nullptr;
    RstBarAction *_devicesAction = nullptr;
    int _failed = 0;
    QLabel *_port;
    QLabel *_paired;
    QLabel *_connected;
    QLabel *_pending;
    QLabel *_errors;
};

}  // namespace kelu
