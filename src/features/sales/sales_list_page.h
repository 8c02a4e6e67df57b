// The three lists of the sales documents: the invoices, the returns and the receipt vouchers.
// Each is the document filter bar (starting on today) over the paged list of the server's
// documents, 25 a page, newest first; a row opens the document's detail, and the list loads
// again from page 1 whenever that detail closes. The invoice and return lists offer a new
// document (a button and Ctrl+N, with the create right) and load again when its form closes
// with a save.
#pragma once

#include "domain/filters/doc_filter_state.h"
#include "features/sales/sales_doc_form_page.h"
#include "presentation/kit/list_page.h"

#include <functional>
#include <memory>
#include <string>

namespace kelu {

class DocFilters;

namespace features::sales {

enum class SalesList { invoices, returns, receipts };

class SalesListPage : public ListPage {
    Q_OBJECT
public:
    SalesListPage(SalesList kind, SalesApis apis, std::optional<AppSession> session,
                    std::function<void(const std::string &)> push, std::function<CalendarDay()> today = &localToday,
                    QWidget *parent = nullptr);

    DocFilters *filterBar() const { return _bar; }
    const DocFilterState &filterValue() const { return *_filter; }
    // What the bar passes on: kept, shown, and the list loads page 1 again.
    void changeFilter(DocFilterState value);


private:
    struct Setup;
    SalesListPage(Setup setup, std::optional<AppSession> session);

    std::shared_ptr<DocFilterState> _filter;
    DocFilters *_bar = nullptr;
};

}  // namespace features::sales

}  // namespace kelu
