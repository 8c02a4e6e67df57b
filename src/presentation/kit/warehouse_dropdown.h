// WarehouseDropdown: a drop-down of the warehouses the user may see. It loads them once, keeps
// in the server's order those that pass the active filter and the user's warehouse scope, and,
// when asked to and nothing is chosen, chooses the default one (else the first). A value that
// is not among the kept warehouses shows no selection. A failed load leaves it empty.
#pragma once

#include "core/session/user_scopes.h"
#include "data/models/inventory/warehouse.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;

namespace kelu {

class BusySpinner;
class InventoryApi;
class TaskLauncher;

// The warehouses offered: not (active only and inactive), and allowed by the scopes when there
// are scopes.
std::vector<rest::Warehouse> keptWarehouses(const std::vector<rest::Warehouse> &all, bool activeOnly,
                                            const UserScopes *scopes);
// The automatic choice: the first kept default, else the first kept, else none.
std::optional<rest::Warehouse> automaticWarehouse(const std::vector<rest::Warehouse> &kept);
// An entry's text: the name, a space and the code in parentheses.
QString warehouseEntryText(const rest::Warehouse &warehouse);

struct WarehouseDropdownSetup {
    QString label;
    std::optional<std::int64_t> value;
    std::function<void(std::optional<rest::Warehouse>)> onChanged;
    bool enabled = true;
    QString errorText;
    bool activeOnly = false;
    bool autoSelect = false;
    // The signed-in user's scopes; none without a session.
    std::optional<UserScopes> scopes;
};

class WarehouseDropdown : public QWidget {
    Q_OBJECT
public:
    WarehouseDropdown(InventoryApi &inventory, WarehouseDropdownSetup setup, QWidget *parent = nullptr);

    QComboBox *combo() const { return _combo; }
    bool loading() const { return _loading; }
    const std::vector<rest::Warehouse> &warehouses() const { return _kept; }
    // Follows the form's value (the selection shows it only when it is kept).
    void setValue(std::optional<std::int64_t> value);

signals:
    void loaded();

private:
    void _fill();

    WarehouseDropdownSetup _setup;
    TaskLauncher *_launcher;
    QComboBox *_combo;
    BusySpinner *_spinner;
    std::vector<rest::Warehouse> _kept;
    bool _loading = true;
    bool _filling = false;
};

}  // namespace kelu
