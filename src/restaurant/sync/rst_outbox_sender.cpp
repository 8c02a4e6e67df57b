#include "restaurant/sync/rst_outbox_sender.h"

#include "core/logging/app_logger.h"
#include "core/services/storage_service.h"
#include "data/db/app_database.h"
#include "data/network/api_client.h"
#include "data/network/api_exception.h"
#include "data/repositories/sale_repository.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/sync/rst_outbox_storage.h"
#include "restaurant/sync/rst_snapshots.h"
#include "restaurant/sync/rst_sync_bodies.h"
#include "restaurant/sync/rst_sync_pass.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <exception>
#include <random>
#include <set>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;
using Mark = RstOutboxMark;

const QString kEntity = QStringLiteral("ENTITY");
const QString kInvoice = QStringLiteral("INVOICE");
const QString kEvent = QStringLiteral("EVENT");
const QString kReservation = QStringLiteral("reservation");
const QString kEntityRowMissing = QStringLiteral("entity row missing");

QString httpText(int status) { return QStringLiteral("HTTP %1").arg(status); }

// The reply's "message" (any value with a text form), else "HTTP <status>".
QString refusalText(const Json &body, int status) {
    const std::optional<std::string> message = J::stringOrNull(jsonField(body, "message"));
    return message ? QString::fromStdString(*message) : httpText(status);
}

bool refusedForGoodSingle(int status) { return status == 403 || status == 404 || status == 409 || status == 422; }
bool refusedForGoodBatch(int status) { return status == 403 || status == 422; }

Mark plain(std::int64_t id, Mark::To to, QString error = {}) {
    Mark mark;
    mark.id = id;
    mark.to = to;
    mark.error = std::move(error);
    return mark;
}

ApiCallOptions deviceAndCashier(QString key) {
    ApiCallOptions options;
    options.withDevice = true;
    options.withCashier = true;
    options.idempotencyKey = std::move(key);
    return options;
}

Json payloadOf(const RstOutboxEntry &row) {
    Json payload = Json::parse(row.payloadJson.toStdString(), nullptr, false);
    return payload.is_object() ? payload : Json::object();
}

QString exceptionText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

// The bill result texts: the outbox row always shows the code's parentheses, the sale invoice
// only when there is a code.
QString rejectionMessage(const Json &bill) {
    return QString::fromStdString(J::stringOrNull(jsonField(bill, "message")).value_or("rejected"));
}
std::optional<QString> rejectionCode(const Json &bill) {
    const std::optional<std::string> code = J::stringOrNull(jsonField(bill, "code"));
    if (!code) return std::nullopt;
    return QString::fromStdString(*code);
}

}  // namespace

// One "/hub/sync" request: the rows it carries (entity rows that found their entity, then the
// event rows), what each entity row stands for, and the body.
struct RstOutboxSender::Batch {
    std::vector<RstOutboxEntry> rows;
    std::vector<std::pair<QString, QString>> refs;  // (type, uuid) per row; empty for events
    Json body;
    int entityTaken = 0;
    int eventTaken = 0;
};

RstOutboxSender::RstOutboxSender(ApiClient &api, AppDatabase &db, SaleRepository &sales, RstSnapshots &snapshots,
                                 StorageService &storage, Options options)
    : _api(api), _db(db), _sales(sales), _snapshots(snapshots), _storage(storage), _options(std::move(options)),
      _logger(_options.logger ? _options.logger : &AppLogger::instance()) {
    if (!_options.random) {
        auto generator = std::make_shared<std::mt19937_64>(std::random_device{}());
        _options.random = [generator] { return std::uniform_real_distribution<double>(0.0, 1.0)(*generator); };
    }
}

RstOutboxSender::~RstOutboxSender() = default;

QDateTime RstOutboxSender::now() const {
    return _options.now ? _options.now().toUTC() : QDateTime::currentDateTimeUtc();
}

std::chrono::milliseconds RstOutboxSender::baseDelay(std::int64_t attemptsBefore) {
    const std::int64_t n = std::clamp<std::int64_t>(attemptsBefore, 0, 20);
    return std::chrono::milliseconds(std::min<std::int64_t>(2000LL << n, 300000));
}

std::chrono::milliseconds RstOutboxSender::delay(std::int64_t attemptsBefore, double r) {
    const double base = double(baseDelay(attemptsBefore).count());
    return std::chrono::milliseconds(std::llround(base * (0.8 + 0.4 * r)));
}

RstOutboxMark RstOutboxSender::backoff(const RstOutboxEntry &row, const QString &error) {
    Mark mark = plain(row.id, Mark::To::backoff, error);
    mark.attempts = row.attempts + 1;
    // Times are kept in whole seconds: rounded up, so the row is never due early.
    const qint64 at = now().toMSecsSinceEpoch() + delay(row.attempts, _options.random()).count();
    mark.nextAttemptAt = QDateTime::fromMSecsSinceEpoch((at + 999) / 1000 * 1000, Qt::UTC);
    return mark;
}

SyncJob RstOutboxSender::syncJob() {
    return SyncJob{QString::fromLatin1(kSyncJobName), [this] { return flush(); }};
}

QCoro::Task<SyncJobOutcome> RstOutboxSender::flush() {
    return runSyncPass(_busy, _storage, [this](QString base) { return runPass(std::move(base)); });
}

QCoro::Task<RstOutboxSender::Step> RstOutboxSender::runStep(int step, QString base) {
    switch (step) {
    case 0: return sendSimple(base, QStringLiteral("AVAILABILITY"), QStringLiteral("/rst/availability"));
    case 1: return sendSimple(base, QStringLiteral("QR_ACK"), QStringLiteral("/hub/qr/ack"));
    case 2: return sendSimple(base, QStringLiteral("QR_STATUS"), QStringLiteral("/hub/qr/status"));
    case 3: return sendReservations(base);
    default: return sendSyncBatches(base);
    }
}

QCoro::Task<SyncJobOutcome> RstOutboxSender::runPass(QString base) {
    bool backedOff = false;
    for (int index = 0; index < kStepCount; ++index) {
        const Step step = co_await runStep(index, base);
        backedOff = backedOff || step.backedOff;
        if (!step.stop) continue;
        if (*step.stop == SyncJobOutcome::retry) {
            LogDetails details;
            details.error = step.stopError.toStdString();
            _logger->warn(LogCategory::sync, "outbox flush stopped", details);
        }
        co_return *step.stop;
    }
    const QDateTime before = now().addSecs(-kAckedKeptSeconds);
    auto purge = [before](DbConnection &c) { return RstOutboxStorage::purgeAcked(c, before); };
    QCoro::Task<std::int64_t> purging = _db.run(std::move(purge));
    co_await purging;
    if (backedOff) co_return SyncJobOutcome::retry;
    QCoro::Task<bool> asking = _db.run([](DbConnection &c) { return RstOutboxStorage::anyPending(c); });
    const bool pending = co_await asking;
    co_return pending ? SyncJobOutcome::retry : SyncJobOutcome::ok;
}

QCoro::Task<std::vector<RstOutboxEntry>> RstOutboxSender::due(QStringList kinds, int limit) {
    const QDateTime at = now();
    auto job = [kinds, limit, at](DbConnection &c) { return RstOutboxStorage::due(c, kinds, limit, at); };
    QCoro::Task<std::vector<RstOutboxEntry>> reading = _db.run(std::move(job));
    co_return co_await reading;
}

QCoro::Task<void> RstOutboxSender::apply(std::vector<RstOutboxMark> marks) {
    auto job = [marks = std::move(marks)](DbConnection &c) { RstOutboxStorage::apply(c, marks); };
    QCoro::Task<void> writing = _db.run(std::move(job));
    co_await writing;
}

QCoro::Task<void> RstOutboxSender::applyOne(RstOutboxMark mark) {
    std::vector<Mark> marks;
    marks.push_back(std::move(mark));
    co_await apply(std::move(marks));
}

QCoro::Task<void> RstOutboxSender::releaseInFlight(std::vector<RstOutboxEntry> rows, QString error) {
    std::vector<Mark> marks;
    for (const RstOutboxEntry &row : rows) marks.push_back(backoff(row, error));
    try {
        co_await apply(std::move(marks));
    } catch (...) {
        // The failure that brought us here is the one the caller gets.
    }
}

QCoro::Task<RstOutboxSender::Step> RstOutboxSender::sendSimple(QString base, QString kind, QString path) {
    Json (*rule)(const Json &) = kind == QLatin1String("AVAILABILITY") ? &RstSyncBodies::availability
                                 : kind == QLatin1String("QR_ACK")     ? &RstSyncBodies::qrDecision
                                                                       : &RstSyncBodies::qrStatus;
    const QStringList kinds{kind};
    const std::vector<RstOutboxEntry> rows = co_await due(kinds, kSimpleLimit);
    Step result;
    for (const RstOutboxEntry &row : rows) {
        const Json body = rule(payloadOf(row));
        Step step = co_await postOne(base, row, path, body, false);
        if (step.stop) co_return step;
        result.backedOff = result.backedOff || step.backedOff;
    }
    co_return result;
}

QCoro::Task<RstOutboxSender::Step> RstOutboxSender::sendReservations(QString base) {
    const QStringList kinds{kEntity};
    const std::vector<RstOutboxEntry> rows = co_await due(kinds, kReservationLimit);
    Step result;
    for (const RstOutboxEntry &row : rows) {
        if (row.entityType.value_or(QString()).toLower() != kReservation) continue;
        const QString uuid = row.entityUuid.value_or(QString());
        QCoro::Task<Json> building = _snapshots.build(kReservation, uuid);
        const Json snapshot = co_await building;
        if (snapshot.is_null()) {
            co_await applyOne(plain(row.id, Mark::To::error, kEntityRowMissing));
            continue;
        }
        const std::int64_t version = J::intOrNull(jsonField(snapshot, "version")).value_or(1);
        const bool put = version >= 2;
        const QString path = put ? QStringLiteral("/rst/reservations/") + uuid : QStringLiteral("/rst/reservations");
        Step step = co_await postOne(base, row, path, snapshot, put);
        if (step.stop) co_return step;
        result.backedOff = result.backedOff || step.backedOff;
    }
    co_return result;
}

QCoro::Task<RstOutboxSender::Step> RstOutboxSender::postOne(QString base, RstOutboxEntry row, QString path, Json body,
                                                            bool put) {
    co_await applyOne(plain(row.id, Mark::To::sending));
    std::exception_ptr failure;
    try {
        Step step = co_await exchangeOne(base, row, path, std::move(body), put);
        co_return step;
    } catch (...) {
        failure = std::current_exception();
    }
    std::vector<RstOutboxEntry> inFlight{row};
    co_await releaseInFlight(std::move(inFlight), exceptionText(failure));
    std::rethrow_exception(failure);
}

QCoro::Task<RstOutboxSender::Step> RstOutboxSender::exchangeOne(QString base, RstOutboxEntry row, QString path,
                                                                Json body, bool put) {
    std::optional<ApiResponse> reply;
    std::optional<ApiException> rest;
    try {
        if (put) {
            QCoro::Task<ApiResponse> sending = _api.put(base, path, body, true);
            reply = co_await sending;
        } else {
            QCoro::Task<ApiResponse> sending =
                _api.post(base, path, std::optional<Json>(std::move(body)), deviceAndCashier(row.idempotencyKey));
            reply = co_await sending;
        }
    } catch (const ApiException &e) {
        rest = e;
    }
    Step step;
    if (rest) {
        const int status = rest->statusCode().value_or(0);
        if (status == 401) {
            co_await applyOne(plain(row.id, Mark::To::pending));
            step.stop = SyncJobOutcome::blocked;
        } else if (refusedForGoodSingle(status)) {
            co_await applyOne(plain(row.id, Mark::To::error, rest->message()));
        } else {
            co_await applyOne(backoff(row, rest->message()));
            step.stop = SyncJobOutcome::retry;
            step.stopError = rest->toString();
        }
        co_return step;
    }
    const int status = reply->statusCode;
    if (status == 401) {
        co_await applyOne(plain(row.id, Mark::To::pending));
        step.stop = SyncJobOutcome::blocked;
    } else if (status >= 200 && status <= 299) {
        co_await applyOne(plain(row.id, Mark::To::acked));
    } else if (refusedForGoodSingle(status)) {
        co_await applyOne(plain(row.id, Mark::To::error, refusalText(reply->body, status)));
    } else {
        co_await applyOne(backoff(row, httpText(status)));
        step.backedOff = true;
    }
    co_return step;
}

QCoro::Task<RstOutboxSender::Step> RstOutboxSender::sendSyncBatches(QString base) {
    Step result;
    const std::optional<QString> hubDevice = _storage.prefString(QStringLiteral("device_uuid"));
    while (true) {
        const QDateTime at = now();
        auto collect = [at, hubDevice](DbConnection &c) {
            Batch batch;
            std::vector<RstOutboxEntry> entityRows;
            for (RstOutboxEntry &row : RstOutboxStorage::due(c, QStringList{kEntity, kInvoice}, kEntityBatch, at)) {
                if (row.entityType.value_or(QString()).toLower() == kReservation) continue;
                entityRows.push_back(std::move(row));
            }
            const std::vector<RstOutboxEntry> eventRows =
                RstOutboxStorage::due(c, QStringList{kEvent}, kEventBatch, at);
            batch.entityTaken = int(entityRows.size());
            batch.eventTaken = int(eventRows.size());
            if (entityRows.empty() && eventRows.empty()) return batch;

            // The snapshots of each group, once per uuid, in the order the rows first name them.
            struct Group {
                std::vector<QString> order;
                std::map<QString, Json> built;
            };
            std::map<QString, Group> groups;
            std::vector<Mark> marks;
            for (const RstOutboxEntry &row : entityRows) {
                QString type = row.entityType.value_or(QString()).toLower();
                QString uuid = row.entityUuid.value_or(QString());
                if (type == QLatin1String("payment")) {
                    uuid = RstSnapshots::billOfPayment(c, uuid).value_or(QString());
                    type = QStringLiteral("bill");
                }
                const bool grouped = type == QLatin1String("session") || type == QLatin1String("order") ||
                                     type == QLatin1String("bill");
                bool found = false;
                if (grouped && !uuid.isEmpty()) {
                    Group &group = groups[type];
                    auto known = group.built.find(uuid);
                    if (known == group.built.end()) {
                        known = group.built.emplace(uuid, RstSnapshots::build(c, type, uuid)).first;
                        if (!known->second.is_null()) group.order.push_back(uuid);
                    }
                    found = !known->second.is_null();
                }
                if (!found) {
                    marks.push_back(plain(row.id, Mark::To::error, kEntityRowMissing));
                    continue;
                }
                batch.rows.push_back(row);
                batch.refs.emplace_back(type, uuid);
            }
            std::vector<QString> eventIds;
            for (const RstOutboxEntry &row : eventRows) {
                if (row.eventId) eventIds.push_back(*row.eventId);
                batch.rows.push_back(row);
                batch.refs.emplace_back();
            }
            if (!batch.rows.empty()) {
                const auto list = [&groups](const char *type) {
                    Json out = Json::array();
                    Group &group = groups[QString::fromLatin1(type)];
                    for (const QString &uuid : group.order) out.push_back(std::move(group.built[uuid]));
                    return out;
                };
                const std::vector<QString> orderUuids = groups[QStringLiteral("order")].order;
                Json events = Json::array();
                for (const RstEvent &event : RstSnapshots::events(c, eventIds))
                    events.push_back(RstSnapshots::eventJson(event, hubDevice));
                Json tickets = RstSnapshots::ticketsOfOrders(c, orderUuids);
                batch.body = RstSyncBodies::syncBatch(list("session"), list("order"), list("bill"),
                                                      std::move(tickets), std::move(events));
                for (const RstOutboxEntry &row : batch.rows) marks.push_back(plain(row.id, Mark::To::sending));
            }
            RstOutboxStorage::apply(c, marks);
            return batch;
        };
        QCoro::Task<Batch> collecting = _db.transaction(std::move(collect));
        const Batch batch = co_await collecting;
        if (batch.rows.empty()) co_return result;

        std::exception_ptr failure;
        Step step;
        try {
            step = co_await exchangeBatch(base, batch);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            co_await releaseInFlight(batch.rows, exceptionText(failure));
            std::rethrow_exception(failure);
        }
        result.backedOff = result.backedOff || step.backedOff;
        if (step.stop) {
            step.backedOff = result.backedOff;
            co_return step;
        }
        if (step.endStep) co_return result;
        if (batch.entityTaken < kEntityBatch && batch.eventTaken < kEventBatch) co_return result;
    }
}

QCoro::Task<bool> RstOutboxSender::applyBillResults(const Json &reply, std::map<QString, Json> &bills) {
    std::vector<QString> order;
    for (const Json &bill : J::mapList(jsonField(jsonField(reply, "data"), "bills"))) {
        const QString uuid = QString::fromStdString(J::string(jsonField(bill, "uuid")));
        if (!bills.count(uuid)) order.push_back(uuid);
        bills[uuid] = bill;
    }
    bool anyPosted = false;
    for (const QString &uuid : order) {
        const Json &bill = bills[uuid];
        const std::string status = J::string(jsonField(bill, "status"));
        const QString clientUuid = QStringLiteral("rst:") + uuid;
        if (status == "posted") {
            anyPosted = true;
            const std::optional<std::int64_t> invoiceId = J::intOrNull(jsonField(bill, "invoice_id"));
            const std::optional<std::string> number = J::stringOrNull(jsonField(bill, "invoice_number"));
            const std::optional<QString> invoiceNumber =
                number ? std::optional<QString>(QString::fromStdString(*number)) : std::nullopt;
            QCoro::Task<void> marking = _sales.markInvoiceSynced(clientUuid, invoiceId, invoiceNumber);
            co_await marking;
        } else if (status == "rejected") {
            const std::optional<QString> code = rejectionCode(bill);
            const QString text = rejectionMessage(bill) + (code ? QStringLiteral(" (") + *code + QLatin1Char(')') : QString());
            QCoro::Task<std::int64_t> marking = _sales.markInvoiceError(clientUuid, text);
            co_await marking;
        }
    }
    co_return anyPosted;
}

QCoro::Task<RstOutboxSender::Step> RstOutboxSender::exchangeBatch(QString base, const Batch &batch) {
    std::optional<ApiResponse> reply;
    std::optional<ApiException> rest;
    // A new key for this request alone: a later retry of the same rows is a new request.
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        QCoro::Task<ApiResponse> sending =
            _api.post(base, QStringLiteral("/hub/sync"), std::optional<Json>(batch.body), deviceAndCashier(key));
        reply = co_await sending;
    } catch (const ApiException &e) {
        rest = e;
    }
    Step step;
    std::vector<Mark> marks;
    const int status = rest ? rest->statusCode().value_or(0) : reply->statusCode;
    if (status == 401) {
        for (const RstOutboxEntry &row : batch.rows) marks.push_back(plain(row.id, Mark::To::pending));
        co_await apply(std::move(marks));
        step.stop = SyncJobOutcome::blocked;
        co_return step;
    }
    if (rest) {
        for (const RstOutboxEntry &row : batch.rows) marks.push_back(backoff(row, rest->message()));
        co_await apply(std::move(marks));
        step.stop = SyncJobOutcome::retry;
        step.stopError = rest->toString();
        co_return step;
    }
    if (status != 200) {
        const bool forGood = refusedForGoodBatch(status);
        const QString text = forGood ? refusalText(reply->body, status) : httpText(status);
        for (const RstOutboxEntry &row : batch.rows)
            marks.push_back(forGood ? plain(row.id, Mark::To::error, text) : backoff(row, text));
        co_await apply(std::move(marks));
        step.backedOff = !forGood;
        step.endStep = true;
        co_return step;
    }
    std::map<QString, Json> bills;
    const bool anyPosted = co_await applyBillResults(reply->body, bills);
    if (anyPosted && onBillPosted) onBillPosted();
    for (std::size_t i = 0; i < batch.rows.size(); ++i) {
        const RstOutboxEntry &row = batch.rows[i];
        const auto &[type, uuid] = batch.refs[i];
        const auto result = type == QLatin1String("bill") ? bills.find(uuid) : bills.end();
        const std::string billStatus = result != bills.end() ? J::string(jsonField(result->second, "status")) : "";
        if (billStatus == "rejected") {
            const QString text = rejectionMessage(result->second) + QStringLiteral(" (") +
                                 rejectionCode(result->second).value_or(QString()) + QLatin1Char(')');
            marks.push_back(plain(row.id, Mark::To::error, text));
        } else if (row.kind != kInvoice || billStatus == "posted") {
            marks.push_back(plain(row.id, Mark::To::acked));
        } else {
            marks.push_back(backoff(row, QStringLiteral("bill not posted yet")));
            step.backedOff = true;
        }
    }
    co_await apply(std::move(marks));
    co_return step;
}

QCoro::Task<void> RstOutboxSender::retry(std::int64_t id) {
    QCoro::Task<void> writing = _db.run([id](DbConnection &c) { RstOutboxStorage::retry(c, id); });
    co_await writing;
}

QCoro::Task<void> RstOutboxSender::retryAll() {
    QCoro::Task<void> writing = _db.run([](DbConnection &c) {
        c.transaction([&] {
            RstOutboxStorage::retryAll(c);
            RstOutboxStorage::resetBackoff(c);
            return 0;
        });
    });
    co_await writing;
}

QCoro::Task<void> RstOutboxSender::resetBackoff() {
    QCoro::Task<void> writing = _db.run([](DbConnection &c) { RstOutboxStorage::resetBackoff(c); });
    co_await writing;
}

std::unique_ptr<QueryWatch<std::vector<RstOutboxEntry>>> RstOutboxSender::watchProblems(QObject *parent) {
    return _db.watch<std::vector<RstOutboxEntry>>({QStringLiteral("rst_outbox")},
                                                  [](DbConnection &c) { return RstOutboxStorage::problems(c); }, parent);
}

std::unique_ptr<QueryWatch<std::int64_t>> RstOutboxSender::watchPendingCount(QObject *parent) {
    return _db.watch<std::int64_t>({QStringLiteral("rst_outbox")},
                                   [](DbConnection &c) { return RstOutboxStorage::pendingCount(c); }, parent);
}

std::unique_ptr<QueryWatch<std::int64_t>> RstOutboxSender::watchErrorCount(QObject *parent) {
    return _db.watch<std::int64_t>({QStringLiteral("rst_outbox")},
                                   [](DbConnection &c) { return RstOutboxStorage::errorCount(c); }, parent);
}

}  // namespace kelu
