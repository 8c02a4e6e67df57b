// RestaurantServices: the restaurant side of the program, composed over the app's service
// bundle. One object owns every restaurant service of the device, wires them to each other and
// starts them. On the hub till (`build`) that is the command engine with its read models, the
// configuration pull, the outbox push, the kitchen print queue, the LAN hub and the QR order
// polling; on an enrolled LAN terminal (`buildRemote`) the same parts are built but only the
// link to the hub runs, and the gateway goes to the hub.
//
// start() runs once per object: a second call, also one made while the first still runs, does
// nothing. On the hub it repairs what a stop midway left (recoverOnStartup), installs the print
// hooks, the QR slip on every opened session and the outbox push after every committed command,
// reloads the caches, bridges the catalog sync, starts the sync scheduler with the jobs
// "catalog", "rst_config", "rst_outbox" and "rst_lan_hub", and starts the LAN hub and the QR
// polling. stop() ends all of that for a sign-out: the jobs leave the scheduler, the LAN server
// closes and the polling stops; the object is not started again.
//
// The three caches (the POS settings, the staff by user id and the service fees) belong to the
// process: the engine reads them whenever it prices a bill; refreshCaches replaces each whole.
#pragma once

#include "core/utils/observable.h"
#include "data/services/sync_job.h"
#include "domain/pos/pos_settings.h"
#include "restaurant/domain/rst_actor.h"
#include "restaurant/print/rst_print_queue.h"
#include "restaurant/print/rst_receipt_printing.h"
#include "shell/app_services.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace kelu {

class ApprovingGateway;
class CatalogSyncBridge;
class KitchenTicketTemplate;
class LanDeviceLink;
class LanHubClient;
class LanHubRuntime;
class LanMdnsDiscovery;
class LocalRstGateway;
class RstConfigRepository;
class RstConfigSync;
class RstEngine;
class RstGateway;
class RstOutboxSender;
class RstPinVerifier;
class RstPrintQueue;
class RstQrPuller;
class RstQueries;
class RstShiftWatch;
class RstSnapshots;
struct RstStaffMember;
struct LanHubRuntimeOptions;
struct LanDeviceLinkOptions;

struct RstFees {
    std::optional<double> serviceTaxRate;
    std::optional<double> deliveryTaxRate;
    int minorUnits = 2;
};

struct RestaurantServicesOptions {
    // The LAN hub's ports and parts; none: the program's (47600 on, 47610, DNS-SD).
    std::shared_ptr<LanHubRuntimeOptions> lan;
    // A LAN terminal's search for its hub; none: the program's (every interface's broadcast).
    std::shared_ptr<LanDeviceLinkOptions> link;
    // A configuration pull younger than this is not repeated by the "rst_config" job.
    std::chrono::seconds configFresh{300};
    // The current time; none: the system clock.
    std::function<QDateTime()> now;
};

class RestaurantServices : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    using Options = RestaurantServicesOptions;

    static constexpr char kCatalogJob[] = "catalog";

    ~RestaurantServices() override;

    // The hub's object graph; starts nothing.
    static std::unique_ptr<RestaurantServices> build(const AppServices &app, Options options = {});
    // A LAN terminal's: the hub's parts, a hub client and a device link; starts nothing.
    static std::unique_ptr<RestaurantServices> buildRemote(const AppServices &app, Options options = {});

    QCoro::Task<void> start();
    bool started() const { return _started; }
    // The hub's start ran to its end: hooks, caches, jobs, and the LAN server asked to start.
    bool startFinished() const { return _startFinished; }
    // Ends what start began (a sign-out); later starts do nothing.
    void stop();
    bool stopped() const { return _stopped; }
    // Pulls the configuration now (ok at once on a LAN terminal).
    QCoro::Task<SyncJobOutcome> refreshConfig();
    // The sync job "rst_config": a pull unless the last good one is still fresh, then the caches.
    QCoro::Task<SyncJobOutcome> runConfigJob();
    const std::optional<QDateTime> &configSyncedAt() const { return _configSyncedAt; }

    // The cached store configuration (the currency every restaurant screen shows) made again
    // from the company and POS settings the last catalog download stored, so a first session has
    // it before its first screen; storeChanged tells a change. Nothing changes without them.
    QCoro::Task<void> refreshStoreConfig();
    const ObservableSignals &storeChanged() const { return *_storeChanged; }

    // Reloads the three caches from the database.
    static QCoro::Task<void> refreshCaches(AppDatabase &db);
    static const PosSettings &posCache();
    static const std::map<std::int64_t, RstStaffMember> &staffCache();
    static const RstFees &feesCache();
    // The trimmed name of the staff row of the user; none for none, no row or an empty name.
    static std::optional<QString> staffName(std::optional<std::int64_t> userId);

    // The acting staff member on the hub: the signed-in cashier (by the staff row when there is
    // one). Without a cashier and without an admin session: no keys at all.
    static RstActor actorOf(const AppServices &app);
    // On the hub actorOf; on a LAN terminal the user of the last PIN sign-in (a WAITER without keys
    // before one).
    RstActor currentActor() const;
    // Created on first read.
    RstShiftWatch &shiftWatch();

    const AppServices &app() const { return _app; }
    bool isRemote() const { return _hubClient != nullptr; }
    RstConfigRepository &configRepository() const { return *_config; }
    RstConfigSync &configSync() const { return *_configSync; }
    RstEngine &engine() const { return *_engine; }
    RstQueries &queries() const { return *_queries; }
    // The screens' gateway: the device's own (the local one on the hub, the hub client on a
    // terminal) under the manager's approval.
    ApprovingGateway &gateway() const { return *_approving; }
    // The kitchen tickets as the print queue and its failures sheet read them.
    RstPrintQueue::TicketSource ticketSource() const;
    RstOutboxSender &outboxSender() const { return *_outbox; }
    RstPrintQueue &printQueue() const { return *_printQueue; }
    LanHubRuntime &hubRuntime() const { return *_hubRuntime; }
    RstQrPuller &qrPuller() const { return *_qrPuller; }
    RstReceiptPrinting &receiptPrinting() const { return *_receipts; }
    LanHubClient *hubClient() const { return _hubClient.get(); }
    LanDeviceLink *deviceLink() const { return _deviceLink.get(); }

signals:
    // The hub's start ran to its end (the LAN server may still be binding).
    void hubStarted();

private:
    RestaurantServices(const AppServices &app, Options options);
    static QDateTime systemNow();
    void registerJobs();
    QDateTime now() const;

    AppServices _app;
    Options _options;
    bool _started = false;
    bool _stopped = false;
    bool _startFinished = false;
    std::optional<QDateTime> _configSyncedAt;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

    std::unique_ptr<RstConfigRepository> _config;
    std::unique_ptr<RstSnapshots> _snapshots;
    std::unique_ptr<RstEngine> _engine;
    std::unique_ptr<RstQueries> _queries;
    std::unique_ptr<RstPinVerifier> _pins;
    std::unique_ptr<RstConfigSync> _configSync;
    std::unique_ptr<LanHubRuntime> _hubRuntime;
    std::unique_ptr<RstQrPuller> _qrPuller;
    std::unique_ptr<LocalRstGateway> _localGateway;
    std::unique_ptr<RstOutboxSender> _outbox;
    std::unique_ptr<RstReceiptPrinting> _receipts;
    std::unique_ptr<KitchenTicketTemplate> _ticketTemplate;
    std::unique_ptr<RstPrintQueue> _printQueue;
    std::unique_ptr<LanHubClient> _hubClient;
    std::unique_ptr<LanMdnsDiscovery> _mdns;
    std::unique_ptr<LanDeviceLink> _deviceLink;
    std::unique_ptr<RstShiftWatch> _shiftWatch;
    std::unique_ptr<CatalogSyncBridge> _catalogBridge;
    // The device's own gateway: the local one on the hub, the hub client on a terminal.
    RstGateway *_gateway = nullptr;
    std::unique_ptr<ApprovingGateway> _approving;
    QMetaObject::Connection _sessionOpened;
    ObservableSignals *_storeChanged = new ObservableSignals(this);
};

}  // namespace kelu
