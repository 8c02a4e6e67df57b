// One pass of a cloud job of the hub (the configuration pull, the outbox push): none while a
// pass of the same job runs and none without an account, both answered ok at once; otherwise
// the pass runs with the tenant's base URL and the job's busy flag set for as long as it runs,
// however it ends.
#pragma once

#include "data/services/sync_job.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace kelu {

class StorageService;

QCoro::Task<SyncJobOutcome> runSyncPass(bool &busy, const StorageService &storage,
                                        std::function<QCoro::Task<SyncJobOutcome>(QString base)> pass);

}  // namespace kelu
