#include "shell/restaurant/restaurant_host.h"

#include "core/l10n/home_texts.h"
#include "core/services/storage_service.h"
#include "data/services/auth_service.h"
#include "data/services/lan_enrollment.h"
#include "presentation/navigation/device_mode.h"
#include "presentation/navigation/session_controller.h"
#include "restaurant/data/rst_config_repository.h"
#include "restaurant/lan/lan_cloud_enrollment.h"
#include "restaurant/lan/lan_hub_runtime.h"
#include "restaurant/sync/rst_config_sync.h"

#include <QPointer>

namespace kelu {

RestaurantHost::RestaurantHost(const AppServices &app, SessionController &session, DeviceMode &deviceMode,
                               RestaurantServicesOptions options, QObject *parent)
    : QObject(parent), _app(app), _session(session), _deviceMode(deviceMode), _options(std::move(options)) {
    connect(&_session, &SessionController::changed, this, [this] {
        if (!_session.state().session) stopHub();
    });
}

RestaurantHost::~RestaurantHost() {
    stopAll();
    // Work that was still running in the stopped services (a push, a print, a search for the hub)
    // may resume later: they are kept until the process ends, never destroyed under it.
    static auto *kept = new std::vector<std::unique_ptr<RestaurantServices>>();
    for (auto &retired : _retired) kept->push_back(std::move(retired));
    _retired.clear();
}

RestaurantServices &RestaurantHost::hub() {
    if (!_hub) {
        _hub = RestaurantServices::build(_app, _options);
        ++_built;
    }
    return *_hub;
}

RestaurantServices &RestaurantHost::terminal() {
    if (!_terminal) {
        _terminal = RestaurantServices::buildRemote(_app, _options);
        ++_built;
    }
    return *_terminal;
}

void RestaurantHost::retire(std::unique_ptr<RestaurantServices> services) {
    if (!services) return;
    services->stop();
    _retired.push_back(std::move(services));
}

void RestaurantHost::stopHub() { retire(std::move(_hub)); }

void RestaurantHost::stopAll() {
    stopHub();
    retire(std::move(_terminal));
}

QCoro::Task<RestaurantOpening> RestaurantHost::open() {
    // The host may go while an opening waits (a sign-out, the program closing): what comes after
    // a wait then touches none of it, and the opening ends as one nobody shows.
    const QPointer<RestaurantHost> self(this);
    const auto gone = [] {
        RestaurantOpening closed;
        closed.kind = RestaurantOpening::Kind::error;
        return closed;
    };
    RestaurantOpening opening;
    StorageService &storage = *_app.storage;
    if (LanEnrollment::isEnrolled(storage)) {
        co_await terminal().start();
        if (!self) co_return gone();
        opening.kind = RestaurantOpening::Kind::terminal;
        co_return opening;
    }
    co_await _app.authService->openPos();
    if (!self) co_return gone();
    RestaurantServices &services = hub();
    RstConfigSync &sync = services.configSync();
    co_await sync.syncAll();
    if (!self) co_return gone();
    if (sync.lastMessage()) {
        const std::vector<RstArea> areas = co_await services.configRepository().areas();
        if (!self) co_return gone();
        if (areas.empty()) {
            opening.kind = RestaurantOpening::Kind::error;
            opening.error = sync.lastStatus() == 403 ? HomeTexts::restaurantNoPermission() : *sync.lastMessage();
            co_return opening;
        }
    }
    if (storage.deviceRole() != QLatin1String("pos")) {
        // A throw-away terminal graph only for its device link, where the enrolment is kept.
        std::unique_ptr<RestaurantServices> throwAway = RestaurantServices::buildRemote(_app, _options);
        ++_built;
        AuthService *auth = _app.authService.get();
        LanEnrollmentServices enrolling{storage, *_app.apiClient, [auth] { return auth->logout(); }};
        LanDeviceLink &link = *throwAway->deviceLink();
        std::optional<QString> role;
        try {
            QCoro::Task<std::optional<QString>> enrolment = LanEnrollment::enroll(enrolling, link);
            role = co_await std::move(enrolment);
        } catch (...) {
            // Work may still run in it: kept to the process's end, as the host keeps its retired.
            if (!self) (void)throwAway.release();
            else retire(std::move(throwAway));
            throw;
        }
        if (!self) {
            (void)throwAway.release();
            co_return gone();
        }
        retire(std::move(throwAway));
        if (role && *role != QLatin1String("pos")) {
            _deviceMode.set(true);
            opening.kind = RestaurantOpening::Kind::deviceMode;
            co_return opening;
        }
    }
    co_await services.start();
    if (!self) co_return gone();
    opening.kind = RestaurantOpening::Kind::hub;
    co_return opening;
}

}  // namespace kelu
