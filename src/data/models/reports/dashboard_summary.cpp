/*
 * Converts the owner dashboard's figures between the server's grouped JSON and one mostly flat
 * struct. Reading opens each group and copies its values into separate members; writing builds the
 * same groups again. Both directions are written by hand, so a key has to be spelled alike in
 * both. Only the sales buckets use a shared field list.
 */
#include "data/models/reports/dashboard_summary.h"

#include "data/models/model_fields.h"
#include "core/utils/json_date.h"

namespace kelu {

namespace rest {

#define KELU_REST_SALES_BUCKET_FIELDS(F) \
    F(net,   "net")    \
    F(gross, "gross")  \
    F(count, "count")

KELU_REST_JSON(SalesBucket, KELU_REST_SALES_BUCKET_FIELDS)

DashboardSummary DashboardSummary::fromJson(const Json &json) {
    // Starts from the struct's defaults and fills it group by group.
    DashboardSummary summary;
    // The fallback repeats the member's own default in the header; the two should change together.
    summary.currency = asString(jsonField(json, "currency"), "ILS");

    // The group is kept in a local because the lambda below refers to it on each call.
    const Json sales = asMap(jsonField(json, "sales"));
    // Looks up one period inside the sales group. For example, net 100, gross 117 and count 4
    // under today end up in salesToday with those same numbers.
    const auto bucket = [&sales](const char *key) {
        return SalesBucket::fromJson(asMap(jsonField(sales, key)));
    };
    summary.salesToday = bucket("today");
    summary.salesYesterday = bucket("yesterday");
    summary.salesWeek = bucket("week");
    summary.salesLastWeek = bucket("last_week");
    summary.salesMonth = bucket("month");
    summary.salesLastMonthToDate = bucket("last_month_to_date");

    const Json cash = asMap(jsonField(json, "cash"));
    summary.cashTotalBase = asDouble(jsonField(cash, "total_base"));
    summary.cashChequesInHandBase = asDouble(jsonField(cash, "cheques_in_hand_base"));

    const Json dueToday = asMap(jsonField(json, "receivables_due_today"));
    summary.receivablesDueTodayCount = asInt(jsonField(dueToday, "count"));
    summary.receivablesDueTodayTotalBase = asDouble(jsonField(dueToday, "total_base"));

    // One group carries two directions of cheques, received and issued, each with a count and a
    // total.
    const Json cheques = asMap(jsonField(json, "cheques_due_week"));
    summary.chequesDueReceivedCount = asInt(jsonField(cheques, "received_count"));
    summary.chequesDueReceivedTotalBase = asDouble(jsonField(cheques, "received_total_base"));
    summary.chequesDueIssuedCount = asInt(jsonField(cheques, "issued_count"));
    summary.chequesDueIssuedTotalBase = asDouble(jsonField(cheques, "issued_total_base"));

    summary.belowMinCount = asInt(jsonField(json, "below_min_count"));
    // The items are copied as they are, without a model, so toJson gives back whatever keys they
    // carried.
    summary.topItems = asList(jsonField(json, "top_items"), [](const Json &item) { return item; });

    const Json profit = asMap(jsonField(json, "month_profit"));
    summary.monthGrossProfit = asDouble(jsonField(profit, "gross_profit"));
    summary.monthNetProfit = asDouble(jsonField(profit, "net_profit"));
    summary.monthRevenue = asDouble(jsonField(profit, "revenue"));

    const Json unpaid = asMap(jsonField(json, "unpaid_invoices"));
    summary.unpaidCustomerInvoices = asInt(jsonField(unpaid, "customers"));
    summary.unpaidSupplierInvoices = asInt(jsonField(unpaid, "suppliers"));

    summary.pendingApprovals = asInt(jsonField(json, "pending_approvals"));
    // The time is optional and stays apart from the figures: it does not fall back to the current
    // time here.
    summary.generatedAt = asDate(jsonField(json, "generated_at"));
    return summary;
}

Json DashboardSummary::toJson() const {
    // Writes every group and key, including those whose figures are 0, so the result may hold more
    // keys than the reply that was read.
    Json json = Json::object();
    json["currency"] = currency;
    Json sales = Json::object();
    sales["today"] = salesToday.toJson();
    sales["yesterday"] = salesYesterday.toJson();
    sales["week"] = salesWeek.toJson();
    sales["last_week"] = salesLastWeek.toJson();
    sales["month"] = salesMonth.toJson();
    sales["last_month_to_date"] = salesLastMonthToDate.toJson();
    // Moving hands over the finished tree without copying it; sales must not be used after this.
    json["sales"] = std::move(sales);
    // The nested braces make an object because each inner pair begins with a text key. The groups
    // below are built in the same way.
    json["cash"] = {{"total_base", cashTotalBase}, {"cheques_in_hand_base", cashChequesInHandBase}};
    json["receivables_due_today"] = {{"count", receivablesDueTodayCount},
                                     {"total_base", receivablesDueTodayTotalBase}};
    json["cheques_due_week"] = {{"received_count", chequesDueReceivedCount},
                                {"received_total_base", chequesDueReceivedTotalBase},
                                {"issued_count", chequesDueIssuedCount},
                                {"issued_total_base", chequesDueIssuedTotalBase}};
    json["below_min_count"] = belowMinCount;
    json["top_items"] = topItems;
    json["month_profit"] = {{"gross_profit", monthGrossProfit},
                            {"net_profit", monthNetProfit},
                            {"revenue", monthRevenue}};
    json["unpaid_invoices"] = {{"customers", unpaidCustomerInvoices},
                               {"suppliers", unpaidSupplierInvoices}};
    json["pending_approvals"] = pendingApprovals;
    json["generated_at"] = dateJson(generatedAt);
    return json;
}

}  // namespace rest

}  // namespace kelu
