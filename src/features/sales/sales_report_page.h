// The three sales reports of the report catalog: sales by period, by item and by cashier. Each
// chooses a range (the 1st of the month to today at first) and, for the first two, a
// salesman; asks the server for the report (naming the measures only without the cost right,
// the cashier report naming none); and shows it in the report view. The item report filters
// the rows it received by the item's name as the user types.
#pragma once

#include "base/time/calendar_day.h"
#include "data/models/parties/party_lookups.h"
#include "data/models/reports/report_result.h"
#include "features/sales/sales_doc_form_page.h"
#include "presentation/kit/page.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kelu::features::sales {

enum class SalesReport { byPeriod, byItem, byCashier };

// The report's query filters: "filters[salesman_id]" when one is chosen, then, without the cost
// right, "measures[0]"… of the report; the cashier report sends none.
Json reportFilters(SalesReport report, std::optional<std::int64_t> salesmanId, bool showCost);
const char *reportKey(SalesReport report);

class SalesReportPage : public Page {
    Q_OBJECT
public:
    SalesReportPage(SalesReport report, SalesApis apis, std::optional<AppSession> session,
                      std::function<CalendarDay()> today = &localToday, QWidget *parent = nullptr);

    QPushButton *rangeButton() const { return _range; }
    QComboBox *salesmanChoice() const { return _salesman; }  // null for the cashier report
    QLineEdit *itemFilter() const { return _filter; }        // null but for the item report
    const std::optional<rest::ReportResult> &result() const { return _result; }
    void setRange(CalendarDay from, CalendarDay to);
    void chooseSalesman(std::optional<std::int64_t> id);
    void load();

private:
    void _show();

    SalesReport _report;
    SalesApis _apis;
    bool _showCost;
    CalendarDay _from;
    CalendarDay _to;
    std::function<CalendarDay()> _today;
    std::optional<std::int64_t> _salesmanId;
    QString _itemText;
    std::optional<rest::ReportResult> _result;
    QPushButton *_range = nullptr;
    QComboBox *_salesman = nullptr;
    QLineEdit *_filter = nullptr;
};

}  // namespace kelu::features::sales
