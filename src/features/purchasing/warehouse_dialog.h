// WarehouseDialog: the dialog that makes or changes a warehouse: the code and the name (each
// required), the type, and the switches "default" and "active", declared on the kit's form
// frame in its dialog. A save sends the warehouse's body (with the branch and the inventory
// account it was loaded with), says so and closes with true; a refused save keeps what was
// typed, with the server's errors under the code and the name, or its message in a snackbar
// when it names no field the form shows. Closing it without saving asks first when something
// was changed, and closes with false.
#pragma once

#include "data/models/inventory/warehouse.h"
#include "presentation/kit/form_dialog.h"

#include <memory>
#include <optional>

namespace kelu {

class InventoryApi;

namespace features::purchasing {

// The label of a warehouse type; a type outside the four is shown as it comes.
QString warehouseTypeLabel(const std::string &type);

class WarehouseDialog : public FormDialog {
    Q_OBJECT
public:
    WarehouseDialog(QWidget *parent, std::shared_ptr<InventoryApi> api, std::optional<rest::Warehouse> warehouse,
                    std::optional<AppSession> session);

    FormFields *form() const { return page()->form(); }
    QPushButton *saveButton() const { return page()->saveButton(); }
    bool saving() const { return page()->busy(); }
    void submit() { page()->submit(); }
};

}  // namespace features::purchasing

}  // namespace kelu
