// The stored promotions as the sale controller and the settings screen read them, synchronous
// over the connection (PromotionRepository posts them as jobs).
#pragma once

#include "data/db/tables/promotions.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

class DbConnection;

struct PromotionStorage {
    // Whether the promotion holds at `now`: from "from_date" on (inclusive), up to and including
    // the start of the local day after "to_date" (a calendar day, so a change of daylight-saving
    // time does not move the end); no date means no bound on that side.
    static bool holdsAt(const Promotion &promotion, const QDateTime &now);
    // The active rows that hold at `now`, by "prio".
    static std::vector<Promotion> activePromotions(DbConnection &c, const QDateTime &now);
    // Promotion id to its product ids, for the ids given (no entry for one without items).
    static std::map<std::int64_t, std::vector<QString>> itemsForAll(DbConnection &c,
                                                                    const std::vector<std::int64_t> &promIds);
    // The active rows, whatever their dates.
    static std::int64_t count(DbConnection &c);
};
