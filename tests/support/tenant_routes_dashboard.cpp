/*
 * Answers the summary request from the store's documents on each call, so a test that adds an
 * invoice sees it in the next reply. The route first looks for a refusal, then for a fixed record,
 * and only then calls summaryOf. That finds the newest invoice day, derives the period limits from
 * it, and adds each posted invoice to the buckets it falls in. The buckets overlap: one invoice of
 * today counts in today, week and month alike.
 */
#include "support/tenant_routes_dashboard.h"

#include "support/erp_replies.h"
#include "support/tenant_routes_accounting.h"

#include "base/time/calendar_day.h"

#include <algorithm>
#include <cmath>

namespace kelu {

namespace {

struct Bucket {
    double gross = 0;
    int count = 0;
    // Rounding to cents happens only here, so the running sum keeps its full precision. A gross of
    // 116 gives a net of 100.
    Json json() const { return Json{{"net", std::round(gross / 1.16 * 100) / 100}, {"gross", std::round(gross * 100) / 100}, {"count", count}}; }
};

// The days of the store's documents as "yyyy-MM-dd" texts compare in order.
Json summaryOf(ErpStore &store, const std::string &branch) {
    std::string today;
    // Drafts count here too, as the status is checked only in the later loop; a newer draft moves
    // every period forward.
    for (const Json &doc : store.collection("sales-invoices")) today = std::max(today, asString(jsonField(doc, "document_date")));
    if (today.empty()) today = "2026-01-01";
    const CalendarDay day = calendarDay(std::stoi(today.substr(0, 4)), static_cast<unsigned>(std::stoi(today.substr(5, 2))),
                                        static_cast<unsigned>(std::stoi(today.substr(8, 2))));
    const std::string yesterday = apiDate(addDays(day, -1));
    const std::string weekStart = apiDate(addDays(day, -6));
    const std::string lastWeekStart = apiDate(addDays(day, -13));
    const std::string monthStart = apiDate(firstOfMonth(day));
    const std::string lastMonthStart = apiDate(firstOfMonth(addDays(firstOfMonth(day), -1)));
    // The last month's first eight characters plus today's day: 2026-03-31 gives "2026-02-31".
    // That is no real date, but as a text limit it still takes in all of February.
    const std::string lastMonthToDate = lastMonthStart.substr(0, 8) + today.substr(8, 2);
    Bucket todayB, yesterdayB, week, lastWeek, month, lastMonth;
    int unpaidCount = 0;
    // Moves on only for posted invoices and only when a branch is asked for: the 1st, 3rd and 5th
    // stay, whichever branch id was sent.
    int n = 0;
    for (const Json &doc : store.collection("sales-invoices")) {
        if (asString(jsonField(doc, "status")) != "posted") continue;
        // One branch: every other invoice, as the demo company has two.
        if (!branch.empty() && (n++ % 2 == 1)) continue;
        const std::string date = asString(jsonField(doc, "document_date"));
        const double gross = asDouble(jsonField(doc, "grand_total"));
        const auto add = [gross](Bucket &bucket) {
            bucket.gross += gross;
            ++bucket.count;
        };
        if (date == today) add(todayB);
        if (date == yesterday) add(yesterdayB);
        // With today at 2026-01-15 the week runs from 01-09 to 01-15 and the last week from 01-02
        // to 01-08, so no day is in both.
        if (date >= weekStart && date <= today) add(week);
        if (date >= lastWeekStart && date < weekStart) add(lastWeek);
        if (date >= monthStart && date <= today) add(month);
        if (date >= lastMonthStart && date <= lastMonthToDate) add(lastMonth);
        const double left = gross - asDouble(jsonField(doc, "settled_amount"));
        // Half a cent of tolerance keeps the rounding residue of doubles from counting a settled
        // invoice as unpaid.
        if (left > 0.005) ++unpaidCount;
    }
    // The money in hand is the cash position's, so the two pages agree.
    const Json cash = cashPosition(store);
    Json top = Json::array();
    const auto &items = store.collection("items");
    // The step of 37 spreads the picks over the catalog: 100 items give the indexes 0, 37, 74, 11
    // and 48. With no items the loop doesn't run, so the remainder never divides by zero.
    for (std::size_t i = 0; i < std::min<std::size_t>(5, items.size()); ++i) {
        top.push_back(Json{{"item", jsonField(items[i * 37 % items.size()], "name")}, {"item_sku", jsonField(items[i * 37 % items.size()], "sku")},
                           {"qty", 120 - 17 * static_cast<int>(i) + (i == 2 ? 0.5 : 0.0)}, {"net", 2400.0 - 310 * static_cast<double>(i)}});
    }
    return Json{{"sales", Json{{"today", todayB.json()}, {"yesterday", yesterdayB.json()}, {"week", week.json()},
                               {"last_week", lastWeek.json()}, {"month", month.json()}, {"last_month_to_date", lastMonth.json()}}},
                {"cash", Json{{"total_base", jsonField(cash, "total_base")}, {"cheques_in_hand_base", jsonField(cash, "cheques_in_hand_base")}}},
                {"receivables_due_today", Json{{"count", 3}, {"total_base", 2140.5}}},
                {"cheques_due_week", Json{{"received_count", 2}, {"received_total_base", 5300.0}, {"issued_count", 0}, {"issued_total_base", 0.0}}},
                {"below_min_count", 7},
                {"pending_approvals", 2},
                {"unpaid_invoices", Json{{"customers", unpaidCount}, {"suppliers", 4}}},
                {"month_profit", Json{{"revenue", month.gross}, {"gross_profit", std::round(month.gross * 0.22)}, {"net_profit", std::round(month.gross * 0.13)}}},
                {"top_items", top},
                {"generated_at", today + "T17:45:00"},
                {"currency", "ILS"}};
}

}  // namespace

void installDashboardRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store) {
    api.route("GET", kErpBase + QStringLiteral("dashboard/summary"), [store](const StandInRequest &request) {
        if (store->refuseLists) return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QString::fromStdString(*store->refuseLists));
        const std::vector<Json> &fixed = store->collection("dashboard");
        if (!fixed.empty()) return StandInReply::ok(fixed.front());
        return StandInReply::ok(summaryOf(*store, queryText(request, "branch_id")));
    });
}

}  // namespace kelu
