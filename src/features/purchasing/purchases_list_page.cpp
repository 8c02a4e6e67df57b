/*
 * Runs the list page for purchase invoices or purchase returns. purchasesDecl describes the list
 * to the ListPage base: its texts, rights, loader, row values and what a row or the create button
 * opens. The chosen filter and supplier live in objects that the loader and the page both point
 * to. A change therefore writes the new value there first and then refreshes the controller, and
 * the next load reads it. The supplier row is built anew after each choice, while the filter bar
 * is kept and given the new value.
 */
#include "features/purchasing/purchases_list_page.h"

#include "core/theme/app_tokens.h"
#include "data/api/parties/parties_api.h"
#include "data/api/purchasing/purchasing_api.h"
#include "features/purchasing/purchase_kinds.h"
#include "features/purchasing/purchase_rows.h"
#include "features/purchasing/purchasing_paths.h"
#include "features/purchasing/purchasing_texts.h"
#include "presentation/kit/calendar_day_qt.h"
#include "presentation/kit/paged_list_controller.h"
#include "presentation/kit/party_field.h"
#include "presentation/kit/status_doc_filters.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QStyle>
#include <QToolButton>

namespace kelu::features::purchasing {

// Exists because the loader is handed to the ListPage base before the page's own members are
// constructed. Both pointers are set on creation and are dereferenced without a check; having no
// supplier is an empty optional behind a set pointer.
struct PurchasesListPage::Shared {
    std::shared_ptr<StatusDocFilterState> filter;
    std::shared_ptr<std::optional<rest::PartyRef>> supplier;
};

namespace {

ListPageDecl purchasesDecl(const PurchasingApis &apis, bool isReturn, const std::shared_ptr<PurchasesListPage::Shared> &shared);

}  // namespace

PurchasesListPage::PurchasesListPage(PurchasingApis apis, bool isReturn, std::optional<AppSession> session,
                                         std::function<void(const std::string &)> push, CalendarDay today, QWidget *parent)
    : PurchasesListPage(std::move(apis), isReturn, std::move(session), std::move(push), today, [today] {
          // Runs in the argument list so that one Shared reaches the private constructor, which
          // uses it for both the declaration and the members.
          auto shared = std::make_shared<Shared>();
          shared->filter = std::make_shared<StatusDocFilterState>(StatusDocFilterState::thisMonth(today));
          shared->supplier = std::make_shared<std::optional<rest::PartyRef>>();
          return shared;
      }(), parent) {}

namespace {

// The parameters are taken by value because the coroutine can outlive the call that started it. A
// request under way also keeps its own filter when the user changes the page's.
QCoro::Task<Paginated<rest::PurchaseDoc>> purchasesPage(std::shared_ptr<PurchasingApi> api, QString kind, int page,
                                                        StatusDocFilterState filter, std::optional<std::int64_t> party) {
    PurchaseListQuery query;
    // Parts of the filter that are not set leave their query field at its default.
    if (filter.status) query.status = QString::fromStdString(*filter.status);
    query.partyId = party;
    if (filter.from) query.from = toQDate(*filter.from);
    if (filter.to) query.to = toQDate(*filter.to);
    if (!filter.search.empty()) query.q = QString::fromStdString(filter.search);
    query.page = page;
    co_return co_await api->list(kind, query);
}

ListPageDecl purchasesDecl(const PurchasingApis &apis, bool isReturn, const std::shared_ptr<PurchasesListPage::Shared> &shared) {
    const QString kind = purchaseKind(isReturn);
    ListPageDecl decl;
    decl.page.title = purchaseKindLabel(kind, true);
    decl.page.objectName = isReturn ? QStringLiteral("purchaseReturnsList") : QStringLiteral("purchaseInvoicesList");
    decl.page.viewPermission = "purchasing.documents.view";
    decl.page.lockText = PurchasingTexts::purNoViewRight();
    decl.page.emptyText = PurchasingTexts::purNoDocs();
    decl.pageSize = PurchasingApi::kPerPage;
    std::shared_ptr<PurchasingApi> api = apis.purchasing;
    // The state is read at load time through the shared pointer, so a refresh sees the latest
    // choice. The loader's own ListQuery is ignored, since the filter comes from the page's bar.
    decl.load = ListRows::pages<rest::PurchaseDoc>([api, kind, shared](int page, ListQuery) {
        const std::optional<std::int64_t> party = *shared->supplier ? std::optional<std::int64_t>((*shared->supplier)->id) : std::nullopt;
        return purchasesPage(api, kind, page, *shared->filter, party);
    });
    decl.rows = ListRows::roles<rest::PurchaseDoc>([isReturn](const rest::PurchaseDoc &row, int role) { return purchaseRowData(row, isReturn, role); });
    decl.delegate = [](QObject *parent) -> QAbstractItemDelegate * { return new PurchaseRowDelegate(parent); };
    decl.open = ListRows::opens<rest::PurchaseDoc>([isReturn](const rest::PurchaseDoc &row) {
        return isReturn ? Paths::purchaseReturnDetail(row.id) : Paths::purchaseDetail(row.id);
    });
    // A detail opened from a row: the list loads again when it closes, whatever it did.
    decl.rowReload = ListReload::always;
    const std::string newRoute = isReturn ? "/erp/inventory/purchase-returns/new" : "/erp/inventory/purchases/new";
    ListCreate create;
    create.label = purchaseKindLabel(kind);
    create.permission = "purchasing.documents.create";
    create.run = [newRoute](ListPage &page) { page.openOver(newRoute); };
    decl.create = std::move(create);
    return decl;
}

}  // namespace

// The base is initialised before the members, so purchasesDecl reads apis before it is moved into
// _apis. The members then point to the same filter and supplier objects as the loader.
PurchasesListPage::PurchasesListPage(PurchasingApis apis, bool isReturn, std::optional<AppSession> session,
                                         std::function<void(const std::string &)> push, CalendarDay, std::shared_ptr<Shared> shared,
                                         QWidget *parent)
    : ListPage(purchasesDecl(apis, isReturn, shared), std::move(session), std::move(push), parent),
      _apis(std::move(apis)), _filter(shared->filter), _supplier(shared->supplier) {
    // A locked page gets no filters, so the bar, field and clear button stay null and their
    // accessors return null.
    if (locked()) return;
    _buildSupplierRow();
    QPointer<PurchasesListPage> self = this;
    _bar = new StatusDocFilters(*_filter, [self](StatusDocFilterState value) {
        if (self) self->changeFilter(std::move(value));
    }, PurchasingTexts::purSearchHint());
    top()->addWidget(_bar);
}

// Deleting the old row also deletes the field and button inside it, so both pointers are set again
// below. On the first call the row is null and the delete does nothing.
void PurchasesListPage::_buildSupplierRow() {
    delete _supplierRow;
    _supplierRow = new QWidget;
    _supplierRow->setObjectName(QStringLiteral("supplierFilter"));
    auto *row = new QHBoxLayout(_supplierRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpace::s);
    PartyFieldSetup setup;
    setup.value = *_supplier;
    QPointer<PurchasesListPage> self = this;
    // An empty value from the field is ignored; the choice is removed through the clear button,
    // which calls chooseSupplier with no supplier.
    setup.onChanged = [self](std::optional<rest::PartyRef> value) {
        if (self && value) self->chooseSupplier(std::move(value));
    };
    _supplierField = new SupplierField(*_apis.parties, std::move(setup));
    row->addWidget(_supplierField, 1);
    // The old button went with its row, and without a supplier no new one is made.
    _clear = nullptr;
    if (*_supplier) {
        _clear = new QToolButton;
        _clear->setObjectName(QStringLiteral("clearSupplier"));
        _clear->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
        _clear->setToolTip(PurchasingTexts::purClearSupplier());
        _clear->setAutoRaise(true);
        connect(_clear, &QToolButton::clicked, this, [this] { chooseSupplier(std::nullopt); });
        row->addWidget(_clear);
    }
    top()->insertWidget(0, _supplierRow);
}

void PurchasesListPage::chooseSupplier(std::optional<rest::PartyRef> supplier) {
    *_supplier = std::move(supplier);
    // The field and its clear button follow the choice once the pick has finished.
    QPointer<PurchasesListPage> self = this;
    // The call may come from the field or the clear button itself, and rebuilding at once would
    // delete that widget while its handler is still running. The queued call waits for the event
    // loop, and the guard covers a page closed in between.
    QMetaObject::invokeMethod(this, [self] {
        if (self) self->_buildSupplierRow();
    }, Qt::QueuedConnection);
    if (controller()) controller()->refresh();
}

void PurchasesListPage::changeFilter(StatusDocFilterState value) {
    *_filter = std::move(value);
    // The bar is missing on a locked page. It is set here too because the filter can be changed by
    // a caller other than the bar.
    if (_bar) _bar->setValue(*_filter);
    if (controller()) controller()->refresh();
}

}  // namespace kelu::features::purchasing
