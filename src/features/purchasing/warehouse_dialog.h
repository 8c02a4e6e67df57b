// WarehouseDialog: the dialog that makes or changes a warehouse: the code and the name (each
// required), the type, and the switches "default" and "active". A save sends the warehouse's
// body (with the branch and the inventory account it was loaded with), says so and closes with
// true; a refused save keeps what was typed, with the server's errors under the code and the
// name, or its message in a snackbar when it names no field. Cancel closes with false.
#pragma once

#include "data/models/inventory/warehouse.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace kelu {

class DialogActionButton;
class FormFields;
class InventoryApi;
class TaskLauncher;

namespace features::purchasing {

// The label of a warehouse type; a type outside the four is shown as it comes.
QString warehouseTypeLabel(const std::string &type);

class WarehouseDialog : public QDialog {
    Q_OBJECT
public:
    WarehouseDialog(QWidget *parent, std::shared_ptr<InventoryApi> api, std::optional<rest::Warehouse> warehouse);

    FormFields *form() const { return _form; }
    DialogActionButton *saveButton() const { return _save; }
    bool saving() const { return _saving; }
    void submit();

private:
    QCoro::Task<void> _submit();

    std::shared_ptr<InventoryApi> _api;
    std::optional<rest::Warehouse> _warehouse;
    FormFields *_form;
    DialogActionButton *_save;
    TaskLauncher *_tasks;
    bool _saving = false;
};

}  // namespace features::purchasing

}  // namespace kelu
