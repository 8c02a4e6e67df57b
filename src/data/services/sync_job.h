// A named background job of the sync scheduler and what one run of it answers.
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <string_view>

namespace kelu {

enum class SyncJobOutcome {
    ok,       // done, nothing to retry
    retry,    // failed or unfinished: try again after a back-off
    blocked,  // cannot succeed until something changes: skipped until the scheduler is kicked
};

// "SyncJobOutcome.ok", "SyncJobOutcome.retry", "SyncJobOutcome.blocked".
constexpr std::string_view syncJobOutcomeText(SyncJobOutcome outcome) {
    switch (outcome) {
    case SyncJobOutcome::ok: return "SyncJobOutcome.ok";
    case SyncJobOutcome::retry: return "SyncJobOutcome.retry";
    case SyncJobOutcome::blocked: return "SyncJobOutcome.blocked";
    }
    return "SyncJobOutcome.retry";
}

struct SyncJob {
    QString name;  // also the job's key in the blocked set
    std::function<QCoro::Task<SyncJobOutcome>()> run;
};

}  // namespace kelu
