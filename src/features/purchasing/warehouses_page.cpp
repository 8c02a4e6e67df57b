/*
 * Lists the warehouses the session's scopes allow and lets a person with the update right edit,
 * add, stop, activate or make one the default. The declaration is built before the page, so its
 * callbacks reach the page through a Shared object, which also keeps the last loaded warehouses by
 * id. Opening a row gives a "warehouse:<id>" route that the page itself turns into a dialog. The
 * quick changes of the row menu bypass the dialog: they resend the whole warehouse with one flag
 * altered.
 */
#include "features/purchasing/warehouses_page.h"

#include "core/theme/app_palette.h"
#include "data/api/inventory/inventory_api.h"
#include "features/purchasing/purchasing_texts.h"
#include "features/purchasing/warehouse_body.h"
#include "features/purchasing/warehouse_dialog.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/person_row_delegate.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/kit/warehouse_dropdown.h"

#include <QColor>
#include <QPointer>

namespace kelu::features::purchasing {

namespace {

const std::string kWarehouseUpdate = "inventory.warehouses.update";
// A prefix used inside this page only: a row gives, for example, "warehouse:7", and the
// constructor's route callback takes the id back out.
const char *const kWarehouseRoute = "warehouse:";

// Fills every field of the entry, because a save sends the whole warehouse: one left out would go
// back as its default, so a stopped warehouse would become active.
WarehouseEntry entryOfWarehouse(const rest::Warehouse &warehouse) {
    WarehouseEntry entry;
    entry.code = warehouse.code;
    entry.name = warehouse.name;
    entry.branchId = warehouse.branchId;
    entry.type = warehouse.type;
    entry.inventoryAccountId = warehouse.inventoryAccountId;
    entry.isDefault = warehouse.isDefault;
    entry.isActive = warehouse.isActive;
    return entry;
}

// A quick change of the row menu: the whole warehouse with one flag changed.
QCoro::Task<ListActionEnd> saveWarehouseFlag(QPointer<QWidget> page, std::shared_ptr<InventoryApi> api, rest::Warehouse warehouse,
                                    std::optional<bool> isDefault, std::optional<bool> isActive, QString successText) {
    WarehouseEntry entry = entryOfWarehouse(warehouse);
    // An empty optional leaves that flag as it was loaded.
    if (isDefault) entry.isDefault = *isDefault;
    if (isActive) entry.isActive = *isActive;
    Json body = warehouseBody(entry);
    // The id is always given here, so the call concerns this existing warehouse.
    const std::optional<std::int64_t> id = warehouse.id;
    std::exception_ptr failure;
    try {
        co_await api->saveWarehouse(std::move(body), id);
    } catch (...) {
        // Kept until after the page test, since a message can be shown only on a page that still
        // exists.
        failure = std::current_exception();
    }
    if (!page) co_return ListActionEnd::declined;
    if (failure) {
        showError(page, TaskLauncher::messageOf(failure, PurchasingTexts::purQuickSaveFailed()));
        co_return ListActionEnd::declined;
    }
    showSuccess(page, successText);
    co_return ListActionEnd::done;
}

QCoro::Task<ListActionEnd> makeDefault(QPointer<QWidget> page, std::shared_ptr<InventoryApi> api, rest::Warehouse warehouse) {
    QString message = PurchasingTexts::purDefaultQuestion().replace(QStringLiteral("{n}"), QString::fromStdString(warehouse.name));
    QString title = PurchasingTexts::purDefaultTitle();
    ConfirmOptions options;
    options.confirmLabel = PurchasingTexts::purSetAction();
    options.destructive = false;
    const bool yes = co_await confirmAction(page, std::move(message), std::move(title), std::move(options));
    // The page may have been closed while the question was open; nothing is sent then.
    if (!yes || !page) co_return ListActionEnd::declined;
    // Only the default flag is set; the empty second optional keeps the active state. No other
    // warehouse is changed from here.
    const std::optional<bool> flag = true;
    const std::optional<bool> none;
    QString success = PurchasingTexts::purDefaultSet();
    co_return co_await saveWarehouseFlag(page, std::move(api), std::move(warehouse), flag, none, std::move(success));
}

}  // namespace

QVariant warehouseRow(const rest::Warehouse &warehouse, int role) {
    switch (role) {
    case Qt::DisplayRole:
    case ListRole::title: return QString::fromStdString(warehouse.name);
    case PersonRole::lines: return QStringList{QString::fromStdString(warehouse.code) + QStringLiteral(" · ") + warehouseTypeLabel(warehouse.type)};
    // An invalid QVariant stands for no badge on a warehouse that is not the default.
    case PersonRole::badge: return warehouse.isDefault ? personChip(PurchasingTexts::whDefaultChip(), AppColor::success) : QVariant();
    case PersonRole::chips:
        if (warehouse.isActive) return QVariantList{};
        return QVariantList{personChip(PurchasingTexts::purStoppedChip(), AppColor::error)};
    case PersonRole::avatar: return QVariant::fromValue(warehouse.isActive ? QColor(AppColor::primary) : QColor(AppColor::error));
    case PersonRole::avatarOff: return !warehouse.isActive;
    default: return {};
    }
}

// Held by the callbacks of the declaration and by the page. page is null until the constructor's
// body runs and after the page is destroyed, so callbacks test it before calling the page; shown
// maps an id to the warehouse as last loaded.
struct WarehousesPage::Shared {
    QPointer<WarehousesPage> page;
    std::map<std::int64_t, rest::Warehouse> shown;
};

namespace {

// Declared ahead of its definition below, with the Shared type already complete.
QCoro::Task<std::vector<rest::Warehouse>> allowedWarehouses(std::shared_ptr<InventoryApi> api, std::optional<UserScopes> scopes,
                                                            std::shared_ptr<WarehousesPage::Shared> shared);

}  // namespace

// Makes the Shared first, because the base class's callbacks and the page's own member must hold
// the same one.
WarehousesPage::WarehousesPage(std::shared_ptr<InventoryApi> api, std::optional<AppSession> session, QWidget *parent)
    : WarehousesPage(std::move(api), std::move(session), std::make_shared<Shared>(), parent) {}

namespace {

QCoro::Task<std::vector<rest::Warehouse>> allowedWarehouses(std::shared_ptr<InventoryApi> api, std::optional<UserScopes> scopes,
                                                            std::shared_ptr<WarehousesPage::Shared> shared) {
    const std::vector<rest::Warehouse> all = co_await api->warehouses();
    // Without a session there are no scopes, and a null pointer is passed in their place.
    std::vector<rest::Warehouse> kept = keptWarehouses(all, false, scopes ? &*scopes : nullptr);
    // The map is replaced only after the request has succeeded, so a failed load leaves the
    // earlier rows open to lookup. Afterwards it holds exactly the warehouses returned to the
    // list.
    shared->shown.clear();
    for (const rest::Warehouse &one : kept) shared->shown[one.id] = one;
    co_return kept;
}

ListPageDecl warehousesDecl(const std::shared_ptr<InventoryApi> &api, const std::optional<AppSession> &session,
                            const std::shared_ptr<WarehousesPage::Shared> &shared) {
    // Worked out once, when the page is built.
    const bool mayEdit = session && session->can(kWarehouseUpdate);
    std::optional<UserScopes> scopes;
    if (session) scopes = session->scopes;
    ListPageDecl decl;
    decl.page.title = PurchasingTexts::purWarehousesTitle();
    decl.page.objectName = QStringLiteral("warehousesScreen");
    decl.page.viewPermission = "inventory.warehouses.view";
    decl.page.lockText = PurchasingTexts::purNoWarehousesRight();
    decl.page.emptyText = PurchasingTexts::purNoWarehouses();
    decl.load = ListRows::whole<rest::Warehouse>([api, scopes, shared] { return allowedWarehouses(api, scopes, shared); });
    decl.rows = ListRows::roles<rest::Warehouse>(&warehouseRow);
    decl.delegate = [](QObject *parent) -> QAbstractItemDelegate * { return new PersonRowDelegate(parent); };
    // Without the update right no open callback is set, so a row gives no route to the edit
    // dialog.
    if (mayEdit) {
        decl.open = ListRows::opens<rest::Warehouse>([](const rest::Warehouse &row) { return kWarehouseRoute + std::to_string(row.id); });
    }
    decl.menu = [api, shared](const std::any &row) {
        const rest::Warehouse &warehouse = std::any_cast<const rest::Warehouse &>(row);
        std::vector<ListAction> actions;
        ListAction edit;
        edit.label = PurchasingTexts::purEditAction();
        edit.permission = kWarehouseUpdate;
        // openForm() refreshes the list itself once the dialog is accepted; this action ends as
        // soon as the dialog is open, too early for a reload.
        edit.reloads = false;
        edit.run = [shared](const std::any &chosen) -> QCoro::Task<ListActionEnd> {
            if (shared->page) shared->page->openForm(std::any_cast<const rest::Warehouse &>(chosen));
            co_return ListActionEnd::done;
        };
        actions.push_back(std::move(edit));
        // What the menu offers depends on both flags. An active warehouse that is not the default
        // gets edit, set default and stop; a stopped one gets edit and activate; the default one
        // gets edit alone, so it cannot be stopped from here.
        if (!warehouse.isDefault && warehouse.isActive) {
            ListAction setDefault;
            setDefault.label = PurchasingTexts::purSetDefaultAction();
            setDefault.permission = kWarehouseUpdate;
            setDefault.run = [api, shared](const std::any &chosen) -> QCoro::Task<ListActionEnd> {
                QPointer<QWidget> page = shared->page.data();
                return makeDefault(page, api, std::any_cast<const rest::Warehouse &>(chosen));
            };
            actions.push_back(std::move(setDefault));
        }
        if (!warehouse.isDefault) {
            ListAction toggle;
            toggle.label = warehouse.isActive ? PurchasingTexts::purStopAction() : PurchasingTexts::purActivateAction();
            toggle.permission = kWarehouseUpdate;
            toggle.run = [api, shared](const std::any &chosen) -> QCoro::Task<ListActionEnd> {
                const rest::Warehouse &target = std::any_cast<const rest::Warehouse &>(chosen);
                QPointer<QWidget> page = shared->page.data();
                // The new state is the opposite of the one in the chosen row, and the default flag
                // is left alone.
                return saveWarehouseFlag(page, api, target, std::nullopt, !target.isActive, PurchasingTexts::purStateUpdated());
            };
            actions.push_back(std::move(toggle));
        }
        return actions;
    };
    ListCreate create;
    create.label = PurchasingTexts::purNewWarehouse();
    create.permission = kWarehouseUpdate;
    // An empty optional opens the dialog for a new warehouse; the list is refreshed by openForm().
    create.run = [shared](ListPage &) {
        if (shared->page) shared->page->openForm(std::nullopt);
    };
    decl.create = std::move(create);
    return decl;
}

}  // namespace

// The base class is initialised before the members, so api and shared are still whole when the
// declaration is built from them and are moved only afterwards.
WarehousesPage::WarehousesPage(std::shared_ptr<InventoryApi> api, std::optional<AppSession> session, std::shared_ptr<Shared> shared,
                               QWidget *parent)
    : ListPage(warehousesDecl(api, session, shared), session,
               [shared](const std::string &route) {
                   // A row opens its warehouse's dialog.
                   if (!shared->page || route.rfind(kWarehouseRoute, 0) != 0) return;
                   // For "warehouse:7" the ten characters of the prefix are cut off and "7" is
                   // parsed. std::stoll throws on text that is not a number, so routes with this
                   // prefix must end in an id.
                   const std::int64_t id = std::stoll(route.substr(std::string(kWarehouseRoute).size()));
                   // An id that the last load did not return is ignored.
                   if (const auto found = shared->shown.find(id); found != shared->shown.end()) shared->page->openForm(found->second);
               },
               parent),
      _api(std::move(api)), _shared(std::move(shared)) {
    // From here on the callbacks can reach the page.
    _shared->page = this;
}

// Row, menu and create button all come through here, so the right is tested once more at the
// common point.
void WarehousesPage::openForm(std::optional<rest::Warehouse> warehouse) {
    if (!can(kWarehouseUpdate)) return;
    auto *dialog = new WarehouseDialog(this, _api, std::move(warehouse), session());
    QPointer<WarehousesPage> self = this;
    // With the page as context object, Qt drops the connection when the page is destroyed. Only an
    // accepted dialog reloads the list; a cancelled one leaves it as it is.
    connect(dialog, &QDialog::finished, this, [self](int result) {
        if (self && result == QDialog::Accepted) self->refresh();
    });
    // open() returns at once, which is why the result is taken from the finished signal.
    dialog->open();
}

}  // namespace kelu::features::purchasing
