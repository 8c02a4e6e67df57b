// InventorySettingsScreen: the company's server settings of the group "inventory", one field
// per setting of the server's schema in key order (the default warehouse as a warehouse
// drop-down, a switch, a drop-down of options, a number field or a text field), each locked
// after the books' first posting when its schema says so. With the update right the save
// button (and Ctrl+S) sends every setting that is not locked; a number field whose text does
// not read stops the save with its field's message.
#pragma once

#include "data/models/platform/settings_bundle.h"
#include "features/stock/inventory_settings_rules.h"
#include "presentation/kit/field_notes.h"
#include "presentation/kit/page.h"

#include <map>
#include <memory>
#include <string>

namespace kelu {

class InvSubmitButton;
class InventoryApi;
class PlatformApi;

namespace features::stock {

// The label of an inventory setting: its name for the known keys, else the key.
QString inventorySettingLabel(const std::string &key);
QString inventoryOptionLabel(const std::string &option);

class InventorySettingsScreen : public Page {
    Q_OBJECT
public:
    InventorySettingsScreen(std::shared_ptr<PlatformApi> platform, std::shared_ptr<InventoryApi> inventory,
                            std::optional<AppSession> session, QWidget *parent = nullptr);

    const InventorySettingsForm &form() const { return _form; }
    bool saving() const { return _saving; }
    // The field of a setting (a WarehouseDropdown, QCheckBox, QComboBox or QLineEdit), or null.
    QWidget *fieldOf(const std::string &key) const;
    QLabel *noteOf(const std::string &key) const { return _notes.line(key); }
    InvSubmitButton *saveButton() const { return _save; }
    void save();

private:
    void _load();
    void _build();

    std::shared_ptr<PlatformApi> _platform;
    std::shared_ptr<InventoryApi> _inventory;
    InventorySettingsForm _form;
    bool _saving = false;
    std::map<std::string, QWidget *> _fields;
    std::map<std::string, QString> _refusals;
    FieldNotes _notes;
    InvSubmitButton *_save = nullptr;
};

}  // namespace features::stock
}  // namespace kelu
