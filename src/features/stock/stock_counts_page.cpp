/*
 * Turns stock counts into list rows and starts new counts. The public constructor packs the list's
 * declaration and its own arguments into a Setup, and the private one hands that declaration to
 * ListPage and then requests the warehouses. Row painting and the page share one Links object,
 * which the warehouse answer fills, so names appear in rows already listed without another load of
 * the counts. Creating runs in two steps, the warehouse sheet and then the save, with a submission
 * key held on the page between tries.
 */
#include "features/stock/stock_counts_page.h"

#include "core/l10n/kit_texts.h"
#include "core/theme/app_palette.h"
#include "core/utils/fmt.h"
#include "data/api/inventory/inventory_api.h"
#include "domain/stock/count_entries.h"
#include "features/stock/count_warehouse_sheet.h"
#include "features/stock/stock_paths.h"
#include "features/stock/stock_row_delegate.h"
#include "features/stock/stock_texts.h"
#include "features/stock/stock_view_parts.h"
#include "presentation/kit/doc_labels.h"
#include "presentation/kit/paged_list_controller.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/snackbar.h"

#include <QListView>
#include <QPointer>

namespace kelu::features::stock {

namespace {

// The chip follows the status together with whether a freeze time is set, as countChipOf sorts
// them. Statuses it sorts as other keep their raw text, so an unfamiliar status still shows
// something readable.
StockMark countChip(const rest::StockCountDoc &doc) {
    const bool frozen = doc.frozenAt.has_value();
    switch (kelu::stock::countChipOf(doc.status, frozen)) {
    case kelu::stock::CountChip::frozen: return {StockTexts::countFrozenChip(), AppColor::info};
    case kelu::stock::CountChip::draft: return {StockTexts::countDraft(), AppColor::amber};
    case kelu::stock::CountChip::posted: return {StockTexts::countPostedStatus(), AppColor::success};
    case kelu::stock::CountChip::cancelled:
    case kelu::stock::CountChip::closed: {
        // These two take their words from the shared document labels and only the colour is chosen
        // here: cancelled is red even when the count was frozen, and otherwise a frozen count is
        // blue and an unfrozen one amber.
        const DocStatusLook look = docStatusLook(QString::fromStdString(doc.status));
        const bool cancelled = doc.status == "cancelled";
        return {look.label, cancelled ? AppColor::error : frozen ? AppColor::info : AppColor::amber};
    }
    case kelu::stock::CountChip::other: break;
    }
    return {QString::fromStdString(doc.status), frozen ? AppColor::info : AppColor::amber};
}

}  // namespace

// Answers one delegate role at a time and leaves roles it doesn't know empty. It reads the names
// map at each call, so a map filled later changes the result for the same document.
QVariant countRowData(const rest::StockCountDoc &doc, const std::map<std::int64_t, QString> &warehouses, int role) {
    switch (role) {
    case Qt::DisplayRole:
    case StockRole::title: return titleOr(doc.number, StockTexts::stockDraftHash(), doc.id);
    case StockRole::chips: return stockMarks({countChip(doc)});
    case StockRole::lines: {
        QString warehouse = KitTexts::dash();
        if (doc.warehouseId) {
            const auto found = warehouses.find(*doc.warehouseId);
            // An id missing from the map shows as its number, so warehouse 7 reads "#7"; a count
            // with no warehouse at all keeps the dash.
            warehouse = found != warehouses.end() ? found->second : QStringLiteral("#") + QString::number(*doc.warehouseId);
        }
        QString line = warehouse + QStringLiteral(" · ") + Fmt::date(doc.documentDate);
        if (doc.linesCount) line += QStringLiteral(" · ") + QString::number(*doc.linesCount) + StockTexts::countLinesSuffix();
        return stockMarks({{line, QColor()}});
    }
    case StockRole::chevron: return true;
    default: return {};
    }
}

// Carries the constructor's arguments across the delegation, because ListPage needs its
// declaration before any member of this page exists.
struct StockCountsPage::Setup {
    ListPageDecl decl;
    std::function<void(const std::string &)> go;
    std::shared_ptr<Links> links;
    std::shared_ptr<InventoryApi> inventory;
    std::function<void(const std::string &)> push;
    std::function<CalendarDay()> today;
};

StockCountsPage::StockCountsPage(std::shared_ptr<InventoryApi> inventory, std::optional<AppSession> session,
                                     std::function<void(const std::string &)> push, std::function<CalendarDay()> today,
                                     QWidget *parent)
    : StockCountsPage(
          [&] {
              Setup setup;
              setup.inventory = inventory;
              setup.push = push;
              setup.today = today;
              setup.links = std::make_shared<Links>();
              // The row closure is made before the page, so it holds the shared Links and not a
              // pointer to the page. The constructor below later puts the same object in _links.
              std::shared_ptr<Links> links = setup.links;
              ListPageDecl &decl = setup.decl;
              decl.page.title = StockTexts::countsTitle();
              decl.page.objectName = QStringLiteral("stockCounts");
              decl.page.viewPermission = "inventory.counts.view";
              decl.page.lockText = StockTexts::countsNoRight();
              decl.page.loadFailedText = StockTexts::stockLoadFailed();
              decl.page.emptyText = StockTexts::noCounts();
              decl.filters = {{StockTexts::stockAll(), QString()},
                              {StockTexts::countDraft(), QStringLiteral("draft")},
                              {StockTexts::countPostedStatus(), QStringLiteral("posted")}};
              decl.pageSize = InventoryApi::kCountsPerPage;
              decl.load = ListRows::pages<rest::StockCountDoc>([inventory](int page, ListQuery query) {
                  // The segment for all has an empty filter, which is sent as no status.
                  std::optional<QString> status;
                  if (!query.filter.isEmpty()) status = query.filter;
                  return inventory->counts(page, status);
              });
              decl.rows = [links](const std::any &row, int, int role) {
                  return countRowData(std::any_cast<const rest::StockCountDoc &>(row), links->names, role);
              };
              decl.delegate = [](QObject *parent) -> QAbstractItemDelegate * { return new StockRowDelegate(parent); };
              decl.open = ListRows::opens<rest::StockCountDoc>([](const rest::StockCountDoc &row) { return Paths::countDetail(row.id); });
              decl.create = ListCreate{StockTexts::newCount(), "inventory.counts.create", [](ListPage &page) {
                                           if (auto *screen = qobject_cast<StockCountsPage *>(&page)) screen->create();
                                       }};
              // A count opened from a row: the list loads again when it closes, whatever it did.
              decl.rowReload = ListReload::always;
              setup.go = push;
              return setup;
          }(),
          std::move(session)) {
    setParent(parent);
}

// The base takes decl first and copies go; the members then move out what is left of setup. None
// of these moves touches a field that a later initialiser reads.
StockCountsPage::StockCountsPage(Setup setup, std::optional<AppSession> session)
    : ListPage(std::move(setup.decl), std::move(session), setup.go),
      _inventory(std::move(setup.inventory)),
      _push(std::move(setup.push)),
      _today(std::move(setup.today)),
      _links(std::move(setup.links)) {
    _links->page = this;
    // Without the view right no warehouses are requested, and warehousesLoaded stays false.
    if (locked()) return;
    std::shared_ptr<Links> links = _links;
    QPointer<StockCountsPage> self = this;
    tasks()->start(
        _inventory->warehouses(),
        [self, links](std::vector<rest::Warehouse> all) {
            for (rest::Warehouse &warehouse : all) {
                // Inactive warehouses get neither a name nor a place in the sheet, so their counts
                // show the number.
                if (!warehouse.isActive) continue;
                // The name has to be read before the warehouse is moved into active on the next
                // line.
                links->names[warehouse.id] = QString::fromStdString(warehouse.name);
                links->active.push_back(std::move(warehouse));
            }
            links->loaded = true;
            // A repaint is enough, since rows look the names up while they are painted. Links is
            // filled even if the page has gone; only this step needs the page.
            if (self && self->list()) self->list()->list()->viewport()->update();
        },
        [links](std::exception_ptr) { links->loaded = true; });
}

void StockCountsPage::create() {
    std::vector<rest::Warehouse> offered;
    // Without a session nothing is narrowed and the whole active list is offered.
    for (const rest::Warehouse &warehouse : _links->active) {
        if (!session() || session()->scopes.allowsWarehouse(warehouse.id)) offered.push_back(warehouse);
    }
    if (offered.empty()) {
        showError(this, StockTexts::noWarehouseForYou());
        return;
    }
    QPointer<StockCountsPage> self = this;
    tasks()->start(pickCountWarehouse(this, offered), [self](std::optional<std::int64_t> warehouse) {
        if (!self || !warehouse) return;
        // The day is read after the choice, so a sheet left open past midnight still gives the
        // current date.
        const QString date = QString::fromStdString(apiDate(self->_today()));
        // The old key must end before forTry is called below. If a try for warehouse 3 got no
        // answer, choosing 3 again reuses its key, while choosing 5 ends it and the request goes
        // out under a new one.
        if (self->_countWarehouse != *warehouse) self->_countKey.ended();
        self->_countWarehouse = *warehouse;
        self->tasks()->start(
            self->_inventory->saveCount(date, *warehouse, self->_countKey.forTry()),
            [self](rest::StockCountDoc made) {
                if (!self) return;
                // Ending the key on success makes the next count a separate one, even for the same
                // warehouse.
                self->_countKey.ended();
                self->controller()->refresh();
                if (self->_push) self->_push(Paths::countDetail(made.id));
            },
            [self](std::exception_ptr error) {
                if (!self) return;
                // The error is passed along so that the key itself decides whether this try is
                // over or may be repeated.
                self->_countKey.ended(error);
                showError(self, failureText(error, StockTexts::createCountFailed()));
            });
    });
}

}  // namespace kelu::features::stock
