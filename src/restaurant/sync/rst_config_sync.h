// RstConfigSync: brings the restaurant's configuration down from the cloud onto the hub
// ("/hub/bootstrap": floor, stations and routing, settings, fees, menu options, unavailable
// products, staff), reshaped into the configuration store's rows and written step by step in a
// fixed order (each step its own unit of work), then the cloud's reservations, handed to the
// engine. One pull at a time: a call during a pull answers ok at once.
//
// `lastMessage` and `lastStatus` keep the outcome of the last pull for the restaurant's start
// gate: a 200 clears the status at once and the message once the whole pull completed; a REST
// failure of the client (no connection, a status of 500 or more) leaves the status and sets the
// message only when there was none.
//
// A pull still under way when the sync is stopped or goes (the program closing, a sign-out: the
// stores and the client it writes to may be gone) ends at its next step, storing nothing more.
#pragma once

#include "data/services/sync_job.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <set>
#include <optional>

namespace kelu {

class ApiClient;
class AppLogger;
class RstConfigRepository;
class StorageService;

class RstConfigSync {
public:
    using Json = nlohmann::ordered_json;

    static constexpr char kSyncJobName[] = "rst_config";

    RstConfigSync(ApiClient &api, StorageService &storage, RstConfigRepository &config, AppLogger *logger = nullptr);
    ~RstConfigSync();
    RstConfigSync(const RstConfigSync &) = delete;
    RstConfigSync &operator=(const RstConfigSync &) = delete;

    // Stores the cloud's reservations (the engine's upsert); without it none are pulled.
    std::function<QCoro::Task<void>(Json reservations)> onReservations;
    // Stores the cloud's records of the LAN devices it enrolled ("devices" of the reply, each
    // with the hex SHA-256 of its LAN secret), so that they can pair with this hub by proof.
    std::function<QCoro::Task<void>(Json devices)> onDevices;

    // ok when it completed or there was nothing to do (no account, a pull running); retry on a
    // temporary failure; blocked on 401 or 403. A reply that cannot be read (an
    // "unavailable_item_ids" that is not a list) fails.
    QCoro::Task<SyncJobOutcome> syncAll();
    SyncJob syncJob();
    // Ends a pull under way at its next step and refuses further ones (they answer ok at once).
    void stop() { *_alive = false; }
    bool isBusy() const { return *_busy; }

    const std::optional<QString> &lastMessage() const { return _lastMessage; }
    const std::optional<int> &lastStatus() const { return _lastStatus; }

    // The reshaping of the reply's "data" into the store's lists (each a pure function).
    static Json areaRows(const Json &data);
    static Json tableRows(const Json &data);
    static Json stationRows(const Json &data);
    static Json productRouting(const Json &data);
    static Json settingRows(const Json &data);
    static Json optionProducts(const Json &data);
    static std::set<QString> unavailableIds(const Json &data);
    static Json staffRows(const Json &data);

private:
    QCoro::Task<SyncJobOutcome> pull(QString base);
    QCoro::Task<void> store(Json data);
    QCoro::Task<void> pullReservations(QString base);

    ApiClient &_api;
    StorageService &_storage;
    RstConfigRepository &_config;
    AppLogger *_logger;
    // Shared with a running pass, which may outlive the object.
    std::shared_ptr<bool> _busy = std::make_shared<bool>(false);
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::optional<QString> _lastMessage;
    std::optional<int> _lastStatus;
};

}  // namespace kelu
