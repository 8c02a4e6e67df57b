#include "data/services/v2_sync_service.h"

#include "data/services/sync_message.h"

#include "core/services/storage_service.h"
#include "core/utils/iso_date_time.h"
#include "data/network/api_exception.h"
#include "data/db/app_database.h"
#include "data/db/database_worker.h"
#include "data/db/db_connection.h"
#include "data/db/tables/products.h"
#include "data/db/tables/sync_meta.h"
#include "data/repositories/catalog_staging.h"
#include "data/repositories/catalog_storage.h"
#include "data/repositories/catalog_readers.h"
#include "data/v2/streamed_envelope.h"
#include "data/v2/v2_api.h"
#include "base/memory/free_memory.h"
#include "base/stream/byte_pipe.h"

#include <QStringList>

#include <algorithm>
#include <string_view>
#include <utility>

namespace kelu {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The store objects kept as received: sync metadata key and reply key, in writing order.
constexpr std::pair<const char *, const char *> kStoredObjects[] = {
    {"v2_pos_settings", "settings"},       {"v2_branch", "branch"},
    {"v2_warehouse", "warehouse"},         {"v2_currencies", "currencies"},
    {"v2_cash_accounts", "cash_accounts"}, {"v2_payment_methods", "payment_methods"},
    {"v2_return_reasons", "return_reasons"}, {"v2_company", "company"},
    {"v2_price_lists", "price_lists"},     {"v2_cashier_defaults", "cashier"},
};

const QString kCatalogVersion = QStringLiteral("catalog_version");
const QString kPrimaryPriceList = QStringLiteral("v2_primary_price_list");
const QString kAllowedGroups = QStringLiteral("v2_allowed_groups");
const QString kExtraPriceLists = QStringLiteral("v2_extra_price_lists");
const QString kLastForcedSyncAt = QStringLiteral("v2_last_forced_sync_at");
const QString kLastFullSyncAt = QStringLiteral("last_full_sync_at");

// How long the staging of a full download waits for the next bytes before it gives up.
constexpr std::chrono::seconds kStreamStallLimit{20};

// What the start of a run needs of the database.
struct RunState {
    std::int64_t products = 0;
    std::optional<QString> lastForced;
    std::optional<QString> version;
    QString primaryPriceList;
    QString allowedGroups;
    QString extraPriceLists;
};

struct ComparisonValues {
    QString primaryPriceList;
    QString allowedGroups;
    QString extraPriceLists;

    bool operator==(const ComparisonValues &) const = default;
};

// What the writing job hands back.
struct WriteOutcome {
    std::int64_t items = 0;
    CatalogStorage::Timings timings;
    QString finishedAt;
};

QString sortedJoined(QStringList values) {
    std::sort(values.begin(), values.end());
    return values.join(QLatin1Char(','));
}

Json asObject(Json value) { return value.is_object() ? std::move(value) : Json::object(); }

// Whether the last full download is missing, unreadable, or 24 whole hours old or more.
bool isForced(const std::optional<QString> &lastForced, const QDateTime &now) {
    const std::optional<QDateTime> at = parseIsoDateTime(lastForced.value_or(QString()));
    if (!at) return true;
    const std::int64_t micros = std::int64_t(at->msecsTo(now)) * 1000;
    return micros / 3'600'000'000LL > 23;
}

// The data object of an envelope as read (a refusal throws its ApiException; anything but an
// object counts as an empty object).
Json dataOf(int status, const Json &envelope) { return asObject(V2Api::unwrap(status, envelope)); }

// The data of a reply without its products, read from the bytes (a delta's comparison values).
// Bytes that are no envelope throw StreamedEnvelope::Unreadable.
Json dataWithoutItems(const ApiResponse &response) {
    const std::string_view bytes(response.bytes.constData(), std::size_t(response.bytes.size()));
    const StreamedEnvelope read = StreamedEnvelope::read(bytes, "items", {}, {});
    return dataOf(response.statusCode, read.envelope);
}

// What the staging of a full download hands back: the reply without its products, which wait in
// the staging file.
struct Staged {
    Json envelope;
    bool itemsSeen = false;
    std::int64_t items = 0;
    CatalogStorage::Timings timings;
};

// Everything of a reply but its products, and the marks of the download; inside the transaction
// that holds the products.
void writeRest(DbConnection &c, const Json &reply, bool full, const QDateTime &localNow, const V2SyncService::Clock &clock,
               const std::optional<ComparisonValues> &firstValues, WriteOutcome &out) {
    const ComparisonValues values = firstValues.value_or(
        ComparisonValues{V2SyncService::primaryPriceListOf(reply), V2SyncService::allowedGroupsOf(reply),
                         V2SyncService::extraPriceListsOf(reply)});
    for (const auto &[metaKey, replyKey] : kStoredObjects) {
        const Json &value = jsonField(reply, replyKey);
        if (value.is_null()) continue;
        db::writeSyncMeta(c, QString::fromLatin1(metaKey),
                          QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace)));
    }
    CatalogStorage::applyReply(c, reply, full, localNow, &out.timings);
    const QString version = catalog::str(jsonField(reply, "catalog_version"));
    if (!version.isEmpty()) db::writeSyncMeta(c, kCatalogVersion, version);
    db::writeSyncMeta(c, kPrimaryPriceList, values.primaryPriceList);
    db::writeSyncMeta(c, kAllowedGroups, values.allowedGroups);
    db::writeSyncMeta(c, kExtraPriceLists, values.extraPriceLists);
    if (full) db::writeSyncMeta(c, kLastForcedSyncAt, V2SyncService::timeText(clock()));
    out.finishedAt = V2SyncService::timeText(clock());
    db::writeSyncMeta(c, kLastFullSyncAt, out.finishedAt);
}

// What a staged full download came to: written, failed with the server's or the transport's
// error, or given up at the time limit; and the time its request took.
struct StagedDownload {
    std::optional<ApiException> failure;
    bool unreadable = false;
    bool timedOut = false;
    std::optional<WriteOutcome> written;
    std::chrono::nanoseconds http{0};
};

// A full download is written while it arrives, but not into the till's database: a staging file
// on a connection and a worker of its own takes the products as the body is read, so the till's
// scans, searches and sales go on meanwhile. Only then is the catalog replaced, in one short
// transaction of the till's database. A body that ends early, stalls, is refused or runs past
// the time limit leaves the catalog as it was. A failure of the database propagates.
// The caller awaits it at once: the references outlive it.
QCoro::Task<StagedDownload> downloadStaged(V2Api &api, AppDatabase &db, std::chrono::milliseconds limit,
                                           const QDateTime &localNow, const V2SyncService::Clock &clock,
                                           const std::optional<ComparisonValues> &firstValues,
                                           const V2SyncService::ProgressCallback &onProgress) {
    StagedDownload result;
    const auto requestStarted = SteadyClock::now();
    auto where = [](DbConnection &c) {
        QString path = CatalogStaging::pathFor(c.path());
        CatalogStaging::create(path);
        return path;
    };
    const QString stagingPath = co_await db.run(std::move(where));
    std::unique_ptr<AppDatabase> staging = CatalogStaging::open(stagingPath);
    auto pipe = std::make_shared<BytePipe>(kStreamStallLimit);
    auto stage = [pipe, localNow](DbConnection &c) {
        CatalogStaging::prepare(c);
        return c.transaction([&] {
            Staged out;
            StreamedEnvelope read;
            try {
                read = CatalogStorage::writeStreamedItems(c, StreamedEnvelope::Source(*pipe), true, localNow,
                                                          &out.timings, [&pipe] { pipe->stop(); });
                if (!pipe->finished()) throw StreamedEnvelope::Unreadable("the reply ended early");
                CatalogStaging::finish(c);
            } catch (...) {
                pipe->stop();  // the download need not go on
                throw;
            }
            out.envelope = std::move(read.envelope);
            out.itemsSeen = read.arraySeen;
            out.items = read.elements;
            return out;
        });
    };
    // The staging takes its worker only once the body begins to arrive.
    std::optional<QCoro::Task<Staged>> writing;
    const auto startWriting = [&staging, &stage, &writing] {
        if (!writing) writing.emplace(staging->run(std::move(stage)));
    };
    // Whether the staging refused the body (it stopped reading it, having found it unreadable or
    // failed to write it): the download then fails for that, and the staging's error is the one
    // to tell. Set and read on this thread.
    auto refused = std::make_shared<bool>(false);
    std::function<bool(QByteArray)> feed = [pipe, startWriting, refused](QByteArray chunk) {
        startWriting();
        // The chunk is read where it lies: the pipe keeps it until the reader is past it.
        const std::string_view bytes(chunk.constData(), std::size_t(chunk.size()));
        if (pipe->push(bytes, std::make_shared<const QByteArray>(std::move(chunk)))) return true;
        *refused = true;
        return false;
    };
    // The body waits in the network while the staging falls behind.
    std::function<bool(std::function<void()>)> room = [pipe](std::function<void()> resume) {
        return pipe->hasRoom(std::move(resume));
    };
    const Json noQuery;
    std::exception_ptr downloadError;
    try {
        ApiResponse streamed =
            co_await api.getStreamed(V2SyncService::kBootstrapPath, noQuery, true, std::move(feed), std::move(room), limit);
        pipe->finish();
        if (onProgress) onProgress(SyncProgress{SyncPhase::groups, 0, 0, std::nullopt});
    } catch (...) {
        downloadError = std::current_exception();
        pipe->fail("the download failed");
    }
    result.http = SteadyClock::now() - requestStarted;
    if (!downloadError) startWriting();  // an empty body: the job reports it unreadable
    std::optional<Staged> staged;
    std::exception_ptr writeError;
    if (writing) {
        try {
            staged = co_await *writing;
        } catch (...) {
            writeError = std::current_exception();
        }
    }
    staging.reset();  // its connection closes; the file stays for the apply
    // Its page cache and sorts, freed on its worker's heap, go back before the apply takes its own.
    releaseFreedMemory();
    // Past the time limit, whatever ended the download (the network, or the staging that found
    // the body cut) is the limit's doing.
    result.timedOut = (downloadError || writeError) && limit > std::chrono::milliseconds(0) &&
                      SteadyClock::now() - requestStarted >= limit;
    // A failure of the database is the writer's own and goes up as it is, as when a whole reply
    // is written (the download was stopped because of it, so its error says nothing).
    if (writeError) {
        bool ownError = true;
        try {
            std::rethrow_exception(writeError);
        } catch (const ApiException &) {
            ownError = false;
        } catch (const StreamedEnvelope::Unreadable &) {
            ownError = false;
        } catch (...) {
        }
        if (ownError) {
            auto cleanup = [stagingPath](DbConnection &) { CatalogStaging::remove(stagingPath); };
            co_await db.run(std::move(cleanup));
            std::rethrow_exception(writeError);
        }
    }
    // Otherwise the download's own error first, as a cut-off body also fails the writing; but
    // a download the staging stopped failed because of the staging's error.
    const std::exception_ptr first = *refused ? writeError : downloadError;
    const std::exception_ptr second = *refused ? downloadError : writeError;
    for (const std::exception_ptr &error : {first, second}) {
        if (!error || result.failure || result.unreadable) continue;
        try {
            std::rethrow_exception(error);
        } catch (const ApiException &e) {
            result.failure = e;
        } catch (const StreamedEnvelope::Unreadable &) {
            result.unreadable = true;
        }
    }
    if (!result.failure && !result.unreadable && !result.timedOut && staged) {
        auto apply = [stagingPath, staged = std::move(*staged), localNow, clock, firstValues](DbConnection &c) {
            struct Cleanup {
                const QString &path;
                ~Cleanup() { CatalogStaging::remove(path); }
            } cleanup{stagingPath};
            const CatalogStaging::Attached attached(c, stagingPath);
            return c.transaction([&] {
                WriteOutcome out;
                out.timings = staged.timings;
                const Json reply = dataOf(200, staged.envelope);  // a refusal writes nothing
                if (staged.itemsSeen) CatalogStaging::replaceProducts(c);
                writeRest(c, reply, true, localNow, clock, firstValues, out);
                out.items = staged.items;
                return out;
            });
        };
        try {
            result.written = co_await db.run(std::move(apply));
        } catch (const ApiException &error) {
            result.failure = error;  // a refusal: nothing written
        }
    } else {
        auto cleanup = [stagingPath](DbConnection &) { CatalogStaging::remove(stagingPath); };
        co_await db.run(std::move(cleanup));
    }
    releaseFreedMemory();  // and what the apply's transaction held on the till's worker
    co_return result;
}

} // namespace

V2SyncService::V2SyncService(std::shared_ptr<V2Api> api, std::shared_ptr<AppDatabase> db,
                             std::shared_ptr<StorageService> storage, Clock now)
    : _api(std::move(api)), _db(std::move(db)), _storage(std::move(storage)),
      _now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); })) {}

QString V2SyncService::primaryPriceListOf(const Json &reply) {
    return catalog::str(jsonField(catalog::map(jsonField(reply, "settings")), "price_list_id"));
}

QString V2SyncService::allowedGroupsOf(const Json &reply) {
    QStringList ids;
    for (const Json &id : catalog::list(jsonField(reply, "allowed_group_ids"))) ids.push_back(catalog::str(id));
    return sortedJoined(std::move(ids));
}

QString V2SyncService::extraPriceListsOf(const Json &reply) {
    QStringList ids;
    for (const Json &element : catalog::list(jsonField(reply, "price_lists"))) {
        const Json &list = catalog::map(element);
        const Json &primary = jsonField(list, "is_primary");
        if (primary.is_boolean() && primary.get<bool>()) continue;
        ids.push_back(catalog::str(jsonField(list, "id")));
    }
    return sortedJoined(std::move(ids));
}

QString V2SyncService::timeText(const QDateTime &time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QCoro::Task<std::optional<QString>> V2SyncService::getMeta(QString key) {
    auto read = [key = std::move(key)](DbConnection &c) { return db::syncMetaValue(c, key); };
    std::optional<QString> value = co_await _db->run(std::move(read));
    co_return value;
}

QCoro::Task<std::optional<QDateTime>> V2SyncService::lastFullSyncAt() {
    const std::optional<QString> text = co_await getMeta(kLastFullSyncAt);
    if (!text) co_return std::nullopt;
    co_return parseIsoDateTime(*text);
}

QCoro::Task<SyncResult> V2SyncService::fullSync(ProgressCallback onProgress) {
    const auto report = [&onProgress](SyncProgress progress) {
        if (onProgress) onProgress(progress);
    };
    const auto started = SteadyClock::now();
    Timings timings;

    // 1-3: what the stored state allows.
    auto readState = [](DbConnection &c) {
        RunState out;
        out.products = AppDatabase::products().count(c);
        out.lastForced = db::syncMetaValue(c, kLastForcedSyncAt);
        out.version = db::syncMetaValue(c, kCatalogVersion);
        out.primaryPriceList = db::syncMetaValue(c, kPrimaryPriceList).value_or(QString());
        out.allowedGroups = db::syncMetaValue(c, kAllowedGroups).value_or(QString());
        out.extraPriceLists = db::syncMetaValue(c, kExtraPriceLists).value_or(QString());
        return out;
    };
    const RunState state = co_await _db->run(std::move(readState));
    std::optional<QString> since;
    if (!isForced(state.lastForced, _now()) && state.products > 0 && state.version && !state.version->isEmpty())
        since = state.version;

    // 4-5: the bootstrap document, asked again in full when the store's lists changed. The
    // body stays as bytes: the products are read from it as they are written.
    report(SyncProgress{SyncPhase::products, 0, 0, std::nullopt});
    const QDateTime localNow = _now().toLocalTime();
    const Clock clock = _now;

    std::optional<ApiException> failure;
    bool unreadable = false;  // bytes that are no readable envelope: nothing written
    bool timedOut = false;
    std::optional<WriteOutcome> written;
    bool full = !since;
    // The values a delta's reply compared: a delta that turns full keeps them.
    std::optional<ComparisonValues> firstValues;
    if (!full) {
        ApiResponse reply;
        try {
            const auto requestStarted = SteadyClock::now();
            Json query = Json{{"since", since->toStdString()}};
            reply = co_await _api->getRaw(kBootstrapPath, std::move(query), true);
            ++timings.requests;
            timings.http += SteadyClock::now() - requestStarted;
            const Json data = dataWithoutItems(reply);
            firstValues = ComparisonValues{primaryPriceListOf(data), allowedGroupsOf(data), extraPriceListsOf(data)};
            const ComparisonValues stored{state.primaryPriceList, state.allowedGroups, state.extraPriceLists};
            full = !(*firstValues == stored);
        } catch (const ApiException &error) {
            failure = error;
        } catch (const StreamedEnvelope::Unreadable &) {
            unreadable = true;
        }
        if (!failure && !unreadable && !full) {
            report(SyncProgress{SyncPhase::groups, 0, 0, std::nullopt});
            // A delta is small: it is read and written in one job of the till's database.
            auto job = [bytes = std::move(reply.bytes), status = reply.statusCode, localNow, firstValues,
                        clock](DbConnection &c) {
                return c.transaction([&] {
                    WriteOutcome out;
                    const StreamedEnvelope read = CatalogStorage::writeStreamedItems(
                        c, StreamedEnvelope::Source(std::string_view(bytes.constData(), std::size_t(bytes.size()))), false,
                        localNow, &out.timings);
                    const Json data = dataOf(status, read.envelope);
                    writeRest(c, data, false, localNow, clock, firstValues, out);
                    out.items = read.elements;
                    return out;
                });
            };
            try {
                written = co_await _db->run(std::move(job));
            } catch (const ApiException &error) {
                failure = error;  // a refusal: nothing written
            } catch (const StreamedEnvelope::Unreadable &) {
                unreadable = true;  // rolled back: nothing written
            }
        }
    }
    if (!failure && !unreadable && full) {
        // A full download, asked for at once or by a delta whose lists changed, is staged as it
        // arrives and then applied in one short transaction.
        StagedDownload download = co_await downloadStaged(*_api, *_db, _downloadLimit, localNow, clock, firstValues, onProgress);
        ++timings.requests;
        timings.http += download.http;
        failure = std::move(download.failure);
        unreadable = download.unreadable;
        timedOut = download.timedOut;
        written = std::move(download.written);
    }
    if (timedOut || unreadable) {
        SyncResult failed = SyncResult::failure(timedOut ? SyncCode::timedOut : SyncCode::unreadable);
        report(SyncProgress{SyncPhase::error, 0, 0, syncMessage(failed)});
        _timings = timings;
        co_return failed;
    }
    if (failure) {
        report(SyncProgress{SyncPhase::error, 0, 0, failure->message()});
        _timings = timings;
        SyncResult failed = SyncResult::answered(SyncCode::failed, failure->message().toStdString());
        co_return failed;
    }
    const int total = int(written->items);
    report(SyncProgress{SyncPhase::products, 0, total, std::nullopt});
    report(SyncProgress{SyncPhase::products, total, total, std::nullopt});
    report(SyncProgress{SyncPhase::quickProducts, 0, 0, std::nullopt});
    report(SyncProgress{SyncPhase::promotions, 0, 0, std::nullopt});
    report(SyncProgress{SyncPhase::printTemplates, 0, 0, std::nullopt});

    if (_storage) co_await _storage->saveSyncResult(written->finishedAt);

    timings.mapping = written->timings.mapping;
    timings.sqlite = written->timings.sqlite;
    timings.items = written->items;
    timings.full = full;
    timings.total = SteadyClock::now() - started;
    _timings = timings;

    report(SyncProgress{SyncPhase::done, total, total, std::nullopt});
    SyncResult succeeded = SyncResult::success();
    co_return succeeded;
}

}  // namespace kelu
