/*
 * Connects the kit's form frame to the inventory settings through one form part that holds the
 * edited state. A load hands the parsed settings to the part with take(), and the frame's
 * following setValues() builds the fields from them. Each field writes a person's edits straight
 * into _form, and both check() and value() work from that form instead of reading the widgets. The
 * page and the callbacks of its declaration share ownership of the part.
 */
#include "features/stock/inventory_settings_page.h"

#include "core/theme/app_tokens.h"
#include "features/stock/stock_texts.h"
#include "core/theme/app_colors.h"
#include "data/api/inventory/inventory_api.h"
#include "data/api/platform/platform_api.h"
#include "features/stock/stock_view_parts.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/edit_watch.h"
#include "presentation/kit/field_notes.h"
#include "presentation/kit/form_field_parts.h"
#include "presentation/kit/form_part.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/layout_emptying.h"
#include "presentation/kit/warehouse_dropdown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace kelu::features::stock {

QString inventorySettingLabel(const std::string &key) {
    if (key == "inventory.cost_method") return StockTexts::labelCostMethod();
    if (key == "inventory.allow_negative_stock") return StockTexts::labelNegativeStock();
    if (key == "inventory.default_warehouse_id") return StockTexts::labelDefaultWarehouse();
    if (key == "inventory.reorder_days") return StockTexts::labelReorderDays();
    return QString::fromStdString(key);
}

// An option without a text of its own appears as its raw value. The drop-down keeps the raw value
// as item data, and that is what gets saved, not the label.
QString inventoryOptionLabel(const std::string &option) {
    if (option == "average") return StockTexts::optionAverage();
    if (option == "fifo") return StockTexts::optionFifo();
    return QString::fromStdString(option);
}

// The settings as one part of the form: it builds a field per setting once the frame filled it
// after a load, gives the values to save once every number reads, and is changed once a person
// changed a field.
class InventorySettingsPart : public FormPart {
public:
    InventorySettingsPart(std::shared_ptr<InventoryApi> inventory, std::optional<UserScopes> scopes)
        : _inventory(std::move(inventory)), _scopes(std::move(scopes)) {}

    // Created at the first call and then reused. It stays an empty column until _build() fills it.
    QWidget *widget() override {
        if (_widget) return _widget;
        _widget = new QWidget;
        _column = new QVBoxLayout(_widget);
        _column->setSpacing(AppSpace::m);
        return _widget;
    }
    // The settings a load read, built once the frame fills the part with that load's values.
    void take(InventorySettingsForm form) {
        _form = std::move(form);
        // Tells the next setValues() that it follows a load and has to rebuild the fields.
        _fresh = true;
    }
    // After a load, the fields of what it read; after a save, what they hold is the unchanged state.
    void setValues(const Json &) override {
        // The Json argument is not used, since the values already sit in _form; _fresh is what
        // tells a load from a save. take() therefore has to run before the frame fills the part.
        if (!_fresh) {
            if (_watch) _watch->kept();
            return;
        }
        _fresh = false;
        // Messages about the earlier values are dropped before the rebuild, as _build() ends by
        // showing whatever is left in these maps.
        _refusals.clear();
        _serverErrors.clear();
        if (_widget) _build();
    }
    // Worked out from _form at each call. It is an empty object as long as one number does not
    // read, so it is meaningful only after check() has passed.
    Json value() const override { return inventorySettingsToSave(_form).values; }
    // False until the first build, when there is no watch yet.
    bool dirty() const override { return _watch && _watch->changed(); }
    // Runs the same conversion as value() and turns each key that did not read into a message. The
    // messages are collected from scratch, so a corrected field loses its own. The focus goes to
    // the first failing field in key order, the order the schemas are sorted in.
    bool check() override {
        const InventorySettingsSave out = inventorySettingsToSave(_form);
        _refusals.clear();
        for (const std::string &key : out.unreadable) _refusals[key] = StockTexts::settingNotNumber();
        _showNotes();
        if (out.unreadable.empty()) return true;
        if (QWidget *first = fieldOf(out.unreadable.front())) first->setFocus();
        return false;
    }
    void showServerErrors(const ApiFieldErrors &errors) override {
        // Replaces the previous answer's messages but leaves the refusals of check() as they are;
        // both are passed to the notes together.
        _serverErrors = firstFieldMessages(errors);
        _showNotes();
    }

    const InventorySettingsForm &form() const { return _form; }
    bool shows() const { return !_form.schemas.empty(); }
    QWidget *fieldOf(const std::string &key) const {
        const auto found = _fields.find(key);
        return found == _fields.end() ? nullptr : found->second;
    }
    QLabel *noteOf(const std::string &key) const { return _notes.line(key); }

private:
    void _showNotes() {
        // The notes take their colours from the widget's palette, so there is nothing to show
        // before widget() has been called.
        if (_widget) _notes.show(AppColors::paletteOf(_widget), _refusals, _serverErrors);
    }
    void _build();

    std::shared_ptr<InventoryApi> _inventory;
    std::optional<UserScopes> _scopes;
    // The one state behind all fields: their callbacks write here, and saving reads from here.
    InventorySettingsForm _form;
    bool _fresh = false;
    std::map<std::string, QWidget *> _fields;
    std::map<std::string, QString> _refusals;
    std::map<std::string, QString> _serverErrors;
    FieldNotes _notes;
    QPointer<QWidget> _widget;
    QVBoxLayout *_column = nullptr;
    // A guarded pointer, because the watch is a child of _widget and goes with it.
    QPointer<EditWatch> _watch;
};

// Rebuilds every field from _form.schemas. _fields and _notes are cleared along with the layout
// because they refer to the widgets being removed. The Qt connections use `box` as their context,
// so they end together with the fields they serve.
void InventorySettingsPart::_build() {
    emptyLayout(_column);
    _fields.clear();
    _notes.clear();
    // A person's changes count from the fields of this load.
    delete _watch;
    _watch = new EditWatch(_widget);
    auto *box = new QWidget;
    auto *fields = new QVBoxLayout(box);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(AppSpace::xs);
    for (const rest::SettingSchema &setting : _form.schemas) {
        const std::string key = setting.key;
        const bool locked = inventorySettingLocked(_form, setting);
        const QString label = inventorySettingLabel(key);
        QWidget *field = nullptr;
        if (key == "inventory.default_warehouse_id") {
            WarehouseDropdownSetup setup;
            setup.label = label;
            // Only text that reads as a whole number preselects a warehouse: "12" selects id 12,
            // while an empty text leaves the drop-down without a value.
            if (const std::optional<Json> id = readSettingNumber(_form.numberTexts[key], true)) setup.value = asInt(*id);
            setup.activeOnly = true;
            setup.enabled = !locked;
            setup.scopes = _scopes;
            // The id is written back as digits into numberTexts, so it is read and saved by the
            // same path as a typed whole number.
            setup.onChanged = [this, key](std::optional<rest::Warehouse> chosen) {
                if (chosen) _form.numberTexts[key] = std::to_string(chosen->id);
            };
            auto *dropdown = new WarehouseDropdown(*_inventory, setup);
            dropdown->setEnabled(!locked);
            field = dropdown;
        } else if (setting.type == "bool") {
            auto *toggle = new QCheckBox(label);
            toggle->setProperty("role", QStringLiteral("switch"));
            const Json &value = _form.values[key];
            // The value may come as a JSON boolean or as the text "true"; anything else shows as
            // off. Once toggled, it is stored as a real boolean.
            toggle->setChecked(value.is_boolean() ? value.get<bool>() : asString(value) == "true");
            toggle->setEnabled(!locked);
            QObject::connect(toggle, &QCheckBox::toggled, box, [this, key](bool on) { _form.values[key] = on; });
            field = toggle;
        } else {
            fields->addWidget(plainLabel(label));
            if (setting.type == "enum") {
                auto *combo = new QComboBox;
                for (const std::string &option : setting.options) combo->addItem(inventoryOptionLabel(option), QString::fromStdString(option));
                // findData() gives -1 for a value that is not among the options, which leaves the
                // drop-down blank. The stored value then stays as loaded until a person picks an
                // option.
                combo->setCurrentIndex(combo->findData(QString::fromStdString(settingFieldText(_form.values[key]))));
                combo->setEnabled(!locked);
                // activated is emitted for a person's choice only, so setting the index from code
                // does not write to the form.
                QObject::connect(combo, &QComboBox::activated, box, [this, key, combo](int index) {
                    _form.values[key] = combo->itemData(index).toString().toStdString();
                });
                field = combo;
            } else {
                const bool number = isNumberSetting(setting);
                // A number is edited as raw text, so half-typed input is kept as it stands until
                // check() reads it.
                auto *edit = new QLineEdit(QString::fromStdString(number ? _form.numberTexts[key] : settingFieldText(_form.values[key])));
                edit->setEnabled(!locked);
                if (number) {
                    edit->setInputMethodHints(setting.type == "int" ? Qt::ImhDigitsOnly : Qt::ImhFormattedNumbersOnly);
                    QObject::connect(edit, &QLineEdit::textEdited, box, [this, key](const QString &text) {
                        _form.numberTexts[key] = text.toStdString();
                        // Typing removes this field's refusal at once, and the notes are redrawn
                        // only if there was one. The new text is not judged until the next
                        // check().
                        if (_refusals.erase(key) > 0) _showNotes();
                    });
                } else {
                    // Saved without surrounding blanks, although the field itself goes on showing
                    // them while the person types.
                    QObject::connect(edit, &QLineEdit::textEdited, box,
                                     [this, key](const QString &text) { _form.values[key] = text.trimmed().toStdString(); });
                }
                field = edit;
            }
        }
        field->setObjectName(QString::fromStdString("setting_" + key));
        fields->addWidget(field);
        _fields[key] = field;
        // Added straight after the field, so that the message line sits below it.
        _notes.add(fields, key, locked ? StockTexts::lockedNote() : QString());
    }
    // Has to come after the loop, once each field has its note line.
    _showNotes();
    _column->addWidget(new SectionCard(StockTexts::stockSettingsSection(), nullptr, box));
}

namespace {

// Holds the API and the part by shared pointer so that both outlive the wait for the answer. The
// returned object is empty because the settings travel through the part. If the request throws,
// take() is not reached and the part keeps its earlier form.
QCoro::Task<Json> loadInventorySettings(std::shared_ptr<PlatformApi> platform, std::shared_ptr<InventorySettingsPart> part) {
    const rest::SettingsBundle bundle = co_await platform->settings();
    part->take(inventorySettingsOf(bundle));
    co_return Json::object();
}

// A named coroutine with parameters by value keeps the API and the values alive while the request
// runs; the captures of a coroutine lambda would last only as long as the lambda itself.
QCoro::Task<void> saveInventorySettings(std::shared_ptr<PlatformApi> platform, Json values) { co_await platform->updateSettings(std::move(values)); }

std::optional<UserScopes> scopesOf(const std::optional<AppSession> &session) {
    return session ? std::optional<UserScopes>(session->scopes) : std::nullopt;
}

FormPageDecl settingsForm(std::shared_ptr<PlatformApi> platform, const std::optional<AppSession> &session,
                          std::shared_ptr<InventorySettingsPart> part) {
    FormPageDecl decl;
    decl.page.title = StockTexts::settingsTitle();
    decl.page.objectName = QStringLiteral("inventorySettings");
    decl.page.viewPermission = "settings.company.view";
    decl.page.lockText = StockTexts::settingsNoRight();
    decl.page.loadFailedText = StockTexts::stockLoadFailed();
    decl.page.emptyText = StockTexts::noInvSettings();
    decl.sections = {FormSection{{}, {}, part, false}};
    decl.load = [platform, part] { return loadInventorySettings(platform, part); };
    decl.shows = [part](const Json &) { return part->shows(); };
    decl.save = [platform](Json values, QString) { return saveInventorySettings(platform, std::move(values)); };
    decl.saveLabel = StockTexts::stockSave();
    decl.wideSave = true;
    decl.savedText = [](const Json &) { return StockTexts::stockSettingsSaved(); };
    decl.saveFailedText = StockTexts::stockSettingsSaveFailed();
    // The right is read once, when the page is declared, so the answer stays fixed for the life of
    // the page.
    const bool mayUpdate = session && session->can("settings.company.update");
    decl.savable = [mayUpdate] { return mayUpdate; };
    return decl;
}

}  // namespace

// Creates the part and delegates, so that the same one reaches both the base's declaration and
// _part. The session is copied and not moved, because scopesOf() reads it in the same call and the
// order in which arguments are evaluated is not fixed.
InventorySettingsPage::InventorySettingsPage(std::shared_ptr<PlatformApi> platform, std::shared_ptr<InventoryApi> inventory,
                                                 std::optional<AppSession> session, QWidget *parent)
    : InventorySettingsPage(std::move(platform), session, std::make_shared<InventorySettingsPart>(std::move(inventory), scopesOf(session)),
                              parent) {}

// The base is initialised before the members, so `part` is copied into the declaration first and
// moved into _part only afterwards.
InventorySettingsPage::InventorySettingsPage(std::shared_ptr<PlatformApi> platform, std::optional<AppSession> session,
                                                 std::shared_ptr<InventorySettingsPart> part, QWidget *parent)
    : FormPage(settingsForm(std::move(platform), session, part), session, parent), _part(std::move(part)) {
    if (!locked()) FormPage::saveButton()->setObjectName(QStringLiteral("settingsSave"));
}

const InventorySettingsForm &InventorySettingsPage::form() const { return _part->form(); }

QWidget *InventorySettingsPage::fieldOf(const std::string &key) const { return _part->fieldOf(key); }

QLabel *InventorySettingsPage::noteOf(const std::string &key) const { return _part->noteOf(key); }

// A hidden button also counts as none. isHidden() is asked instead of isVisible(), which would be
// false as well while the page itself is not on screen. The cast relies on the frame's save button
// being a SubmitButton.
SubmitButton *InventorySettingsPage::saveButton() const {
    QPushButton *save = FormPage::saveButton();
    return save && !save->isHidden() ? static_cast<SubmitButton *>(save) : nullptr;
}

}  // namespace kelu::features::stock
