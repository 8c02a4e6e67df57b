/*
 * Turns the outcome of a download or an upload into display text; a message carried by the result
 * wins over the text chosen by its code.
 */
#include "data/services/sync_message.h"

#include "core/l10n/sync_texts.h"

namespace kelu {

QString syncMessage(const SyncResult &result) {
    if (result.message) return QString::fromStdString(*result.message);
    switch (result.code) {
    // Success leaves the switch and ends at the empty text below.
    case SyncCode::ok: break;
    case SyncCode::alreadyRunning: return SyncTexts::syncAlreadyRunning();
    case SyncCode::timedOut: return SyncTexts::syncTimedOut();
    case SyncCode::unreadable: return SyncTexts::syncUnreadable();
    case SyncCode::failed: return SyncTexts::syncFailed();
    }
    return {};
}

QString pushMessage(const PushResult &result) {
    if (result.message) return QString::fromStdString(*result.message);
    switch (result.code) {
    case PushCode::ok:
    // A skipped push shows nothing, just like a successful one.
    case PushCode::skipped: break;
    case PushCode::unauthorized:
    case PushCode::failed: return SyncTexts::syncFailed();
    }
    return {};
}

}  // namespace kelu
