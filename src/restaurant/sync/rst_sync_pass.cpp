/*
 * Guards a cloud job against overlapping itself: the caller's flag is tested and set before the
 * first suspension, so `busy` must outlive the returned task.
 */
#include "restaurant/sync/rst_sync_pass.h"

#include "core/services/storage_service.h"

namespace kelu {

QCoro::Task<SyncJobOutcome> runSyncPass(bool &busy, const StorageService &storage,
                                        std::function<QCoro::Task<SyncJobOutcome>(QString base)> pass) {
    if (busy) co_return SyncJobOutcome::ok;
    const std::optional<QString> base = storage.baseUrl();
    if (!base || base->isEmpty()) co_return SyncJobOutcome::ok;
    busy = true;
    SyncJobOutcome outcome = SyncJobOutcome::ok;
    try {
        QCoro::Task<SyncJobOutcome> running = pass(*base);
        outcome = co_await running;
    } catch (...) {
        // Without this reset, one failed pass would make each later call return ok without
        // running.
        busy = false;
        throw;
    }
    busy = false;
    co_return outcome;
}

}  // namespace kelu
