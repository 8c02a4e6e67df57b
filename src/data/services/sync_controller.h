// SyncController: the screens' one door to the catalog download. It keeps the download
// single-flight, holds the latest progress for the screens to show, tells its listeners
// (ObservableSignals::changed) when a download starts, advances and ends, and decides whether a
// download is due at all: ensureSynced downloads only when the device never downloaded or the
// last download is more than 6 hours old.
//
// Listeners are told after every change and also when ensureSynced finds nothing to do and when
// init has read the last download's time.
#pragma once

#include "core/utils/observable.h"
#include "data/services/sync_job.h"
#include "data/services/sync_progress.h"
#include "data/services/sync_result.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>

namespace kelu {

class V2SyncService;

struct SyncState {
    bool busy = false;  // a download started here is running
    SyncProgress progress;

    friend bool operator==(const SyncState &, const SyncState &) = default;
};

class SyncController : public Observable<SyncState> {
public:
    using Clock = std::function<QDateTime()>;

    // A download is due once the last one is older than this.
    static constexpr std::chrono::hours kMaxAge{6};

    explicit SyncController(std::shared_ptr<V2SyncService> sync, Clock now = nullptr, QObject *parent = nullptr);

    bool busy() const { return _value.busy; }
    const SyncProgress &progress() const { return _value.progress; }

    // Reads the last download's time (the program's first database query), then notifies.
    QCoro::Task<void> init();
    // Starts a download when one is due, without waiting for it.
    QCoro::Task<void> ensureSynced();
    // One download unless one is running (then alreadyRunning at once). A failure other
    // than the server's propagates after busy is cleared.
    QCoro::Task<SyncResult> fullSync();
    // The scheduler's "catalog" job: ensureSynced (a download it starts is not awaited), then ok.
    SyncJob catalogJob();

private:
    void _set(bool busy, SyncProgress progress);
    void _notify() { emit changed(); }

    std::shared_ptr<V2SyncService> _sync;
    Clock _now;
};

}  // namespace kelu
