/*
 * Polls the cloud for QR requests on a single-shot timer and passes them through the engine. A
 * tick runs pullOnce, which checks the preconditions and hands over to poll; poll reads the
 * cursor, asks the cloud, stores the requests, saves the new cursor and then acts on the newly
 * stored ones. The order matters: the cursor moves after storing, and payments and acceptances
 * come last, so their failure does not bring the requests back.
 */
#include "restaurant/sync/rst_qr_puller.h"

#include "core/services/storage_service.h"
#include "data/db/app_database.h"
#include "data/db/tables/sync_meta.h"
#include "data/network/api_client.h"
#include "restaurant/data/rst_config_repository.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/domain/rst_actor.h"
#include "restaurant/hub/rst_engine.h"

#include <algorithm>
#include <exception>
#include <set>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// Clears the busy flag however the poll ends.
struct BusyFlag {
    explicit BusyFlag(bool &flag) : _flag(flag) { _flag = true; }
    ~BusyFlag() { _flag = false; }
    BusyFlag(const BusyFlag &) = delete;
    BusyFlag &operator=(const BusyFlag &) = delete;
    bool &_flag;
};

// The requests as the engine reads them: each item's "product_id" is its "item_id" as text.
Json engineRequests(const Json &requests) {
    Json out = Json::array();
    for (Json request : J::mapList(requests)) {
        Json items = Json::array();
        for (Json item : J::mapList(jsonField(request, "items"))) {
            const Json &id = jsonField(item, "item_id");
            // The number 12 becomes "12", a text id stays as it is, and a missing or null id
            // becomes the text "null".
            item["product_id"] = id.is_string() ? id : Json(id.is_null() ? std::string("null") : id.dump());
            items.push_back(std::move(item));
        }
        request["items"] = std::move(items);
        out.push_back(std::move(request));
    }
    return out;
}

}  // namespace

RstQrPuller::RstQrPuller(ApiClient &api, AppDatabase &db, StorageService &storage, RstEngine &engine,
                         RstConfigRepository &config, QObject *parent)
    : QObject(parent), _api(api), _db(db), _storage(storage), _engine(engine), _config(config) {
    // Single shot, so the wait is counted from the end of a poll and a slow reply cannot make
    // ticks pile up.
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, [this] {
        QCoro::Task<void> running = tick();
        Q_UNUSED(running);
    });
}

RstQrPuller::~RstQrPuller() = default;

void RstQrPuller::start() {
    if (_started) return;
    _started = true;
    _timer.start(0);
}

void RstQrPuller::stop() {
    // The flag is needed besides the timer: a tick suspended in its poll has no timer running and
    // would otherwise plan the next one when it resumes.
    _stopped = true;
    _timer.stop();
}

QCoro::Task<void> RstQrPuller::tick() {
    try {
        co_await pullOnce();
    } catch (...) {
        // A failed poll waits for the next tick.
    }
    if (_stopped) co_return;
    _timer.start(std::chrono::milliseconds(_interval));
    // Sent after the timer is started, so a listener already sees tickPlanned as true and the new
    // plannedWait.
    emit ticked();
}

QCoro::Task<std::int64_t> RstQrPuller::cursor() {
    QCoro::Task<std::int64_t> reading =
        _db.run([](DbConnection &c) { return db::syncMetaInteger(c, QString::fromLatin1(kCursorKey)); });
    co_return co_await reading;
}

QCoro::Task<int> RstQrPuller::pullOnce() {
    if (_busy) co_return 0;
    const std::optional<QString> base = _storage.baseUrl();
    if (!base || base->isEmpty()) co_return 0;
    const QString enabledKey = QStringLiteral("qr_enabled");
    QCoro::Task<std::optional<Json>> reading = _config.setting(enabledKey);
    const std::optional<Json> enabled = co_await reading;
    if (!J::boolean(enabled.value_or(Json()))) co_return 0;
    // Lives in this coroutine's frame, so the flag stays set across the suspensions of poll and is
    // cleared on an exception too.
    const BusyFlag busy(_busy);
    co_return co_await poll(*base);
}

// Takes the address by value: the coroutine keeps its own copy while it is suspended.
QCoro::Task<int> RstQrPuller::poll(QString base) {
    const std::int64_t sent = co_await cursor();
    const QString path = QStringLiteral("/hub/qr/pull?cursor=%1").arg(sent);
    ApiCallOptions options;
    options.withDevice = true;
    options.withCashier = true;
    QCoro::Task<ApiResponse> asking = _api.get(base, path, options);
    const ApiResponse reply = co_await asking;
    // Any other status leaves both the cursor and the interval as they were, so the next tick asks
    // from the same place.
    if (reply.statusCode != 200) co_return 0;

    const Json data = J::map(jsonField(reply.body, "data"));
    const std::optional<std::int64_t> wanted = J::intOrNull(jsonField(data, "hub_poll_interval"));
    // A wanted 1 gives 3 s, 20 gives 20 s and 90 gives 60 s; a reply without the value goes back
    // to 5 s, whatever the last interval was.
    _interval = wanted ? std::clamp(std::chrono::seconds(*wanted), kMinInterval, kMaxInterval) : kDefaultInterval;

    const Json requests = engineRequests(jsonField(data, "requests"));
    const std::optional<QString> device = _storage.prefString(QStringLiteral("device_uuid"));
    QCoro::Task<std::vector<QString>> storing = _engine.storeIncomingQr(requests, device);
    const std::vector<QString> stored = co_await storing;

    // A reply without a cursor saves the one that was sent, so the position is not lost.
    const std::int64_t next = J::intOrNull(jsonField(data, "cursor")).value_or(sent);
    auto save = [next](DbConnection &c) {
        db::writeSyncMeta(c, QString::fromLatin1(kCursorKey), QString::number(next));
    };
    QCoro::Task<void> saving = _db.run(std::move(save));
    co_await saving;

    // The engine gives back bare uuids, so the kind has to be looked up from the requests of this
    // reply.
    std::set<QString> payments;
    for (const Json &request : requests) {
        if (J::string(jsonField(request, "kind")) == "PAYMENT")
            payments.insert(QString::fromStdString(J::string(jsonField(request, "uuid"))));
    }
    const RstActor system =
        RstActor::system(device ? std::optional<std::string>(device->toStdString()) : std::nullopt);
    for (const QString &uuid : stored) {
        // A failed acceptance or payment stays as the engine left it, for staff to handle.
        try {
            // A payment goes to the bill and skips the acceptance question, which is for the other
            // kinds.
            if (payments.count(uuid)) {
                QCoro::Task<RstResult> paying = _engine.applyQrPayment(uuid, device);
                co_await paying;
                continue;
            }
            QCoro::Task<bool> asking = _engine.shouldAutoAcceptQr(uuid);
            if (!co_await asking) continue;
            QCoro::Task<RstResult> accepting = _engine.acceptQrRequest(system, uuid);
            co_await accepting;
        } catch (...) {
        }
    }
    // Counts what was stored, including requests whose payment or acceptance failed above.
    co_return int(stored.size());
}

}  // namespace kelu
