/*
 * Fills the dependencies of the table service for two kinds of device, the hub and a LAN terminal,
 * and builds its page from them. Both start from one shared set, to which the hub adds the cloud's
 * open state, the shift opening and the ways to other screens, and the terminal its own user and
 * sign-out. The callbacks can run long after the build, so they hold shared pointers, guarded
 * pointers or plain pointers into the services instead of references to this call's locals. The
 * shift state and the launchers are children of the services and go with them.
 */
#include "shell/rst_table_service.h"

#include "features/rst_floor/rst_floor_pages.h"
#include "features/rst_floor/rst_screen_stack.h"
#include "shell/restaurant/restaurant_host.h"
#include "shell/restaurant/restaurant_shift_flow.h"
#include "shell/restaurant/rst_incoming_layer.h"
#include "shell/restaurant/rst_named_pages.h"
#include "shell/route_table.h"
#include "shell/rst_shift_follow.h"

#include "core/i18n/app_language.h"
#include "core/l10n/lan_strings.h"
#include "core/l10n/text_table.h"
#include "core/models/cashier.h"
#include "core/models/store_config.h"
#include "data/db/app_database.h"
#include "core/i18n/locale_controller.h"
#include "core/services/storage_service.h"
#include "data/network/api_client.h"
#include "presentation/gates/restaurant_gate.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/session_controller.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/lan/lan_hub_client.h"
#include "restaurant/lan/lan_hub_runtime.h"
#include "rst_kit/rst_run.h"

#include <QApplication>

namespace kelu {

namespace {

// The shift state the strip follows, fed by the services' shift watch.
Observable<RstShiftState> &shiftStateOf(RestaurantServices &services) {
    // The state is a named direct child of the services, so a second floor finds the first one's
    // state and the watch is followed once for each services object.
    const QString name = QStringLiteral("rstShiftState");
    if (auto *found = services.findChild<Observable<RstShiftState> *>(name, Qt::FindDirectChildrenOnly)) return *found;
    auto *state = new Observable<RstShiftState>(RstShiftState{}, &services);
    state->setObjectName(name);
    followRstShift(services.shiftWatch(), state, [state](const RstShiftReading &reading) {
        RstShiftState next;
        // Turns the reading's number back into a status: an open shift arrives here as 2 and
        // leaves as open, 1 becomes none, and 0 or anything else becomes unknown.
        next.status = reading.status == 2 ? RstShiftStatus::open : reading.status == 1 ? RstShiftStatus::none
                                                                                      : RstShiftStatus::unknown;
        next.shift = reading.shift;
        state->setValue(std::move(next));
    });
    return *state;
}

// The shared pointers are taken by value because a coroutine keeps its parameters across the wait,
// so storage and client live until the reply is there. An unset or empty base address gives no
// value without sending a request; otherwise the reply is passed on as it came, with its status
// unjudged.
QCoro::Task<std::optional<ApiResponse>> fetchOpenState(std::shared_ptr<StorageService> storage,
                                                       std::shared_ptr<ApiClient> api) {
    const std::optional<QString> base = storage->baseUrl();
    if (!base || base->isEmpty()) co_return std::nullopt;
    ApiCallOptions options;
    options.withDevice = true;
    options.withCashier = true;
    const QString path = QStringLiteral("/hub/open-state");
    QCoro::Task<ApiResponse> asking = api->get(*base, path, options);
    ApiResponse reply = co_await std::move(asking);
    co_return reply;
}

// Narrows the pull to a task without a value: whoever waits on it learns that the pull has ended,
// but not its outcome.
QCoro::Task<void> refreshConfigOf(RestaurantServices *services) {
    QCoro::Task<SyncJobOutcome> pulling = services->refreshConfig();
    co_await std::move(pulling);
}

// What the hub and a LAN terminal fill alike: the device's restaurant parts, the acting staff
// member, the configuration pull, the store's currency and company, and the language switch.
RstFloorDeps floorDepsOf(RestaurantServices &services) {
    const AppServices &app = services.app();
    RstFloorDeps deps;
    deps.gateway = &services.gateway();
    deps.config = &services.configRepository();
    deps.shiftState = &shiftStateOf(services);
    RstShiftWatch *watch = &services.shiftWatch();
    deps.refreshShift = [watch] { refreshRstShift(*watch); };
    deps.remote = services.isRemote();
    // On a remote device neither getter is called and neither member is assigned, so code that
    // reads them must look at `remote` first.
    if (!deps.remote) {
        deps.engine = &services.engine();
        deps.hubRuntime = &services.hubRuntime();
    }
    deps.outbox = &services.outboxSender();
    deps.printQueue = &services.printQueue();
    deps.db = app.database.get();
    deps.tickets = services.ticketSource();
    deps.page = rstNamedPages(services);
    RestaurantServices *rst = &services;
    deps.actor = [rst] { return rst->currentActor(); };
    deps.refreshConfig = [rst] { return refreshConfigOf(rst); };
    std::shared_ptr<StorageService> storage = app.storage;
    // Read from storage at each call, so a newly cached configuration counts without building the
    // floor again; with none cached the text is empty.
    deps.currency = [storage] {
        const std::optional<StoreConfig> config = storage->cachedStoreConfig();
        return config ? QString::fromStdString(config->currencySymbol) : QString();
    };
    deps.storeChanged = &services.storeChanged();
    deps.company = [storage] {
        const std::optional<AppSession> stored = storage->appSession();
        return stored && stored->settings.companyName ? QString::fromStdString(*stored->settings.companyName) : QString();
    };
    std::shared_ptr<LocaleController> locale = app.localeController;
    auto *languageOwner = new TaskLauncher(&services, QStringLiteral("language"));
    QPointer<TaskLauncher> launcher = languageOwner;
    deps.setLanguage = [locale, launcher](const QString &code) {
        // The launcher belongs to the services, so the guarded pointer turns null with them and a
        // late choice of language does nothing. The same holds without a locale controller.
        if (locale && launcher) launcher->start(locale->setLanguage(AppLanguage::fromCode(code)), [] {});
    };
    return deps;
}

// The terminal's sign-out: the hub ends the staff member's sign-in. The device signs them out even
// when the hub does not confirm (the client forgets the user either way); the failure is told.
QCoro::Task<void> lockStaffMember(LanHubClient *client) {
    QCoro::Task<nlohmann::ordered_json> locking = client->send(QStringLiteral("LOCK_USER"), nlohmann::ordered_json::object());
    co_await std::move(locking);
}

}  // namespace

QWidget *restaurantTableService(RestaurantHost &host, RouteContext &context, std::function<void()> logout) {
    RestaurantServices &services = host.hub();
    const AppServices &app = context.services;
    const SessionState &state = context.session.state();

    RstFloorDeps deps = floorDepsOf(services);
    std::shared_ptr<StorageService> storage = app.storage;
    std::shared_ptr<ApiClient> api = app.apiClient;
    deps.fetchOpenState = [storage, api] { return fetchOpenState(storage, api); };
    deps.user = [storage] {
        const std::optional<Cashier> cashier = storage->cashier();
        return cashier ? QString::fromStdString(cashier->name) : QString();
    };
    deps.onLogout = std::move(logout);
    // Copied out of the context, because the callbacks below keep them beyond this call.
    auto go = context.go;
    auto push = context.push;
    // Judged once, when the page is built. A home session gets neither of the two ways out, and a
    // missing session is passed to the gate as null.
    const bool home = RestaurantGate::isHome(state.session ? &*state.session : nullptr);
    if (!home) {
        deps.onHub = [go] { go(std::string(Routes::hub)); };
        deps.onRetail = [go] { go(std::string(Routes::pos)); };
    }
    if (push) deps.onSettings = [push] { push(std::string(Routes::posSettings)); };
    RestaurantServices *rst = &services;
    deps.openShift = [rst](QWidget *context) { return openRstShiftFlow(context, *rst); };
    return withIncomingAlert(services, features::rst_floor::tableService(std::move(deps)));
}

QWidget *terminalTableService(RestaurantServices &terminal) {
    RstFloorDeps deps = floorDepsOf(terminal);
    LanHubClient *client = terminal.hubClient();
    deps.user = [client] {
        const nlohmann::ordered_json &user = client->currentUser();
        // The end iterator stands both for a user that is no object and for an object without a
        // name. In either case, and for a name that is no string, the text is empty: {"name": 7}
        // gives an empty text, {"name": "Bar"} gives Bar.
        const auto name = user.is_object() ? user.find("name") : user.end();
        return name != user.end() && name->is_string() ? QString::fromStdString(name->get<std::string>()) : QString();
    };
    // One launcher for the terminal's services, whichever floor (a new one at every unlock) asks.
    const QString name = QStringLiteral("rstLockStaff");
    auto *owner = terminal.findChild<TaskLauncher *>(name, Qt::FindDirectChildrenOnly);
    if (!owner) {
        owner = new TaskLauncher(&terminal, QStringLiteral("lock staff"));
        // The lookup above finds the launcher by this name at the next unlock; without it every
        // new floor would add another one to the terminal.
        owner->setObjectName(name);
    }
    QPointer<TaskLauncher> launcher = owner;
    deps.onLogout = [client, launcher] {
        // Null once the terminal's services have deleted the launcher; the sign-out is then
        // dropped before the client is used.
        if (!launcher) return;
        // A confirmed sign-out needs nothing more here. Whatever kind of error comes back, it ends
        // in the same message over the active window.
        launcher->start(lockStaffMember(client), [] {}, [](std::exception_ptr) {
            showRstMessage(QApplication::activeWindow(), LanStrings::of(TextTable::current())[QStringLiteral("sign_out_unconfirmed")], true);
        });
    };
    return features::rst_floor::tableService(std::move(deps));
}

}  // namespace kelu
