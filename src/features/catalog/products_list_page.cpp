/*
 * Builds the back office's list of items on the general ListPage. productsDecl describes the page:
 * how a page of items is fetched and filtered, what a row shows, which delegate paints it and what
 * the user's rights allow. The constructor then adds what the declaration does not cover:
 * repainting when pictures arrive, clicks on zones inside a row, and the item groups of the
 * filter. A click goes from eventFilter to toggleRow or openPicture; a toggle is confirmed first
 * and then run by the base's runAction.
 */
#include "features/catalog/products_list_page.h"

#include "data/api/catalog/catalog_api.h"
#include "features/catalog/catalog_paths.h"
#include "features/catalog/catalog_texts.h"
#include "features/catalog/failure_text.h"
#include "features/catalog/item_row.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/image_loader.h"
#include "presentation/kit/image_viewer.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"

#include <QComboBox>
#include <QListView>
#include <QMouseEvent>

namespace kelu::features::catalog {

namespace {

const std::string kItemsView = "catalog.items.view";
const std::string kItemsCreate = "catalog.items.create";
const std::string kItemsUpdate = "catalog.items.update";

// The parameters are taken by value because the coroutine can outlive the call that started it;
// its own copy of the pointer keeps the endpoint object alive until the answer comes.
QCoro::Task<Paginated<rest::Item>> itemsPage(std::shared_ptr<CatalogApi> api, int page, ListQuery query) {
    ItemListQuery filter;
    if (!query.search.isEmpty()) filter.q = query.search;
    bool numeric = false;
    // Only a choice that parses as a number filters: "7" sets groupId to 7, while the entry for
    // all groups carries QString(), which does not parse and leaves groupId unset.
    const std::int64_t group = query.choices["group_id"].toLongLong(&numeric);
    if (numeric) filter.groupId = group;
    co_return co_await api->items(page, filter);
}

// Holds the endpoint object while the toggle runs; its answer is not read.
QCoro::Task<ListActionEnd> toggleItemOf(std::shared_ptr<CatalogApi> api, std::int64_t id) {
    co_await api->toggleItem(id);
    // Reached only when the request did not throw; a failure leaves as an exception, for
    // orFailWith in toggleRow.
    co_return ListActionEnd::done;
}

// Without a session no right is granted.
bool sessionCan(const std::optional<AppSession> &session, const std::string &right) { return session && session->can(right); }

// The rights are read once, while the declaration is made, so a later change of them needs a new
// page. The images pointer is kept by the delegate factory and not owned by it.
ListPageDecl productsDecl(std::shared_ptr<CatalogApi> api, const std::optional<AppSession> &session, ImageLoader *images,
                          std::shared_ptr<ItemRowDelegate *> made) {
    ListPageDecl decl;
    decl.page.title = CatalogTexts::itemsTitle();
    decl.page.objectName = QStringLiteral("productsScreen");
    decl.page.viewPermission = kItemsView;
    decl.page.emptyText = CatalogTexts::noItems();
    decl.searchHint = CatalogTexts::itemsSearchHint();
    // Starts with the entry for all groups alone; _loadGroups appends the others once they are
    // fetched.
    decl.choices = {ListChoice{"group_id", CatalogTexts::groupFilter(), {ListFilter{CatalogTexts::allGroups(), QString()}}}};
    decl.pageSize = CatalogApi::kItemsPerPage;
    decl.load = ListRows::pages<rest::Item>([api](int page, ListQuery query) { return itemsPage(api, page, std::move(query)); });
    decl.rows = ListRows::roles<rest::Item>([](const rest::Item &item, int role) -> QVariant {
        if (role == Qt::DisplayRole || role == ListRole::title) return QString::fromStdString(item.name);
        if (role == ListRole::subtitle) return itemCodeLine(item);
        return {};
    });
    const bool mayUpdate = sessionCan(session, kItemsUpdate);
    // The base calls this factory, so the page cannot take the delegate from a return value; the
    // factory leaves it in the shared box made, where the constructor picks it up.
    decl.delegate = [images, mayUpdate, made](QObject *parent) -> QAbstractItemDelegate * {
        auto *delegate = new ItemRowDelegate(images, mayUpdate, parent);
        *made = delegate;
        return delegate;
    };
    // Without the update right no open handler is set, so rows do not lead to the edit form.
    if (mayUpdate) decl.open = ListRows::opens<rest::Item>([](const rest::Item &item) { return Paths::productEdit(item.id); });
    decl.rowReload = ListReload::onResult;
    decl.create = ListCreate{CatalogTexts::add(), kItemsCreate, [](ListPage &page) { page.openOver("/erp/products/new"); }};
    return decl;
}

}  // namespace

ProductsListPage::ProductsListPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session,
                                       std::function<void(const std::string &)> push, ImageLoader *images, QWidget *parent)
    : ProductsListPage(api, session, push, images ? images : new ImageLoader(nullptr, 2 * ItemRowDelegate::kThumb),
                         std::make_shared<ItemRowDelegate *>(nullptr), parent) {}

// The base is initialised before the members, so productsDecl copies api before it is moved into
// _api.
ProductsListPage::ProductsListPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session,
                                       std::function<void(const std::string &)> push, ImageLoader *images,
                                       std::shared_ptr<ItemRowDelegate *> made, QWidget *parent)
    : ListPage(productsDecl(api, session, images, made), session, push, parent), _api(std::move(api)), _images(images) {
    // Takes over a loader that nobody owns, such as the one made above; a loader with a parent
    // stays with that parent.
    if (!_images->parent()) _images->setParent(this);
    // Must come after the base is built. If the factory has not run by then this is null, and
    // eventFilter leaves everything to the base.
    _delegate = *made;
    if (locked()) return;
    // The viewport is the connection's context, so the connection ends with it even if a shared
    // loader lives longer.
    connect(_images, &ImageLoader::loaded, list()->list()->viewport(), [this] { list()->list()->viewport()->update(); });
    list()->list()->viewport()->installEventFilter(this);
    list()->list()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The name is "choice_" plus the key used in productsDecl; if the key changes, this must
    // follow, or _groups is null and no groups are loaded.
    _groups = findChild<QComboBox *>(QStringLiteral("choice_group_id"));
    _loadGroups();
}

// Handles left clicks on the zones the delegate paints, which are not widgets of their own. The
// press is swallowed and the action runs on release. Qt sends a double click in place of the
// second press, so it is swallowed as well.
bool ProductsListPage::eventFilter(QObject *watched, QEvent *event) {
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (!_delegate || watched != list()->list()->viewport() || (!press && !release)) return ListPage::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton) return ListPage::eventFilter(watched, event);
    const auto [zone, row] = _delegate->zoneAt(list()->list(), mouse->position().toPoint());
    if (zone == ItemRowDelegate::Zone::none) return ListPage::eventFilter(watched, event);
    if (release) {
        if (zone == ItemRowDelegate::Zone::toggle) toggleRow(row);
        else openPicture(row);
    }
    // Keeps the event from the list view, so a click on a zone does not also act as a click on the
    // row.
    return true;
}

void ProductsListPage::_loadGroups() {
    if (!_groups) return;
    // Stays disabled until one of the callbacks below runs. After a failure it is enabled again
    // with the entry for all groups, and the list remains usable.
    _groups->setEnabled(false);
    // The answer may come after the page is gone; the callbacks check this pointer before they
    // touch it.
    QPointer<ProductsListPage> self = this;
    tasks()->start(
        _api->groups(),
        [self](std::vector<rest::ItemGroup> groups) {
            if (!self) return;
            for (const rest::ItemGroup &group : groups) {
                // The id is stored as text, which itemsPage parses back into a number.
                self->_groups->addItem(CatalogTexts::groupFilter() + QStringLiteral(": ") + QString::fromStdString(group.name),
                                       QString::number(group.id));
            }
            self->_groups->setEnabled(true);
        },
        [self](std::exception_ptr) {
            if (self) self->_groups->setEnabled(true);
        });
}

void ProductsListPage::toggleRow(int row) {
    if (row < 0 || row >= list()->model()->dataRows() || rowBusy(row)) return;
    // The cast matches the rest::Item type the rows are declared with in productsDecl; another
    // type would throw. The copy stays valid whatever happens to the model while the question is
    // open.
    const rest::Item item = std::any_cast<rest::Item>(list()->model()->rowAt(row));
    const QString name = QStringLiteral("\"") + QString::fromStdString(item.name) + QStringLiteral("\"");
    ConfirmOptions options;
    options.destructive = item.isActive;
    options.confirmLabel = item.isActive ? CatalogTexts::deactivate() : CatalogTexts::activate();
    const QString title = item.isActive ? CatalogTexts::deactivateItemTitle() : CatalogTexts::activateItemTitle();
    const QString message = (item.isActive ? CatalogTexts::deactivateItemAsk() : CatalogTexts::activateItemAsk()) + name + CatalogTexts::askEnd();
    QPointer<ProductsListPage> self = this;
    // The id is remembered along with the row: if row 3 held item 12 when the question opened and
    // holds item 15 at the yes, nothing is sent.
    const std::int64_t id = item.id;
    tasks()->start(confirmAction(this, message, title, options), [self, row, id](bool yes) {
        if (!self || !yes) return;
        // The list may have changed while the question was open.
        if (row >= self->list()->model()->dataRows() || std::any_cast<rest::Item>(self->list()->model()->rowAt(row)).id != id) return;
        std::shared_ptr<CatalogApi> api = self->_api;
        // The action holds its own api pointer and id and ignores the row value it is given, so it
        // toggles exactly the item that was confirmed.
        ListAction action{QString(), std::string(), [api, id](const std::any &) { return orFailWith(toggleItemOf(api, id), CatalogTexts::statusFailed()); },
                          CatalogTexts::statusUpdated()};
        self->runAction(row, action);
    });
}

// Changes nothing, so unlike toggleRow it does not turn away a busy row; the viewer shares the
// loader of the thumbnails.
void ProductsListPage::openPicture(int row) {
    if (row < 0 || row >= list()->model()->dataRows()) return;
    const rest::Item item = std::any_cast<rest::Item>(list()->model()->rowAt(row));
    tasks()->start(showImageViewer(this, QString::fromStdString(item.name), itemPictureUrl(item), QString::fromStdString(item.sku), _images),
                   [] {});
}

}  // namespace kelu::features::catalog
