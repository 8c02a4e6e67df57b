/*
 * Shows the company's inventory settings as one field each and sends the edited values back. A
 * load turns the server's bundle into `_form`, and `_build()` makes the widgets from it. From then
 * on the field callbacks write into `_form`, and `save()` reads `_form` alone, not the widgets.
 * Number settings stay as typed text until the save reads them, and those that do not read go into
 * `_refusals`, which the notes under the fields show.
 */
#include "features/stock/inventory_settings_screen.h"

#include "features/stock/stock_texts.h"
#include "core/theme/app_colors.h"
#include "data/api/inventory/inventory_api.h"
#include "data/api/platform/platform_api.h"
#include "features/stock/stock_view_parts.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/inv_submit_button.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/warehouse_dropdown.h"
#include "presentation/shell/desk_command_scope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace kelu::features::stock {

QString inventorySettingLabel(const std::string &key) {
    if (key == "inventory.cost_method") return StockTexts::labelCostMethod();
    if (key == "inventory.allow_negative_stock") return StockTexts::labelNegativeStock();
    if (key == "inventory.default_warehouse_id") return StockTexts::labelDefaultWarehouse();
    if (key == "inventory.reorder_days") return StockTexts::labelReorderDays();
    return QString::fromStdString(key);
}

// For display only: the drop-down keeps the raw option beside this label, so picking the label of
// "fifo" still stores "fifo".
QString inventoryOptionLabel(const std::string &option) {
    if (option == "average") return StockTexts::optionAverage();
    if (option == "fifo") return StockTexts::optionFifo();
    return QString::fromStdString(option);
}

InventorySettingsScreen::InventorySettingsScreen(std::shared_ptr<PlatformApi> platform, std::shared_ptr<InventoryApi> inventory,
                                                 std::optional<AppSession> session, QWidget *parent)
    : Page(
          [] {
              PageDecl decl;
              decl.title = StockTexts::settingsTitle();
              decl.objectName = QStringLiteral("inventorySettings");
              decl.viewPermission = "settings.company.view";
              decl.lockText = StockTexts::settingsNoRight();
              decl.loadFailedText = StockTexts::stockLoadFailed();
              decl.emptyText = StockTexts::noInvSettings();
              return decl;
          }(),
          std::move(session), parent),
      _platform(std::move(platform)),
      _inventory(std::move(inventory)) {
    // Leaving after a person changed the form asks first.
    guardEdits();
    // The loader is set before the first refresh, which needs it.
    setLoader([this] { _load(); });
    refresh();
}

// Replaces the whole form, so edits not saved are dropped, and so are refusals, which belonged to
// the former texts. Returns false and builds nothing when the bundle has no inventory setting.
void InventorySettingsScreen::_load() {
    run<rest::SettingsBundle>(_platform->settings(), [this](rest::SettingsBundle bundle) {
        _form = inventorySettingsOf(bundle);
        _refusals.clear();
        if (_form.schemas.empty()) return false;
        _build();
        return true;
    });
}

// Null before the first build and for a key the schema did not bring.
QWidget *InventorySettingsScreen::fieldOf(const std::string &key) const {
    const auto found = _fields.find(key);
    return found == _fields.end() ? nullptr : found->second;
}

// Makes the widgets anew from `_form`. The field map and the notes are emptied first because they
// refer to the widgets of the former build.
void InventorySettingsScreen::_build() {
    _fields.clear();
    _notes.clear();
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setSpacing(12);
    auto *box = new QWidget;
    auto *fields = new QVBoxLayout(box);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(6);
    for (const rest::SettingSchema &setting : _form.schemas) {
        const std::string key = setting.key;
        const bool locked = inventorySettingLocked(_form, setting);
        const QString label = inventorySettingLabel(key);
        QWidget *field = nullptr;
        // The key is tested before the type, so the default warehouse gets its drop-down whatever
        // type the schema gives it.
        if (key == "inventory.default_warehouse_id") {
            WarehouseDropdownSetup setup;
            setup.label = label;
            // The id is kept as a number text: "7" presets warehouse 7, and a text that does not
            // read leaves the drop-down without a preset.
            if (const std::optional<Json> id = readSettingNumber(_form.numberTexts[key], true)) setup.value = asInt(*id);
            setup.activeOnly = true;
            setup.enabled = !locked;
            if (session()) setup.scopes = session()->scopes;
            // The choice goes back as text, 12 as "12", so the save reads it like a typed number.
            // A call without a warehouse leaves the former text.
            setup.onChanged = [this, key](std::optional<rest::Warehouse> chosen) {
                if (chosen) _form.numberTexts[key] = std::to_string(chosen->id);
            };
            auto *dropdown = new WarehouseDropdown(*_inventory, setup);
            dropdown->setEnabled(!locked);
            field = dropdown;
        } else if (setting.type == "bool") {
            // The check box carries its own label, so no label is added above it.
            auto *toggle = new QCheckBox(label);
            toggle->setProperty("role", QStringLiteral("switch"));
            const Json &value = _form.values[key];
            // The stored value may be a JSON boolean or the text "true"; anything else shows as
            // off.
            toggle->setChecked(value.is_boolean() ? value.get<bool>() : asString(value) == "true");
            toggle->setEnabled(!locked);
            // Connected after the state is set, so filling the box does not write to the form. A
            // stored text stays a text until a person toggles it.
            connect(toggle, &QCheckBox::toggled, this, [this, key](bool on) { _form.values[key] = on; });
            field = toggle;
        } else {
            fields->addWidget(plainLabel(label));
            if (setting.type == "enum") {
                auto *combo = new QComboBox;
                for (const std::string &option : setting.options) combo->addItem(inventoryOptionLabel(option), QString::fromStdString(option));
                // Finds the stored value among the raw options. When it is not there, findData
                // gives -1 and the box shows no choice, while the form keeps the stored value.
                combo->setCurrentIndex(combo->findData(QString::fromStdString(settingFieldText(_form.values[key]))));
                combo->setEnabled(!locked);
                // `activated` comes only from a person's choice, not from setting the index in
                // code.
                connect(combo, &QComboBox::activated, this, [this, key, combo](int index) {
                    _form.values[key] = combo->itemData(index).toString().toStdString();
                });
                field = combo;
            } else {
                const bool number = isNumberSetting(setting);
                auto *edit = new QLineEdit(QString::fromStdString(number ? _form.numberTexts[key] : settingFieldText(_form.values[key])));
                edit->setEnabled(!locked);
                if (number) {
                    edit->setInputMethodHints(setting.type == "int" ? Qt::ImhDigitsOnly : Qt::ImhFormattedNumbersOnly);
                    // The text is kept exactly as typed, half-finished numbers included, since it
                    // is read only at the save. Typing takes back this field's refusal, and the
                    // notes are redrawn only if there was one.
                    connect(edit, &QLineEdit::textEdited, this, [this, key](const QString &text) {
                        _form.numberTexts[key] = text.toStdString();
                        if (_refusals.erase(key) > 0) _notes.show(AppColors::paletteOf(this), _refusals, {});
                    });
                } else {
                    // The form gets the trimmed text while the field keeps the spaces, so the
                    // cursor does not jump during typing.
                    connect(edit, &QLineEdit::textEdited, this,
                            [this, key](const QString &text) { _form.values[key] = text.trimmed().toStdString(); });
                }
                field = edit;
            }
        }
        field->setObjectName(QString::fromStdString("setting_" + key));
        fields->addWidget(field);
        _fields[key] = field;
        // Each field gets a note line under it, where a refusal can show; a locked one explains
        // its lock there.
        _notes.add(fields, key, locked ? StockTexts::lockedNote() : QString());
    }
    _notes.show(AppColors::paletteOf(this), _refusals, {});
    column->addWidget(new SectionCard(StockTexts::stockSettingsSection(), nullptr, box));
    // The former button belongs to the content being replaced. Without the update right the
    // pointer stays null, which also turns off the save command below.
    _save = nullptr;
    if (can("settings.company.update")) {
        _save = new InvSubmitButton(StockTexts::stockSave(), style()->standardIcon(QStyle::SP_DialogSaveButton), [this] { save(); });
        _save->setObjectName(QStringLiteral("settingsSave"));
        column->addWidget(_save);
    }
    column->addStretch(1);
    QWidget *scroll = scrolled(inner);
    setContent(new DeskCommandScope(DeskCommand::save, [this] {
        if (_save && !_saving) save();
    }, scroll));
}

// Can be called from outside the button, so it checks the running save, the right and the empty
// form itself. One unreadable number stops the whole save: nothing is sent, the refused fields get
// their messages and the first in key order takes the focus.
void InventorySettingsScreen::save() {
    if (_saving || !can("settings.company.update") || _form.schemas.empty()) return;
    const InventorySettingsSave out = inventorySettingsToSave(_form);
    _refusals.clear();
    for (const std::string &key : out.unreadable) _refusals[key] = StockTexts::settingNotNumber();
    _notes.show(AppColors::paletteOf(this), _refusals, {});
    if (!out.unreadable.empty()) {
        if (QWidget *first = fieldOf(out.unreadable.front())) first->setFocus();
        return;
    }
    // Set before the request starts, so a second press or command during it does nothing.
    _saving = true;
    if (_save) _save->setBusy(true);
    // The answer may come after the screen is gone; both callbacks test this pointer first.
    QPointer<InventorySettingsScreen> self = this;
    tasks()->start(
        _platform->updateSettings(out.values),
        [self](Json) {
            if (!self) return;
            self->_saving = false;
            if (self->_save) self->_save->setBusy(false);
            // Called only on success. After a failure the edits stay in `_form` and can be sent
            // again.
            self->keptEdits();
            showSuccess(self, StockTexts::stockSettingsSaved());
        },
        [self](std::exception_ptr error) {
            if (!self) return;
            self->_saving = false;
            if (self->_save) self->_save->setBusy(false);
            showError(self, failureText(error, StockTexts::stockSettingsSaveFailed()));
        });
}

}  // namespace kelu::features::stock
