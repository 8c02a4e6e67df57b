/*
 * Loads the settings bundle and, where rights allow, the price lists and warehouses, then builds
 * one editor row per known key that the server defines. The editors write straight into _edits:
 * switches and pickers into its values, typed fields into its texts. changes() compares those
 * edits with the loaded bundle. Whether a list arrived decides how its key is edited, so
 * hasOptions() is asked both when a row is built and when changes are worked out.
 */
#include "features/settings/pos_settings_page.h"

#include "core/theme/app_tokens.h"
#include "features/settings/erp_settings_texts.h"
#include "core/utils/q_text.h"

#include "data/api/catalog/catalog_api.h"
#include "data/api/inventory/inventory_api.h"
#include "data/api/platform/platform_api.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/erp/erp_shell.h"
#include "features/settings/page_title_bar.h"
#include "features/settings/setting_rows.h"
#include "presentation/navigation/desk_command_scope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelu {

namespace {

// A key without a hint gives an empty string; _field still adds the hint label for it.
QString hintOf(const std::string &key) {
    if (key == "pos.cash_rounding") return ErpSettingsTexts::hintCashRounding();
    if (key == "pos.default_price_list_id") return ErpSettingsTexts::hintDefaultPriceList();
    if (key == "inventory.default_warehouse_id") return ErpSettingsTexts::hintDefaultWarehouse();
    if (key == "inventory.allow_negative_stock") return ErpSettingsTexts::hintNegativeStock();
    if (key == "finance.prices_include_tax") return ErpSettingsTexts::hintPricesIncludeTax();
    return {};
}

// `_optional`: the list when the right allows it and the request succeeds, else empty.
template <typename T>
QCoro::Task<std::vector<T>> optionalList(bool allowed, std::function<QCoro::Task<std::vector<T>>()> loader) {
    // The loader is not called at all here, which matters because load() also passes false when
    // the API pointer is null.
    if (!allowed) co_return std::vector<T>{};
    try {
        std::vector<T> items = co_await loader();
        co_return items;
    } catch (...) {
        // A failed list counts as an empty one, so the page still opens and the key is edited as
        // typed digits instead of through a picker.
        co_return std::vector<T>{};
    }
}

}  // namespace

// The base class is initialised before _apis, so apis.platform is read before apis is moved from.
// start() waits for the constructor body, when _apis is set and this class's overrides are in
// force.
PosSettingsPage::PosSettingsPage(PosSettingsApis apis, std::optional<AppSession> session, QWidget *parent)
    : ServerSettingsPage("posSettingsScreen", ErpSettingsTexts::posSettingsTitle(), &ErpSettingsTexts::posNoRight,
                         apis.platform, std::move(session), parent),
      _apis(std::move(apis)) {
    start();
}

PosSettingsPage::~PosSettingsPage() = default;

// An empty list counts as no options, even when the user may see it and the request succeeded.
bool PosSettingsPage::hasOptions(const std::string &key) const {
    if (key == "pos.default_price_list_id") return !_priceLists.empty();
    if (key == "inventory.default_warehouse_id") return !_warehouses.empty();
    return false;
}

// Before the first successful load there is nothing to compare with, so the result is an empty
// object. The picker test goes along so that the comparison uses the same rule as _field.
Json PosSettingsPage::changes() const {
    if (!_bundle) return Json::object();
    return posSettingsChanges(*_bundle, _edits, [this](const std::string &key) { return hasOptions(key); });
}

QCoro::Task<void> PosSettingsPage::load() {
    // The page can be destroyed while a request runs. The rights are therefore read and the API
    // pointers copied before the first wait, and results gather in locals until self has been
    // checked.
    QPointer<PosSettingsPage> self(this);
    PosSettingsApis apis = _apis;
    beginLoad();
    const bool seesPriceLists = can("catalog.price_lists.view");
    const bool seesWarehouses = can("inventory.warehouses.view");
    std::exception_ptr failure;
    rest::SettingsBundle bundle;
    std::vector<rest::PriceList> priceLists;
    std::vector<rest::Warehouse> warehouses;
    try {
        // The requests run one after another. If this one fails, neither list is requested and the
        // whole load counts as failed.
        bundle = co_await apis.platform->settings();
        std::function<QCoro::Task<std::vector<rest::PriceList>>()> lists = [apis] { return apis.catalog->priceLists(); };
        priceLists = co_await optionalList<rest::PriceList>(seesPriceLists && apis.catalog, std::move(lists));
        std::function<QCoro::Task<std::vector<rest::Warehouse>>()> stores = [apis] { return apis.inventory->warehouses(); };
        warehouses = co_await optionalList<rest::Warehouse>(seesWarehouses && apis.inventory, std::move(stores));
    } catch (...) {
        failure = std::current_exception();
    }
    // Past this point members are touched, which needs a living page.
    if (!self) co_return;
    // The bundle, lists and edits are replaced together, and only on success; after a failure the
    // earlier ones stay. A successful reload starts the edits afresh from the new bundle.
    if (!failure) {
        _bundle = std::move(bundle);
        _priceLists = std::move(priceLists);
        _warehouses = std::move(warehouses);
        _edits = editsOf(*_bundle);
    }
    // A null exception pointer stands for success.
    endLoad(failure);
}

// Needs a loaded bundle, as _bundle is dereferenced unchecked. Rows follow the order of
// posSettingKeys(), and keys without a schema are skipped; if none is left, a notice replaces the
// form.
QWidget *PosSettingsPage::loadedBody() {
    std::vector<const rest::SettingSchema *> visible;
    for (const std::string &key : posSettingKeys()) {
        if (const rest::SettingSchema *setting = schemaOf(*_bundle, key)) visible.push_back(setting);
    }
    if (visible.empty()) return new EmptyView(ErpSettingsTexts::posNoKeys(), QIcon());

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("posSettingsList"));
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(AppSpace::l, AppSpace::l, AppSpace::l, AppSpace::l);
    layout->setSpacing(AppSpace::m);
    if (_bundle->locked) layout->addWidget(lockNotice(ErpSettingsTexts::posLocked()));
    auto *fields = new QWidget;
    auto *column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::ml);
    const bool canUpdate = can("settings.company.update");
    for (const rest::SettingSchema *setting : visible) column->addWidget(_field(*setting, canUpdate));
    layout->addWidget(new SectionCard(ErpSettingsTexts::posSection(), nullptr, fields));
    auto *note = new QLabel(ErpSettingsTexts::erpSettingsPosNote());
    note->setProperty("role", QStringLiteral("secondary"));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addSpacing(72);
    layout->addStretch(1);
    return list;
}

// Picks the editor in a fixed order: a bool becomes a switch, a key with options a picker,
// anything else a text field. Whether it can be used is settled here, from the right to update,
// the lock and a running save.
QWidget *PosSettingsPage::_field(const rest::SettingSchema &setting, bool canUpdate) {
    const std::string key = setting.key;
    const bool locked = posSettingLocked(*_bundle, key);
    const bool enabled = canUpdate && !locked && !saving();
    const QString label = qText(setting.label());
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::xxs);
    QWidget *editor = nullptr;
    if (setting.type == "bool") {
        auto *box = new QCheckBox(label);
        box->setProperty("role", QStringLiteral("switch"));
        // Only a JSON true ticks the box; a missing or null value leaves it clear. The signal is
        // connected afterwards, so filling the box is not taken for an edit.
        box->setChecked(_edits.values.value(key, Json()) == Json(true));
        box->setEnabled(enabled);
        connect(box, &QCheckBox::toggled, this, [this, key](bool on) { _edits.values[key] = on; });
        editor = box;
        column->addWidget(box);
    } else if (hasOptions(key)) {
        auto *title = new QLabel(label);
        title->setProperty("role", QStringLiteral("secondary"));
        column->addWidget(title);
        auto *combo = new QComboBox;
        // The invalid QVariant marks the entry for no choice, and the handler below turns it into
        // a JSON null.
        combo->addItem(ErpSettingsTexts::optionNone(), QVariant());
        if (key == "pos.default_price_list_id") {
            for (const rest::PriceList &list : _priceLists) {
                combo->addItem(qText(list.name) + QStringLiteral(" · ") + qText(list.currency), QVariant::fromValue(qlonglong(list.id)));
            }
        } else {
            for (const rest::Warehouse &warehouse : _warehouses) {
                combo->addItem(qText(warehouse.name) + QStringLiteral(" (") + qText(warehouse.code) + QLatin1Char(')'),
                               QVariant::fromValue(qlonglong(warehouse.id)));
            }
        }
        const std::optional<long long> stored = settingInteger(settingText(_edits.values.value(key, Json())));
        // Row 0 is the entry for no choice, so the search starts at 1. With warehouses 4 and 7 and
        // a stored 7, row 2 is selected. An id that is not in the list leaves row 0 showing, while
        // the edit keeps its value until the user picks something.
        int selected = 0;
        for (int i = 1; stored && i < combo->count(); ++i) {
            if (combo->itemData(i).toLongLong() == *stored) selected = i;
        }
        combo->setCurrentIndex(selected);
        combo->setEnabled(enabled);
        // activated fires only when the user picks an entry, so setting the index from code writes
        // nothing into the edits.
        connect(combo, &QComboBox::activated, this, [this, key, combo](int index) {
            const QVariant id = combo->itemData(index);
            _edits.values[key] = id.isValid() ? Json(id.toLongLong()) : Json();
        });
        editor = combo;
        column->addWidget(combo);
    } else {
        column->addLayout(settingTitleRow(label, locked));
        auto *edit = new QLineEdit(qText(_edits.texts[key]));
        // The pattern limits which characters can be typed: no sign and no comma, and a point only
        // for decimals. An empty field is accepted.
        const QString pattern = setting.type == "decimal" ? QStringLiteral("[0-9.]*") : QStringLiteral("[0-9]*");
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
        edit->setInputMethodHints(setting.type == "decimal" ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly);
        edit->setEnabled(enabled);
        connect(edit, &QLineEdit::textChanged, this, [this, key](const QString &text) { _edits.texts[key] = text.toStdString(); });
        editor = edit;
        column->addWidget(edit);
    }
    // The name carries the key, as in "setting:pos.cash_rounding". Building the row again replaces
    // the pointer kept under that key.
    editor->setObjectName(QStringLiteral("setting:") + qText(key));
    _editors[key] = editor;
    auto *hint = new QLabel(hintOf(key));
    hint->setProperty("role", QStringLiteral("muted"));
    hint->setWordWrap(true);
    column->addWidget(hint);
    return holder;
}

}  // namespace kelu
