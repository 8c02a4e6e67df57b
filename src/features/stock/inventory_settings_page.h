// InventorySettingsPage: the company's server settings of the group "inventory", one field
// per setting of the server's schema in key order (the default warehouse as a warehouse
// drop-down, a switch, a drop-down of options, a number field or a text field), each locked
// after the books' first posting when its schema says so. It stands on the kit's form frame:
// the frame loads the settings (a schema without inventory settings is the empty state), and
// with the update right its save (and Ctrl+S), busy while it runs, sends every setting that is
// not locked; a number field whose text does not read stops the save with its field's message.
#pragma once

#include "data/models/platform/settings_bundle.h"
#include "features/stock/inventory_settings_rules.h"
#include "presentation/kit/form_page.h"

#include <memory>
#include <string>

class QLabel;

namespace kelu {

class SubmitButton;
class InventoryApi;
class PlatformApi;

namespace features::stock {

// The label of an inventory setting: its name for the known keys, else the key.
QString inventorySettingLabel(const std::string &key);
QString inventoryOptionLabel(const std::string &option);

class InventorySettingsPart;

class InventorySettingsPage : public FormPage {
    Q_OBJECT
public:
    InventorySettingsPage(std::shared_ptr<PlatformApi> platform, std::shared_ptr<InventoryApi> inventory,
                            std::optional<AppSession> session, QWidget *parent = nullptr);

    const InventorySettingsForm &form() const;
    bool saving() const { return busy(); }
    // The field of a setting (a WarehouseDropdown, QCheckBox, QComboBox or QLineEdit), or null.
    QWidget *fieldOf(const std::string &key) const;
    QLabel *noteOf(const std::string &key) const;
    // Null without the update right.
    SubmitButton *saveButton() const;
    void save() { submit(); }

private:
    InventorySettingsPage(std::shared_ptr<PlatformApi> platform, std::optional<AppSession> session,
                            std::shared_ptr<InventorySettingsPart> part, QWidget *parent);

    std::shared_ptr<InventorySettingsPart> _part;
};

}  // namespace features::stock
}  // namespace kelu
