// The outbox sender's statements over "rst_outbox", synchronous over the connection: the due
// rows of some kinds, the marks a pass writes (several in one transaction), the purge of old
// acknowledged rows, the staff's retries and the reads of the outbox sheet.
#pragma once

#include "data/db/tables/restaurant/hub_log_tables.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace kelu {

class DbConnection;

// One status change of a row. Every change sets `last_error`: the text for error and back-off,
// none for the others.
struct RstOutboxMark {
    enum class To { sending, acked, pending, error, backoff };
    std::int64_t id = 0;
    To to = To::pending;
    QString error;              // error, backoff
    std::int64_t attempts = 0;  // backoff: the failures so far, this one counted
    QDateTime nextAttemptAt;    // backoff
};

namespace RstOutboxStorage {

// PENDING rows of these kinds whose next attempt time is none or not after `now`, by id.
std::vector<RstOutboxEntry> due(DbConnection &c, const QStringList &kinds, int limit, const QDateTime &now);
// In one transaction.
void apply(DbConnection &c, const std::vector<RstOutboxMark> &marks);
bool anyPending(DbConnection &c);
// Deletes the ACKED rows created before `before`; gives how many.
std::int64_t purgeAcked(DbConnection &c, const QDateTime &before);
// ERROR or PENDING rows back to PENDING with attempts 0 and no next attempt time (the error
// text stays): one row, or (retryAll) every ERROR row.
void retry(DbConnection &c, std::int64_t id);
void retryAll(DbConnection &c);
// Every PENDING row due at once.
void resetBackoff(DbConnection &c);
// ERROR rows, and PENDING or SENDING rows with an error text, by id.
std::vector<RstOutboxEntry> problems(DbConnection &c);
std::int64_t pendingCount(DbConnection &c);
std::int64_t errorCount(DbConnection &c);

}  // namespace RstOutboxStorage

}  // namespace kelu
