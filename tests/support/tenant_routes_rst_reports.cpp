/*
 * Serves reports, open and unposted bills and QR requests out of tenant->reports, and builds a
 * demo set of that data. Reads answer the stored JSON as it is; a report's query is recorded but
 * filters nothing. The retry route alone changes what is served: it takes the bill out of
 * unposted, so the next read no longer lists it, and makes no invoice in the tenant.
 */
#include "support/tenant_routes_rst_reports.h"

#include "support/tenant_api_root.h"
#include "support/tenant_routes_restaurant.h"

#include <QDateTime>
#include <QTimeZone>

namespace kelu {

namespace {

// The time is fixed when the demo data is built, not when it is read: 48 gives UTC now minus 2880
// seconds.
std::string rstDemoTime(int minutesAgo) {
    return QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo).toString(Qt::ISODate).toStdString();
}

}  // namespace

RstCloudReports demoRestaurantReports() {
    RstCloudReports r;
    // avg_ticket is net_sales divided by orders, to two decimals: 3912.5 / 46 gives 85.05.
    r.rows["order-types"] = Json::array({
        {{"order_type", "DINE_IN"}, {"orders", 46}, {"net_sales", 3912.5}, {"avg_ticket", 85.05}},
        {{"order_type", "TAKEAWAY"}, {"orders", 18}, {"net_sales", 1044.0}, {"avg_ticket", 58.0}},
        {{"order_type", "DELIVERY"}, {"orders", 9}, {"net_sales", 711.5}, {"avg_ticket", 79.06}},
        {{"order_type", "COUNTER"}, {"orders", 12}, {"net_sales", 402.0}, {"avg_ticket", 33.5}}});
    // The waiters share out the DINE_IN row above: 21 + 17 + 8 sessions make its 46 orders, and
    // 2104 + 1650.5 + 158 its 3912.5 net sales. Change them together.
    r.rows["waiters"] = Json::array({
        {{"waiter_id", 32}, {"waiter_name", "سامي"}, {"sessions", 21}, {"net_sales", 2104.0}, {"tips", 96.5}},
        {{"waiter_id", 33}, {"waiter_name", "رنا"}, {"sessions", 17}, {"net_sales", 1650.5}, {"tips", 71.0}},
        {{"waiter_id", 31}, {"waiter_name", "ليلى"}, {"sessions", 8}, {"net_sales", 158.0}, {"tips", 0}}});
    Json tables = Json::array();
    for (int n : {1, 2, 3, 5, 8, 13, 14}) {
        // Table 5 gets table_id 105, 2 + 5 % 4 = 3 sessions, 5 + 5 % 7 = 10 guests and 180 + 37.5
        // * 5 = 367.5 net sales. The table number is text, the id a number.
        tables.push_back({{"table_id", 100 + n}, {"table_number", std::to_string(n)}, {"sessions", 2 + n % 4},
                          {"guests", 5 + n % 7}, {"net_sales", 180.0 + 37.5 * n}});
    }
    r.rows["tables"] = tables;
    r.rows["stations"] = Json::array({
        {{"station_id", 1}, {"station_name", "المطبخ"}, {"items", 162}, {"avg_prep_minutes", 11.4}},
        {{"station_id", 2}, {"station_name", "البار"}, {"items", 88}, {"avg_prep_minutes", 3.2}}});
    // Revenue is times multiplied by one price per value: 31 at 8, 27 at 6, 12 at 5.
    r.rows["options"] = Json::array({
        {{"group_name", "الحجم"}, {"value_label", "كبير"}, {"times", 31}, {"revenue", 248.0}},
        {{"group_name", "الطبق الجانبي"}, {"value_label", "بطاطا"}, {"times", 27}, {"revenue", 162.0}},
        {{"group_name", "الطبق الجانبي"}, {"value_label", "أرز"}, {"times", 12}, {"revenue", 60.0}}});
    // Cash and card add up to the tips in the waiters report: 60.5 + 36 = 96.5 and 41 + 30 = 71.
    // The waiter with 0 tips has no row.
    r.rows["tips"] = Json::array({
        {{"waiter_id", 32}, {"waiter_name", "سامي"}, {"cash_tips", 60.5}, {"card_tips", 36}},
        {{"waiter_id", 33}, {"waiter_name", "رنا"}, {"cash_tips", 41}, {"card_tips", 30}}});
    r.rows["discounts"] = Json::array({
        {{"bill_uuid", "4f1c2a9e-1d3b-4c55-9a0e-0b7d1c2e3f40"}, {"table_number", "5"}, {"user_name", "ليلى"},
         {"discount_type", "PERCENT"}, {"amount", 18.5}}});
    r.rows["cancellations"] = Json::array({
        {{"order_uuid", "8a2b3c4d-5e6f-4a1b-9c2d-3e4f5a6b7c8d"}, {"item_name", "كباب حلبي"}, {"qty", 1},
         {"stage", "PREPARING"}, {"reason", "طلب الزبون"}, {"user_name", "سامي"}}});
    r.rows["kitchen-performance"] = Json::array({
        {{"station_id", 1}, {"station_name", "المطبخ"}, {"tickets", 74}, {"avg_minutes", 12.25}, {"late_tickets", 6}},
        {{"station_id", 2}, {"station_name", "البار"}, {"tickets", 51}, {"avg_minutes", 3.5}, {"late_tickets", 0}}});

    // One bill is unpaid, one part paid and one paid in full but still DRAFT. The takeaway bill
    // has display_number in place of table_label, updated_at in place of opened_at and no
    // guest_count.
    r.openBills = Json::array({
        {{"uuid", "0c6f1e52-7a3d-4b8e-9f21-5d4c3b2a1e10"}, {"table_label", "5"}, {"order_type", "DINE_IN"},
         {"status", "DRAFT"}, {"guest_count", 3}, {"grand_total", 142.5}, {"paid_total", 0}, {"opened_at", rstDemoTime(48)}},
        {{"uuid", "1d7a2f63-8b4e-4c9f-a032-6e5d4c3b2f21"}, {"table_label", "13"}, {"order_type", "DINE_IN"},
         {"status", "DRAFT"}, {"guest_count", 6}, {"grand_total", 318}, {"paid_total", 100}, {"opened_at", rstDemoTime(95)}},
        {{"uuid", "2e8b3074-9c5f-4da0-b143-7f6e5d4c3a32"}, {"display_number", 17}, {"order_type", "TAKEAWAY"},
         {"status", "DRAFT"}, {"grand_total", 46}, {"paid_total", 46}, {"updated_at", rstDemoTime(6)}}});
    r.unposted = Json::array({
        {{"uuid", "3f9c4185-ad60-4eb1-8254-80f7e6d5c443"}, {"table_label", "8"}, {"grand_total", 96.5},
         {"post_error", "الفترة المحاسبية مقفلة"}, {"post_error_code", "ERR_PERIOD_LOCKED"},
         {"post_failed_at", rstDemoTime(130)}}});
    // Fields vary by row: the waiter call has no items_count or est_total, and reject_reason comes
    // with the REJECTED row.
    r.qrRequests = Json::array({
        {{"table_number", "4"}, {"kind", "ORDER"}, {"status", "DELIVERED_TO_POS"}, {"items_count", 3}, {"est_total", 74},
         {"submitted_at", rstDemoTime(2)}},
        {{"table_number", "7"}, {"kind", "CALL_WAITER"}, {"status", "ACCEPTED"}, {"submitted_at", rstDemoTime(15)}},
        {{"table_number", "11"}, {"kind", "ORDER"}, {"status", "REJECTED"}, {"items_count", 1}, {"est_total", 18},
         {"submitted_at", rstDemoTime(40)}, {"reject_reason", "KITCHEN_CLOSED"}}});
    return r;
}

void installRestaurantReportRoutes(TenantStandIn &api, std::shared_ptr<RestaurantTenant> tenant) {
    api.route("GET", kApi + QStringLiteral("/rst/reports/{name}"), [tenant](const StandInRequest &request) {
        RstCloudReports &r = tenant->reports;
        const QString name = request.params.value(QStringLiteral("name"));
        // Recorded before the lookup, so unknown names are in the list too; without a query the
        // entry still ends in a question mark.
        r.reportRequests.push_back(request.path + QLatin1Char('?') + request.query);
        const auto found = r.rows.find(name.toStdString());
        if (found == r.rows.end()) return StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("No such report"));
        return StandInReply::ok(Json{{"rows", found->second}});
    });
    api.route("GET", kApi + QStringLiteral("/rst/bills/open"),
              [tenant](const StandInRequest &) { return StandInReply::ok(tenant->reports.openBills); });
    api.route("GET", kApi + QStringLiteral("/rst/bills/unposted"),
              [tenant](const StandInRequest &) { return StandInReply::ok(tenant->reports.unposted); });
    api.route("GET", kApi + QStringLiteral("/rst/qr/requests"), [tenant](const StandInRequest &) {
        if (tenant->reports.qrForbidden)
            return StandInReply::error(403, QStringLiteral("ERR_FORBIDDEN"), QStringLiteral("QR ordering is not enabled"));
        return StandInReply::ok(tenant->reports.qrRequests);
    });
    api.route("POST", kApi + QStringLiteral("/rst/bills/{uuid}/retry"), [tenant](const StandInRequest &request) {
        RstCloudReports &r = tenant->reports;
        const QString uuid = request.params.value(QStringLiteral("uuid"));
        // Noted first, so retries that a verdict or the 404 turns down are in the list as well.
        r.retried.push_back(uuid);
        // A verdict's reply ends the request with unposted unchanged, so the bill stays listed.
        if (r.retryVerdict) {
            if (std::optional<StandInReply> reply = r.retryVerdict(uuid)) return *reply;
        }
        Json left = Json::array();
        bool found = false;
        for (const Json &bill : r.unposted) {
            // The type check keeps a row without a string uuid from throwing in get; such a row
            // stays in the list.
            const bool same = jsonField(bill, "uuid").is_string() && jsonField(bill, "uuid").get<std::string>() == uuid.toStdString();
            found = found || same;
            if (!same) left.push_back(bill);
        }
        if (!found) return StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("No such bill"));
        // With the bill gone from the list, a second retry of it gets the 404 above.
        r.unposted = std::move(left);
        return StandInReply::ok(Json{{"uuid", uuid.toStdString()}, {"status", "POSTED"}});
    });
}

}  // namespace kelu
