/*
 * Moves outbox rows between PENDING, SENDING, ACKED and ERROR and reads them back by those states.
 * A sender takes rows from due, reports through apply how each one fared, and meets the postponed
 * ones in due again once their time has come. The calls share no state but the table, so the
 * status, attempt and error columns carry everything from one pass to the next.
 */
#include "restaurant/sync/rst_outbox_storage.h"

#include "data/db/db_connection.h"

namespace kelu {

namespace {

const RstOutboxTable &outbox() { return RstOutboxTable::instance(); }

const QString kPending = QStringLiteral("PENDING");
const QString kSending = QStringLiteral("SENDING");
const QString kAcked = QStringLiteral("ACKED");
const QString kError = QStringLiteral("ERROR");

}  // namespace

namespace RstOutboxStorage {

std::vector<RstOutboxEntry> due(DbConnection &c, const QStringList &kinds, int limit, const QDateTime &now) {
    const auto &t = outbox();
    const std::vector<QString> kindList(kinds.begin(), kinds.end());
    // A null next attempt time needs its own test, because in SQL a comparison with null is not
    // true and a row that was never postponed would be missed.
    const db::Expr where =
        t.kind.isIn(kindList) && t.status.eq(kPending) && (t.nextAttemptAt.isNull() || t.nextAttemptAt.le(now));
    return t.select(c, where, {t.id.asc()}, limit);
}

void apply(DbConnection &c, const std::vector<RstOutboxMark> &marks) {
    if (marks.empty()) return;
    c.transaction([&] {
        const auto &t = outbox();
        for (const RstOutboxMark &mark : marks) {
            RstOutboxCompanion change;
            // The outer optional marks the column for writing and the inner one holds null, so an
            // old text is cleared unless a case below puts a new one in.
            change.lastError.emplace(std::nullopt);
            switch (mark.to) {
            case RstOutboxMark::To::sending: change.status = kSending; break;
            case RstOutboxMark::To::acked: change.status = kAcked; break;
            case RstOutboxMark::To::pending: change.status = kPending; break;
            case RstOutboxMark::To::error:
                change.status = kError;
                change.lastError.emplace(mark.error);
                break;
            // The row stays PENDING; the next attempt time alone holds it back from due.
            case RstOutboxMark::To::backoff:
                change.status = kPending;
                change.attempts = mark.attempts;
                change.nextAttemptAt.emplace(mark.nextAttemptAt);
                change.lastError.emplace(mark.error);
                break;
            }
            t.update(c, change, t.id.eq(mark.id));
        }
        return 0;
    });
}

bool anyPending(DbConnection &c) { return outbox().count(c, outbox().status.eq(kPending)) > 0; }

// Age counts from the row's creation, not from its acknowledgement.
std::int64_t purgeAcked(DbConnection &c, const QDateTime &before) {
    return outbox().deleteWhere(c, outbox().status.eq(kAcked) && outbox().createdAt.lt(before));
}

namespace {

// Leaves lastError unset, so problems still lists a retried row until a later mark clears the
// text.
RstOutboxCompanion freshStart() {
    RstOutboxCompanion change;
    change.status = kPending;
    change.attempts = 0;
    change.nextAttemptAt.emplace(std::nullopt);
    return change;
}

}  // namespace

void retry(DbConnection &c, std::int64_t id) { outbox().update(c, freshStart(), outbox().id.eq(id)); }

void retryAll(DbConnection &c) { outbox().update(c, freshStart(), outbox().status.eq(kError)); }

// Unlike freshStart, this keeps the attempts count.
void resetBackoff(DbConnection &c) {
    RstOutboxCompanion change;
    change.nextAttemptAt.emplace(std::nullopt);
    outbox().update(c, change, outbox().status.eq(kPending));
}

std::vector<RstOutboxEntry> problems(DbConnection &c) {
    const auto &t = outbox();
    const std::vector<QString> open{kPending, kSending};
    return t.select(c, t.status.eq(kError) || (t.status.isIn(open) && t.lastError.isNotNull()), {t.id.asc()});
}

std::int64_t pendingCount(DbConnection &c) {
    const std::vector<QString> open{kPending, kSending};
    return outbox().count(c, outbox().status.isIn(open));
}

std::int64_t errorCount(DbConnection &c) { return outbox().count(c, outbox().status.eq(kError)); }

}  // namespace RstOutboxStorage

}  // namespace kelu
