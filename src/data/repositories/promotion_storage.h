// The stored promotions as the sale controller and the settings screen read them, synchronous
// over the connection (PromotionRepository posts them as jobs).
#pragma once

#include "data/db/tables/promotions.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <cstdint>
#include <map>
#include <vector>

namespace kelu {

class DbConnection;

struct PromotionStorage {
    // The window is judged at microsecond resolution (QDateTime has only milliseconds).
    using Instant = std::chrono::sys_time<std::chrono::microseconds>;
    static Instant instantOf(const QDateTime &time);
    // The local clock, read once.
    static Instant now();

    // Whether the promotion holds at `now`: from "from_date" on, up to 86,400 seconds after
    // "to_date", both ends inclusive; no date means no bound on that side. A "to_date" at the
    // start of its local day (a date alone) whose day is not 24 hours long (a change of
    // daylight-saving time) ends at the start of the next local day instead, so the last day is
    // always held whole and never longer.
    static bool holdsAt(const Promotion &promotion, Instant now);
    // The active rows that hold at `now`, by "prio".
    static std::vector<Promotion> activePromotions(DbConnection &c, Instant now);
    // Promotion id to its product ids, for the ids given (no entry for one without items).
    static std::map<std::int64_t, std::vector<QString>> itemsForAll(DbConnection &c,
                                                                    const std::vector<std::int64_t> &promIds);
    // The active rows, whatever their dates.
    static std::int64_t count(DbConnection &c);
};

}  // namespace kelu
