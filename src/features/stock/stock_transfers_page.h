// StockTransfersPage: the list of internal transfers: the document filter bar (this month at
// start; dates and status, its search field hidden since the list has no search) over the
// paged list of the server's transfers, 50 a page. A row shows the number (or "draft #" and the
// id), the in-transit and status chips, the date and the number of lines, and opens the detail;
// the list loads again whenever that detail closes. With the create right a button and Ctrl+N
// open the new-transfer form, and the list loads again when it closes after a save.
#pragma once

#include "base/time/calendar_day.h"
#include "domain/filters/doc_filter_state.h"
#include "presentation/kit/list_page.h"

#include <functional>
#include <memory>
#include <string>

namespace kelu {

class StatusDocFilters;
class InventoryApi;

namespace rest {
struct StockTransferDoc;
}

namespace features::stock {

QVariant transferRowData(const rest::StockTransferDoc &doc, int role);

class StockTransfersPage : public ListPage {
    Q_OBJECT
public:
    StockTransfersPage(std::shared_ptr<InventoryApi> inventory, std::optional<AppSession> session,
                         std::function<void(const std::string &)> push, std::function<CalendarDay()> today = &localToday,
                         QWidget *parent = nullptr);

    StatusDocFilters *filterBar() const { return _bar; }
    const StatusDocFilterState &filterValue() const { return *_filter; }
    void changeFilter(StatusDocFilterState value);

private:
    struct Setup;
    StockTransfersPage(Setup setup, std::optional<AppSession> session, std::function<CalendarDay()> today);

    std::shared_ptr<StatusDocFilterState> _filter;
    StatusDocFilters *_bar = nullptr;
};

}  // namespace features::stock
}  // namespace kelu
