// WarehousesScreen: the warehouses the user's scope allows, in the server's order: the code's
// badge in green (red when inactive), the name with "افتراضي" for the default one, the type.
// With the update right a row opens the edit dialog, its menu (button or right click) offers
// edit, "make default" (after a question; only for an active warehouse that is not the default)
// and stop or activate (not for the default), and "مستودع جديد" (and Ctrl+N) opens the dialog
// for a new one. Each change sends the whole warehouse with one flag changed and loads the list
// again; what the server did to the others shows then.
#pragma once

#include "data/models/inventory/warehouse.h"
#include "presentation/kit/list_page.h"

#include <QVariant>

#include <map>
#include <memory>
#include <optional>

namespace kelu {

class InventoryApi;

namespace features::purchasing {

QVariant warehouseRow(const rest::Warehouse &warehouse, int role);

class WarehousesPage : public ListPage {
    Q_OBJECT
public:
    WarehousesPage(std::shared_ptr<InventoryApi> api, std::optional<AppSession> session, QWidget *parent = nullptr);

    // Opens the dialog for the warehouse, or for a new one; the list reloads after a save.
    void openForm(std::optional<rest::Warehouse> warehouse);

public:
    // What the list's loader and row actions share with the page.
    struct Shared;

private:
    WarehousesPage(std::shared_ptr<InventoryApi> api, std::optional<AppSession> session, std::shared_ptr<Shared> shared,
                   QWidget *parent);

    std::shared_ptr<InventoryApi> _api;
    std::shared_ptr<Shared> _shared;
};

}  // namespace features::purchasing

}  // namespace kelu
