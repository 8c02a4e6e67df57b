/*
 * Builds, starts and stops the object graph a restaurant till or LAN terminal runs on. build()
 * wires the parts without starting them; buildRemote() takes the same graph and points its gateway
 * at a hub client, whose presence tells the later methods that they serve a terminal. start()
 * recovers the engine, attaches its callbacks, loads the caches and sets the background work
 * going; stop() ends this for good. The member coroutines keep a copy of the shared _alive flag
 * and test it after a wait before touching the object again. Pricing, staff and fees come from
 * process-wide caches that refreshCaches() swaps.
 */
#include "shell/restaurant/restaurant_services.h"

#include "core/logging/app_logger.h"
#include "core/models/cashier.h"
#include "core/services/secure_store.h"
#include "core/services/storage_service.h"
#include "core/session/app_session.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/tables/restaurant/restaurant_settings_tables.h"
#include "data/db/tables/restaurant/staff_device_tables.h"
#include "data/db/tables/sync_meta.h"
#include "data/repositories/print_template_repository.h"
#include "core/models/store_config.h"
#include "data/services/settings_service.h"
#include "data/services/shift_service.h"
#include "data/services/sync_controller.h"
#include "data/services/sync_scheduler.h"
#include "restaurant/data/rst_config_repository.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/domain/rst_permission.h"
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_pin_verifier.h"
#include "restaurant/hub/rst_queries.h"
#include "restaurant/lan/catalog_sync_bridge.h"
#include "restaurant/lan/lan_cloud_devices.h"
#include "restaurant/lan/lan_device_link.h"
#include "restaurant/lan/lan_hub_client.h"
#include "restaurant/lan/lan_hub_runtime.h"
#include "restaurant/lan/lan_mdns_discovery.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/local_rst_gateway.h"
#include "restaurant/print/kitchen_ticket_template.h"
#include "restaurant/hub/rst_print_outcome.h"
#include "restaurant/print/rst_print_queue.h"
#include "restaurant/hub/rst_service_rows.h"
#include "restaurant/shift/rst_shift_watch.h"
#include "restaurant/sync/rst_config_sync.h"
#include "restaurant/sync/rst_outbox_sender.h"
#include "restaurant/sync/rst_qr_puller.h"
#include "restaurant/sync/rst_snapshots.h"

#include <QHostInfo>

#include <atomic>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// Each value is an immutable snapshot behind a shared pointer. A refresh replaces the pointer and
// never edits the value, so a reader that copied the pointer keeps a consistent map or settings
// object. The defaults make the pointers non-null before the first refresh.
struct Caches {
    std::shared_ptr<const PosSettings> pos = std::make_shared<const PosSettings>();
    std::shared_ptr<const std::map<std::int64_t, RstStaffMember>> staff =
        std::make_shared<const std::map<std::int64_t, RstStaffMember>>();
    std::shared_ptr<const RstFees> fees = std::make_shared<const RstFees>();
};

// One set for the whole process, shared by every RestaurantServices object: services built after a
// sign-out start with the values the earlier ones loaded.
Caches &caches() {
    static Caches held;
    return held;
}

// Returns a reference, either into `object` or to a shared null value, so the result must not
// outlive `object`. A missing key and a value that is no object both give null, which lets callers
// chain the typed readers without checks.
const Json &field(const Json &object, const char *key) {
    static const Json none;
    if (!object.is_object()) return none;
    const auto it = object.find(key);
    return it == object.end() ? none : *it;
}

// Runs a task to its end without waiting for it; its failure is logged.
void detach(QCoro::Task<void> task, const char *what) {
    // The wrapper has no captures and takes the task and label as parameters, because parameters
    // live in the coroutine's own frame while the closure is gone after this statement. The label
    // is kept as a bare pointer, so pass a string literal.
    QCoro::Task<void> guarded = [](QCoro::Task<void> running, const char *label) -> QCoro::Task<void> {
        try {
            co_await std::move(running);
        } catch (const std::exception &e) {
            AppLogger::instance().warn(LogCategory::orders, std::string(label) + " failed: " + e.what());
        } catch (...) {
            AppLogger::instance().warn(LogCategory::orders, std::string(label) + " failed");
        }
    }(std::move(task), what);
    Q_UNUSED(guarded);
}

// Drops the outcome so that the task fits detach(), which takes only void tasks; an exception
// still reaches its log.
QCoro::Task<void> awaitOutcome(QCoro::Task<SyncJobOutcome> task) { co_await std::move(task); }

// A failed print comes back as a result, not as an exception, so detach() would not notice it; it
// is logged here instead.
QCoro::Task<void> awaitPrint(QCoro::Task<PrintResult> task) {
    const PrintResult result = co_await std::move(task);
    if (!result.ok())
        AppLogger::instance().warn(LogCategory::printing, "qr slip not printed: " + std::string(printCodeName(result.code)));
}

std::optional<std::string> deviceUuidOf(const StorageService &storage) {
    const std::optional<QString> uuid = storage.prefString(QStringLiteral("device_uuid"));
    return uuid ? std::optional<std::string>(uuid->toStdString()) : std::nullopt;
}

}  // namespace

RestaurantServices::RestaurantServices(const AppServices &app, Options options)
    : _app(app), _options(std::move(options)) {}

// _approving refers to the hub client or the local gateway, whichever _gateway points at, and so
// goes first. The device link goes before the hub client and before _mdns, which its browse
// function uses and which stands until this body has ended. Call stop() beforehand: that is what
// clears _alive for coroutines still waiting.
RestaurantServices::~RestaurantServices() {
    // The hub's parts use one another: the users go before what they use.
    _approving.reset();
    _catalogBridge.reset();
    _deviceLink.reset();
    _hubClient.reset();
    _qrPuller.reset();
    _hubRuntime.reset();
    _printQueue.reset();
    _localGateway.reset();
}

QDateTime RestaurantServices::systemNow() { return QDateTime::currentDateTime(); }

// The clock can be replaced through the options; the freshness test of the configuration job reads
// it from here.
QDateTime RestaurantServices::now() const { return _options.now ? _options.now() : systemNow(); }

// Later parts take references or raw pointers to earlier ones, so the order of construction
// matters. Nothing runs yet: jobs, printing hooks and the LAN server wait for start().
std::unique_ptr<RestaurantServices> RestaurantServices::build(const AppServices &app, Options options) {
    std::unique_ptr<RestaurantServices> self(new RestaurantServices(app, std::move(options)));
    RestaurantServices &s = *self;
    AppDatabase &db = *app.database;
    StorageService &storage = *app.storage;
    ApiClient &api = *app.apiClient;

    s._config = std::make_unique<RstConfigRepository>(db);
    s._snapshots = std::make_unique<RstSnapshots>(db);
    s._engine = std::make_unique<RstEngine>(db, *s._config);
    // Reads the caches at each call instead of copying the rates, so that a refreshed tax rate or
    // rounding rule reaches the engine without building it again.
    s._engine->pricing = [] {
        const Caches &held = caches();
        RstPricing pricing;
        pricing.pricesIncludeTax = held.pos->pricesIncludeTax;
        pricing.cashRounding = held.pos->cashRounding;
        pricing.taxRate = J::number(Json(held.pos->defaultTaxRate), 0.0);
        pricing.serviceTaxRate = held.fees->serviceTaxRate;
        pricing.deliveryTaxRate = held.fees->deliveryTaxRate;
        pricing.minorUnits = held.fees->minorUnits;
        return pricing;
    };
    s._queries = std::make_unique<RstQueries>(db);
    s._pins = std::make_unique<RstPinVerifier>(db);

    s._configSync = std::make_unique<RstConfigSync>(api, storage, *s._config);
    RstEngine *engine = s._engine.get();
    // Reservations that come with a configuration pull go through the engine, and the pull gets
    // the engine's task back to wait on.
    s._configSync->onReservations = [engine](Json reservations) {
        return engine->applyCloudReservations(std::move(reservations));
    };
    SecureStore &secrets = *app.secrets;
    // The captured references are to the program's own database and secret store, not to parts of
    // this object.
    s._configSync->onDevices = [&db, &secrets](Json devices) -> QCoro::Task<void> {
        co_await storeCloudDevices(db, secrets, std::move(devices));
    };

    RstConfigSync *configSync = s._configSync.get();
    ShiftService *shifts = app.shiftService.get();
    SyncScheduler *scheduler = app.syncScheduler.get();
    // The arguments go by position, so their order must follow the struct's fields. What the
    // runtime needs from the configuration sync, the shifts and the scheduler is passed as
    // functions over raw pointers, which keeps it apart from those classes.
    LanHubRuntimeServices lan{storage, *app.secrets, api, db, *s._engine, *s._queries, *s._pins,
                              [configSync]() { return awaitOutcome(configSync->syncAll()); },
                              [shifts]() -> QCoro::Task<std::optional<QString>> {
                                  // Three answers are kept apart: "open", "none" when the service
                                  // reports no shift, and nullopt when the state is unknown
                                  // because there is no shift service or the read failed.
                                  if (!shifts) co_return std::nullopt;
                                  try {
                                      const std::optional<ShiftWithSummary> open = co_await shifts->current();
                                      co_return open ? QStringLiteral("open") : QStringLiteral("none");
                                  } catch (...) {
                                      co_return std::nullopt;
                                  }
                              },
                              [scheduler] {
                                  if (scheduler) scheduler->kick();
                              },
                              RstHubEngineReads{[engine](QDateTime day) { return engine->reservationsOn(day); },
                                                [engine] { return engine->openDeliveries(); },
                                                [engine] { return engine->pendingQrRequests(); }},
                              &AppLogger::instance()};
    const LanHubRuntimeOptions lanOptions = s._options.lan ? *s._options.lan : LanHubRuntimeOptions{};
    s._hubRuntime = std::make_unique<LanHubRuntime>(std::move(lan), lanOptions);

    s._qrPuller = std::make_unique<RstQrPuller>(api, db, storage, *s._engine, *s._config);

    const AppServices *bundle = &s._app;
    // The gateway gets a function instead of an actor, since the cashier at the till can change
    // while these services live.
    s._localGateway = std::make_unique<LocalRstGateway>(*s._pins, *s._engine, *s._queries,
                                                        [bundle] { return actorOf(*bundle); });
    s._gateway = s._localGateway.get();
    s._approving = std::make_unique<ApprovingGateway>(*s._gateway);

    s._outbox = std::make_unique<RstOutboxSender>(api, db, *app.saleRepo, *s._snapshots, storage);
    RestaurantServices *services = &s;
    // shiftWatch() is called when a bill is posted, not here, so the watch is still built on first
    // use. The refresh is detached and cannot hold up or fail the outbox.
    s._outbox->onBillPosted = [services] { detach(services->shiftWatch().refresh(), "shift refresh"); };

    s._receipts = std::make_unique<RstReceiptPrinting>(RstReceiptPrintingServices{
        storage, api, db, *s._queries, *s._config, *app.printTemplateRepo, *app.saleRepo, *app.printService,
        RstPrinters{*app.networkPrinter, *app.bluetoothPrinter, *app.usbPrinter},
        [](std::optional<std::int64_t> userId) { return staffName(userId); }});

    s._ticketTemplate = std::make_unique<KitchenTicketTemplate>(*app.printTemplateRepo);
    RstPrintQueue::TicketSource tickets = s.ticketSource();
    const RstPrinters printers{*app.networkPrinter, *app.bluetoothPrinter, *app.usbPrinter};
    // Tickets leave through the static transport of RstReceiptPrinting; only its PrintResult is
    // turned into the RstSendOutcome the queue works with.
    RstPrintTransport transport = [printers](RstPrinterTarget target, EscPosBytes bytes) -> QCoro::Task<RstSendOutcome> {
        const PrintResult result = co_await RstReceiptPrinting::transport(printers, std::move(target), std::move(bytes));
        co_return RstSendOutcome::of(result);
    };
    s._printQueue = std::make_unique<RstPrintQueue>(*s._config, db, std::move(tickets), s._ticketTemplate->function(),
                                                    std::move(transport));
    return self;
}

std::unique_ptr<RestaurantServices> RestaurantServices::buildRemote(const AppServices &app, Options options) {
    // The local graph is built in full even for a terminal, then the gateway and the approving
    // wrapper are replaced. The local parts stay idle, because start() returns after the link for
    // a terminal.
    std::unique_ptr<RestaurantServices> self = build(app, std::move(options));
    RestaurantServices &s = *self;
    const QString deviceUuid = app.storage->prefString(QStringLiteral("device_uuid")).value_or(QString());
    s._hubClient = std::make_unique<LanHubClient>(QHostInfo::localHostName(), deviceUuid);
    // _hubClient is set before anything can ask for the shift watch or the actor, as both choose
    // between hub and till by it.
    s._gateway = s._hubClient.get();
    s._approving = std::make_unique<ApprovingGateway>(*s._gateway);
    s._mdns = std::make_unique<LanMdnsDiscovery>();
    LanMdnsDiscovery *mdns = s._mdns.get();
    // Holds a raw pointer to _mdns, so the discovery object must outlive the device link that
    // keeps this function.
    LanHubBrowse browse = [mdns](std::optional<QString> pos, QString tenantTag) {
        return mdns->discover(std::move(pos), std::move(tenantTag));
    };
    const LanDeviceLinkOptions linkOptions = s._options.link ? *s._options.link : LanDeviceLinkOptions{};
    s._deviceLink = std::make_unique<LanDeviceLink>(*s._hubClient, *app.database, std::move(browse), *app.storage,
                                                    *app.secrets, linkOptions);
    return self;
}

// The returned function captures the database pointer and not this object, so the print queue and
// the hub page can both keep it. Each call reads the ticket from the database again.
RstPrintQueue::TicketSource RestaurantServices::ticketSource() const {
    AppDatabase *db = _app.database.get();
    return [db](QString ticketUuid) -> QCoro::Task<Json> {
        auto read = [ticketUuid](DbConnection &c) { return RstServiceRows::ticketJson(c, ticketUuid); };
        co_return co_await db->run(read);
    };
}

QCoro::Task<void> RestaurantServices::start() {
    // _started is set before the first wait, so a second call during startup returns at once,
    // without waiting for the first to finish. A stopped object never starts again; the host
    // builds a new one.
    if (_started || _stopped) co_return;
    _started = true;
    if (_hubClient) {
        // A terminal runs only its link: no engine, jobs, print queue, QR polling or LAN server.
        _deviceLink->start();
        co_return;
    }
    // The local copy keeps the flag readable after a wait even if the object is gone by then;
    // stop() sets it to false.
    const std::shared_ptr<bool> alive = _alive;
    co_await _engine->recoverOnStartup();
    if (!*alive) co_return;

    RstReceiptPrinting *receipts = _receipts.get();
    RstPrintQueue *queue = _printQueue.get();
    RstOutboxSender *outbox = _outbox.get();
    // These hooks are attached after recovery and capture the parts themselves, not this object;
    // stop() clears them again.
    _engine->onPrintJobsQueued = [queue] { queue->kick(); };
    _engine->prelimBillPrinter = [receipts](QString billUuid) { return receipts->printPrelimBill(std::move(billUuid)); };
    _engine->receiptPrinter = [receipts](QString billUuid, std::optional<QString> paymentUuid, RstActor actor) {
        return receipts->printReceipt(std::move(billUuid), std::move(paymentUuid), std::move(actor));
    };
    // The slip is printed detached, so a slow or failing printer does not hold up the event. The
    // connection is kept for stop() to cut.
    _sessionOpened = connect(_engine.get(), &RstEngine::events, this, [receipts](const RstEmittedEvent &event) {
        if (event.eventType == QLatin1String("SESSION_OPENED"))
            detach(awaitPrint(receipts->printSessionQr(event.payload)), "qr slip");
    });
    // Each commit triggers a push at once, without waiting for the outbox's scheduled job.
    _engine->onCommitted = [outbox] { detach(awaitOutcome(outbox->flush()), "outbox push"); };
    // Jobs queued before the hook above was set announced themselves to nobody, so the queue is
    // kicked once by hand.
    _printQueue->kick();

    // Pricing reads the caches, so they are filled before the LAN runtime starts; otherwise the
    // first bills could be priced with the empty defaults.
    co_await refreshCaches(*_app.database);
    if (!*alive) co_return;

    if (_catalogBridge) _catalogBridge->dispose();
    co_await refreshStoreConfig();
    if (!*alive) co_return;

    AppDatabase *db = _app.database.get();
    LanHubRuntime *runtime = _hubRuntime.get();
    RestaurantServices *self = this;
    _catalogBridge = std::make_unique<CatalogSyncBridge>(*_app.syncController, [self, db, runtime, alive] {
        // The inner coroutine gets its values as parameters, because the closure may be gone when
        // it resumes. refreshCaches() is static and needs no check; the two later steps touch this
        // object's parts and test the flag first. The hub's step comes last so that it finds the
        // new values.
        detach(
            [](RestaurantServices *services, AppDatabase *database, LanHubRuntime *hub,
               std::shared_ptr<bool> live) -> QCoro::Task<void> {
                co_await refreshCaches(*database);
                if (*live) co_await services->refreshStoreConfig();
                if (*live) co_await hub->afterConfigSync();
            }(self, db, runtime, alive),
            "catalog bridge");
    });

    // The catalog bridge is already in place here, so it cannot miss this sync.
    detach(_app.syncController->ensureSynced(), "catalog sync");
    _app.syncScheduler->start();
    // Registered before the kick below, so that the first round already includes these jobs.
    registerJobs();
    _app.syncScheduler->kick();
    detach(_hubRuntime->start(), "lan hub start");
    _qrPuller->start();
    _startFinished = true;
    emit hubStarted();
}

// Fetches the store configuration and signals a change only when the cached copy differs
// afterwards. A failed fetch is logged and does not stop start(), so a till without a connection
// still opens.
QCoro::Task<void> RestaurantServices::refreshStoreConfig() {
    const std::shared_ptr<bool> alive = _alive;
    // This copy keeps the storage alive over the wait, whatever becomes of the object.
    std::shared_ptr<StorageService> storage = _app.storage;
    const std::optional<StoreConfig> before = storage->cachedStoreConfig();
    SettingsService settings(_app.v2Api, storage, SettingsService::metaReaderOf(_app.v2Sync), {}, {});
    try {
        co_await settings.fetchStoreConfig();
    } catch (const std::exception &error) {
        // No catalog download yet and nothing cached: the screens show amounts without a symbol.
        AppLogger::instance().info(LogCategory::app, std::string("no store configuration yet: ") + error.what());
    }
    if (!*alive) co_return;
    const std::optional<StoreConfig> after = storage->cachedStoreConfig();
    // Nothing before and a configuration after differ in has_value(), so the signal goes out;
    // nothing on both sides counts as the same; two configurations are compared by their JSON.
    const bool same = before.has_value() == after.has_value() && (!before || before->toJson() == after->toJson());
    if (!same) emit _storeChanged->changed();
}

void RestaurantServices::registerJobs() {
    SyncScheduler &scheduler = *_app.syncScheduler;
    scheduler.registerJob(_app.syncController->catalogJob());
    const std::shared_ptr<bool> alive = _alive;
    RestaurantServices *self = this;
    scheduler.registerJob(SyncJob{QString::fromLatin1(RstConfigSync::kSyncJobName),
                                  [self, alive]() -> QCoro::Task<SyncJobOutcome> {
                                      // The flag is tested before `self` is touched, since the
                                      // scheduler belongs to the program and may still hold a run
                                      // of this job after stop().
                                      if (!*alive) co_return SyncJobOutcome::ok;
                                      co_return co_await self->runConfigJob();
                                  }});
    scheduler.registerJob(_outbox->syncJob());
    scheduler.registerJob(_hubRuntime->syncJob());
}

// Safe to repeat: the second call returns at once. The flag falls first, so that a coroutine
// resuming later leaves the parts alone.
void RestaurantServices::stop() {
    if (_stopped) return;
    _stopped = true;
    *_alive = false;
    if (_deviceLink) _deviceLink->stop();
    // A terminal started only its link, so there is nothing else to take down.
    if (_hubClient) return;
    if (_started) {
        SyncScheduler &scheduler = *_app.syncScheduler;
        // These are the names of the four jobs from registerJobs(). A job added there needs its
        // name here too, or the program's scheduler goes on calling into stopped services.
        for (const char *job : {kCatalogJob, RstConfigSync::kSyncJobName, RstOutboxSender::kSyncJobName,
                                LanHubRuntime::kSyncJobName})
            scheduler.removeJob(QString::fromLatin1(job));
    }
    disconnect(_sessionOpened);
    // A configuration pull under way would go on writing to the program's stores after they close.
    _configSync->stop();
    // Engine work may still finish after the stop; without the hooks it no longer prints or
    // pushes.
    _engine->onCommitted = nullptr;
    _engine->onPrintJobsQueued = nullptr;
    _engine->prelimBillPrinter = nullptr;
    _engine->receiptPrinter = nullptr;
    if (_catalogBridge) _catalogBridge->dispose();
    _qrPuller->stop();
    _hubRuntime->stop();
}

QCoro::Task<SyncJobOutcome> RestaurantServices::runConfigJob() {
    // With configFresh at 60, a pull 45 seconds ago makes the job report ok without asking the
    // cloud; from 60 seconds on it pulls again.
    if (_configSyncedAt && _configSyncedAt->secsTo(now()) < _options.configFresh.count()) co_return SyncJobOutcome::ok;
    const std::shared_ptr<bool> alive = _alive;
    const SyncJobOutcome outcome = co_await _configSync->syncAll();
    if (!*alive) co_return outcome;
    // The caches are read again whatever the outcome. The time is stamped only after an ok, so a
    // failed pull is not taken for a fresh one and the next run tries again.
    co_await refreshCaches(*_app.database);
    if (outcome == SyncJobOutcome::ok && *alive) {
        _configSyncedAt = now();
        co_await _hubRuntime->afterConfigSync();
    }
    co_return outcome;
}

// Pulls at once, without the freshness test. The stamp it leaves after an ok lets the scheduled
// job skip its next pull while that is still fresh. A terminal has no configuration of its own to
// pull and reports ok.
QCoro::Task<SyncJobOutcome> RestaurantServices::refreshConfig() {
    if (_hubClient) co_return SyncJobOutcome::ok;
    const std::shared_ptr<bool> alive = _alive;
    const SyncJobOutcome outcome = co_await _configSync->syncAll();
    if (!*alive) co_return outcome;
    if (outcome == SyncJobOutcome::ok) {
        _configSyncedAt = now();
        co_await _hubRuntime->afterConfigSync();
    }
    co_return outcome;
}

// Reads all three values in one database call and swaps them afterwards with no wait in between,
// so no coroutine on this thread sees new staff beside old fees.
QCoro::Task<void> RestaurantServices::refreshCaches(AppDatabase &db) {
    struct Read {
        PosSettings pos;
        std::map<std::int64_t, RstStaffMember> staff;
        RstFees fees;
    };
    auto read = [](DbConnection &c) {
        Read out;
        const std::optional<QString> pos = db::syncMetaValue(c, QStringLiteral("v2_pos_settings"));
        // Owns the bytes that the string_view below points at, so it must live until decode() has
        // returned.
        const std::string posText = pos ? pos->toStdString() : std::string();
        out.pos = PosSettings::decode(pos ? std::optional<std::string_view>(posText) : std::nullopt);
        // Keyed by user id; emplace() keeps the first row should an id come twice.
        for (RstStaffMember &row : RstStaffTable::instance().select(c)) out.staff.emplace(row.userId, std::move(row));
        const auto &settings = RstSettingsTable::instance();
        if (const auto fees = settings.selectOne(c, settings.key.eq(QStringLiteral("fees")))) {
            // Parsing without exceptions: broken text gives a value that is no object, field()
            // then returns null for each key, and minor units fall back to 2. Without a "fees" row
            // the defaults of RstFees stay.
            const Json value = Json::parse(fees->valueJson.toStdString(), nullptr, false);
            out.fees.serviceTaxRate = J::doubleOrNull(field(value, "service_tax_rate"));
            out.fees.deliveryTaxRate = J::doubleOrNull(field(value, "delivery_tax_rate"));
            out.fees.minorUnits = int(J::integer(field(value, "minor_units"), 2));
        }
        return out;
    };
    Read fresh = co_await db.run(read);
    Caches &held = caches();
    held.pos = std::make_shared<const PosSettings>(std::move(fresh.pos));
    held.staff = std::make_shared<const std::map<std::int64_t, RstStaffMember>>(std::move(fresh.staff));
    held.fees = std::make_shared<const RstFees>(fresh.fees);
}

// The references from these three hold only until the next refreshCaches() swaps the snapshot. Use
// them at once and do not carry them over a co_await.
const PosSettings &RestaurantServices::posCache() { return *caches().pos; }
const std::map<std::int64_t, RstStaffMember> &RestaurantServices::staffCache() { return *caches().staff; }
const RstFees &RestaurantServices::feesCache() { return *caches().fees; }

std::optional<QString> RestaurantServices::staffName(std::optional<std::int64_t> userId) {
    if (!userId) return std::nullopt;
    // Copies the pointer, so the map and the iterator stay valid even if the cache is swapped
    // meanwhile.
    const auto staff = caches().staff;
    const auto it = staff->find(*userId);
    if (it == staff->end()) return std::nullopt;
    const QString name = it->second.name.trimmed();
    // A name of blanks only, such as "  ", is trimmed to nothing and treated like an unknown user.
    if (name.isEmpty()) return std::nullopt;
    return name;
}

// Tries the synced staff row first, since it carries the person's own permissions and role.
// Without a row for the cashier, role and keys are derived from the admin flag and the cashier's
// flags.
RstActor RestaurantServices::actorOf(const AppServices &app) {
    const StorageService &storage = *app.storage;
    const std::optional<Cashier> cashier = storage.cashier();
    const std::optional<std::string> device = deviceUuidOf(storage);
    if (cashier) {
        const auto staff = caches().staff;
        const auto it = staff->find(cashier->id);
        if (it != staff->end()) {
            const RstStaffMember &row = it->second;
            return RstActor::fromStaff(device, row.name.toStdString(), row.permissionsJson.toStdString(),
                                       row.posRole.toStdString(), cashier->id, "pos");
        }
    }
    const std::optional<AppSession> session = storage.appSession();
    // A stored session decides alone whether this is an admin; the cashier's own flag counts only
    // when there is no session.
    const bool admin = session ? session->user.isAdmin : (cashier && cashier->isAdmin);
    RstActor actor;
    actor.role = admin ? "MANAGER" : "CASHIER";
    actor.deviceUuid = device;
    actor.deviceRole = "pos";
    if (cashier) {
        actor.userId = cashier->id;
        actor.name = cashier->name;
        // An admin may discount up to 100, whatever limit the cashier record holds; others keep
        // the limit of their record.
        actor.discountLimit = admin ? std::optional<double>(100) : cashier->discountLimit;
    } else if (admin) {
        actor.discountLimit = 100;
    }
    // Nobody signed in at the till and no admin session: nobody may act.
    if (!cashier && !admin) return actor;
    RstPermission::Flags flags;
    flags.canCancel = cashier && cashier->canCancel;
    flags.canEditPrice = cashier && cashier->canEditPrice;
    flags.canSellCredit = cashier && cashier->canSellCredit;
    flags.isAdmin = admin;
    // The keys come from role and flags together, so a cashier with canCancel set can get more
    // than the bare role gives.
    actor.keys = RstPermission::defaultsFor(actor.role, flags);
    return actor;
}

RstActor RestaurantServices::currentActor() const {
    // On a till the actor comes from local storage and the staff cache; on a terminal from the
    // user the hub client holds.
    if (!_hubClient) return actorOf(_app);
    RstActor actor;
    actor.role = "WAITER";
    actor.deviceUuid = deviceUuidOf(*_app.storage);
    actor.deviceRole = "pos";
    const Json &user = _hubClient->currentUser();
    // With no user at the terminal, the actor is a waiter with an empty key set.
    if (!user.is_object()) return actor;
    actor.userId = J::intOrNull(field(user, "user_id"));
    actor.name = J::string(field(user, "name"));
    actor.role = J::stringOrNull(field(user, "role")).value_or("WAITER");
    const Json &keys = field(user, "keys");
    // Keys that are not strings are stored as their JSON text, so the number 12 becomes "12".
    if (keys.is_array())
        for (const Json &key : keys) actor.keys.insert(key.is_string() ? key.get<std::string>() : key.dump());
    actor.discountLimit = J::doubleOrNull(field(user, "discount_limit"));
    return actor;
}

// Built on first use and then kept. The kind is fixed at that moment: a terminal asks the hub for
// "shift_state", a till asks its own shift service.
RstShiftWatch &RestaurantServices::shiftWatch() {
    if (_shiftWatch) return *_shiftWatch;
    if (_hubClient) {
        LanHubClient *client = _hubClient.get();
        _shiftWatch = RstShiftWatch::remote([client]() { return client->query(QStringLiteral("shift_state")); });
    } else {
        ShiftService *shifts = _app.shiftService.get();
        _shiftWatch = RstShiftWatch::local([shifts]() { return shifts->current(); });
    }
    return *_shiftWatch;
}

}  // namespace kelu
