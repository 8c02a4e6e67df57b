// VoucherListPage: the receipt vouchers or the payment vouchers of the accounting back office,
// 50 a page, newest first, under the accounting filter bar (this month at first, the status, the
// search by number or reference). A row shows the number with the status chip, the party, the
// purpose, the first line's method, the date and the total; it opens the voucher's detail, and
// the list loads again from page 1 whenever that detail closes. With the create right a button
// (and Ctrl+N) opens the voucher form, and the list loads again when the form saved.
#pragma once

#include "domain/filters/doc_filter_state.h"
#include "presentation/kit/list_page.h"

#include <functional>
#include <memory>
#include <string>

namespace kelu {

class AccDocFilters;
class TreasuryApi;

namespace features::vouchers {

class VoucherListPage : public ListPage {
    Q_OBJECT
public:
    VoucherListPage(QString kind, std::shared_ptr<TreasuryApi> treasury, std::optional<AppSession> session,
                    std::function<void(const std::string &)> push, std::function<CalendarDay()> today = &localToday,
                    QWidget *parent = nullptr);

    AccDocFilters *filterBar() const { return _bar; }
    const AccDocFilterState &filterValue() const { return *_filter; }
    // What the bar passes on: kept, and the list loads page 1 again.
    void changeFilter(AccDocFilterState value);


private:
    struct Setup;
    VoucherListPage(Setup setup, std::optional<AppSession> session);

    std::shared_ptr<AccDocFilterState> _filter;
    AccDocFilters *_bar = nullptr;
};

}  // namespace features::vouchers

}  // namespace kelu
