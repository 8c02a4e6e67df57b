// PurchasesScreen: the paged list of purchase invoices or of purchase returns, 50 a page, newest
// first, narrowed by a supplier (the supplier field, with a clear button while one is chosen)
// and by the filter bar's dates, status and search (number or supplier reference). Every change
// reloads from page 1. A row opens the document's detail and the list reloads when it closes;
// the new-document button (and Ctrl+N, with the create right) opens the form and reloads after
// a save.
#pragma once

#include "data/models/parties/party_ref.h"
#include "domain/filters/doc_filter_state.h"
#include "features/purchasing/purchasing_apis.h"
#include "presentation/kit/list_page.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QToolButton;

namespace kelu {

class StatusDocFilters;
class PartyField;

namespace features::purchasing {

class PurchasesListPage : public ListPage {
    Q_OBJECT
public:
    // today: the day the filter's month starts from.
    PurchasesListPage(PurchasingApis apis, bool isReturn, std::optional<AppSession> session,
                        std::function<void(const std::string &)> push, CalendarDay today, QWidget *parent = nullptr);

    const StatusDocFilterState &filterState() const { return *_filter; }
    const std::optional<rest::PartyRef> &supplier() const { return *_supplier; }
    void changeFilter(StatusDocFilterState value);
    void chooseSupplier(std::optional<rest::PartyRef> supplier);
    StatusDocFilters *filterBar() const { return _bar; }
    PartyField *supplierField() const { return _supplierField; }
    QToolButton *clearSupplierButton() const { return _clear; }

public:
    // What the list's loader and row actions share with the page.
    struct Shared;

private:
    PurchasesListPage(PurchasingApis apis, bool isReturn, std::optional<AppSession> session,
                        std::function<void(const std::string &)> push, CalendarDay today, std::shared_ptr<Shared> shared,
                        QWidget *parent);
    void _buildSupplierRow();

    PurchasingApis _apis;
    std::shared_ptr<StatusDocFilterState> _filter;
    std::shared_ptr<std::optional<rest::PartyRef>> _supplier;
    StatusDocFilters *_bar = nullptr;
    QWidget *_supplierRow = nullptr;
    PartyField *_supplierField = nullptr;
    QToolButton *_clear = nullptr;
};

}  // namespace features::purchasing

}  // namespace kelu
