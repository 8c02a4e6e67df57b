/*
 * Loads the warehouses once, filters them into _kept and mirrors that list in the combo box, so an
 * index means the same entry in both. _setup.value holds the chosen id: a user's pick and the
 * automatic choice write it and call onChanged, while setValue() writes it without the call.
 * Success and failure of the load both end in _fill() and loaded().
 */
#include "presentation/kit/warehouse_dropdown.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/form_field_parts.h"
#include "presentation/kit/kit_icons.h"

#include "core/theme/app_palette.h"
#include "data/api/inventory/inventory_api.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/navigation/busy_spinner.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelu {

// Null scopes set no limit. For example, with ids 1 (inactive), 2 and 3, activeOnly set and scopes
// allowing 1 and 3, only 3 is kept.
std::vector<rest::Warehouse> keptWarehouses(const std::vector<rest::Warehouse> &all, bool activeOnly,
                                            const UserScopes *scopes) {
    std::vector<rest::Warehouse> kept;
    for (const rest::Warehouse &warehouse : all) {
        if (activeOnly && !warehouse.isActive) continue;
        if (scopes && !scopes->allowsWarehouse(warehouse.id)) continue;
        kept.push_back(warehouse);
    }
    return kept;
}

std::optional<rest::Warehouse> automaticWarehouse(const std::vector<rest::Warehouse> &kept) {
    for (const rest::Warehouse &warehouse : kept) {
        if (warehouse.isDefault) return warehouse;
    }
    if (!kept.empty()) return kept.front();
    return std::nullopt;
}

QString warehouseEntryText(const rest::Warehouse &warehouse) {
    return QString::fromStdString(warehouse.name) + QStringLiteral(" (") + QString::fromStdString(warehouse.code) +
           QLatin1Char(')');
}

WarehouseDropdown::WarehouseDropdown(InventoryApi &inventory, WarehouseDropdownSetup setup, QWidget *parent)
    : QWidget(parent), _setup(std::move(setup)), _launcher(new TaskLauncher(this, QStringLiteral("warehouses"))),
      _combo(new QComboBox), _spinner(new BusySpinner(16)) {
    setObjectName(QStringLiteral("warehouseDropdown"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::hair);
    column->addWidget(formFieldLabel(_setup.label));
    auto *row = new QHBoxLayout;
    auto *icon = new QLabel;
    icon->setPixmap(kitIcon(KitIcon::warehouse, AppColor::primary).pixmap(20, 20));
    row->addWidget(icon);
    _combo->setEnabled(_setup.enabled);
    row->addWidget(_combo, 1);
    row->addWidget(_spinner);
    column->addLayout(row);
    addFormFieldNote(column, _setup.errorText);
    // QComboBox emits activated only for a user's choice, so the selection set in _fill() does not
    // come back as a change.
    connect(_combo, &QComboBox::activated, this, [this](int index) {
        if (_filling || index < 0 || index >= int(_kept.size())) return;
        const rest::Warehouse chosen = _kept[std::size_t(index)];
        // Stored before the callback, so a handler that calls setValue() has the last word.
        _setup.value = chosen.id;
        if (_setup.onChanged) _setup.onChanged(chosen);
    });
    _launcher->start(
        inventory.warehouses(),
        [this](std::vector<rest::Warehouse> all) {
            _kept = keptWarehouses(all, _setup.activeOnly, _setup.scopes ? &*_setup.scopes : nullptr);
            _loading = false;
            _spinner->hide();
            // A preset value blocks the automatic choice even when it was filtered out: with value
            // 7 and kept ids 2 and 3, it stays 7 and nothing is selected.
            if (_setup.autoSelect && !_setup.value) {
                if (const std::optional<rest::Warehouse> chosen = automaticWarehouse(_kept)) {
                    _setup.value = chosen->id;
                    if (_setup.onChanged) _setup.onChanged(*chosen);
                }
            }
            // Filled after the automatic choice so that the choice shows, and before loaded(), so
            // listeners find the finished list.
            _fill();
            emit loaded();
        },
        [this](std::exception_ptr) {
            // No message: the drop-down stays empty.
            _loading = false;
            _spinner->hide();
            _fill();
            emit loaded();
        });
}

void WarehouseDropdown::setValue(std::optional<std::int64_t> value) {
    // Before the load ends _kept is empty, so nothing shows yet; the value is remembered and the
    // load's own _fill() selects it.
    _setup.value = value;
    _fill();
}

void WarehouseDropdown::_fill() {
    _filling = true;
    _combo->clear();
    int selected = -1;
    for (std::size_t i = 0; i < _kept.size(); ++i) {
        _combo->addItem(warehouseEntryText(_kept[i]), QVariant::fromValue<qlonglong>(_kept[i].id));
        if (_setup.value && *_setup.value == _kept[i].id) selected = int(i);
    }
    // Needed even for -1, because a combo box may make its first added item current by itself.
    _combo->setCurrentIndex(selected);
    _filling = false;
}

}  // namespace kelu
