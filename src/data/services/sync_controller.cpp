#include "data/services/sync_controller.h"

#include "data/services/v2_sync_service.h"

#include <QPointer>

#include <exception>

namespace kelu {

SyncController::SyncController(std::shared_ptr<V2SyncService> sync, Clock now, QObject *parent)
    : Observable<SyncState>(SyncState{}, parent), _sync(std::move(sync)),
      _now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); })) {}

void SyncController::_set(bool busy, SyncProgress progress) {
    _value.busy = busy;
    _value.progress = std::move(progress);
    _notify();
}

QCoro::Task<void> SyncController::init() {
    // Nobody waits for this read: the controller may be gone when it ends.
    const QPointer<SyncController> self(this);
    const std::shared_ptr<V2SyncService> sync = _sync;
    const std::optional<QDateTime> last = co_await sync->lastFullSyncAt();
    (void)last;
    if (self) _notify();
}

QCoro::Task<void> SyncController::ensureSynced() {
    if (_value.busy) co_return;
    // The scheduler's job does not outlive the program, but the controller may end first.
    const QPointer<SyncController> self(this);
    const std::shared_ptr<V2SyncService> sync = _sync;
    const std::optional<QDateTime> last = co_await sync->lastFullSyncAt();
    if (!self) co_return;
    const qint64 maxAgeMs = std::chrono::duration_cast<std::chrono::milliseconds>(kMaxAge).count();
    if (last && last->msecsTo(_now()) <= maxAgeMs) {
        _notify();
        co_return;
    }
    // Not awaited: the download's result and any error are not the caller's.
    auto download = fullSync();
    (void)download;
}

QCoro::Task<SyncResult> SyncController::fullSync() {
    if (_value.busy) {
        SyncResult refused = SyncResult::failure(SyncCode::alreadyRunning);
        co_return refused;
    }
    _set(true, SyncProgress{SyncPhase::groups, 0, 0, std::nullopt});
    // A download started by ensureSynced is awaited by nobody: the controller (and the shell
    // that owns it) may be gone before it ends; the service is kept alive by this frame.
    const QPointer<SyncController> self(this);
    const std::shared_ptr<V2SyncService> sync = _sync;
    const V2SyncService::ProgressCallback onProgress = [self](const SyncProgress &progress) {
        if (self) self->_set(true, progress);
    };
    std::exception_ptr failure;
    SyncResult result;
    try {
        result = co_await sync->fullSync(onProgress);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) self->_set(false, self->_value.progress);
    if (failure) std::rethrow_exception(failure);
    co_return result;
}

SyncJob SyncController::catalogJob() {
    return SyncJob{QStringLiteral("catalog"), [this]() -> QCoro::Task<SyncJobOutcome> {
                       co_await ensureSynced();
                       co_return SyncJobOutcome::ok;
                   }};
}

}  // namespace kelu
