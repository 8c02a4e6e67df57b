#include "features/purchasing/warehouse_dialog.h"

#include "base/text/trimmed.h"
#include "core/l10n/purchasing_texts.h"
#include "data/api/inventory/inventory_api.h"
#include "data/network/api_exception.h"
#include "features/purchasing/warehouse_body.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/form_fields.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/task_launcher.h"

#include <QPointer>
#include <QVBoxLayout>

namespace kelu::features::purchasing {

namespace {

FieldCheck requiredWith(QString message) {
    return [message](const Json &value) {
        return trimmed(value.is_string() ? value.get<std::string>() : std::string()).empty() ? message : QString();
    };
}

std::string bodyText(const Json &values, const char *key) {
    const Json &value = jsonField(values, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace

QString warehouseTypeLabel(const std::string &type) {
    if (type == "main") return PurchasingTexts::purTypeMain();
    if (type == "shop") return PurchasingTexts::purTypeShop();
    if (type == "damaged") return PurchasingTexts::purTypeDamaged();
    if (type == "transit") return PurchasingTexts::purTypeTransit();
    return QString::fromStdString(type);
}

WarehouseDialog::WarehouseDialog(QWidget *parent, std::shared_ptr<InventoryApi> api, std::optional<rest::Warehouse> warehouse)
    : QDialog(parent), _api(std::move(api)), _warehouse(std::move(warehouse)), _tasks(new TaskLauncher(this, QStringLiteral("warehouse"))) {
    setObjectName(QStringLiteral("warehouseDialog"));
    setWindowTitle(_warehouse ? PurchasingTexts::purEditWarehouse() : PurchasingTexts::purNewWarehouse());
    setMinimumWidth(380);
    std::vector<FormField> fields;
    fields.push_back(FormField{"code", PurchasingTexts::purCodeField(), FieldKind::text, requiredWith(PurchasingTexts::whCodeRequired())});
    fields.push_back(FormField{"name", PurchasingTexts::purWarehouseNameField(), FieldKind::text, requiredWith(PurchasingTexts::purNameRequired())});
    FormField type{"type", PurchasingTexts::purTypeField(), FieldKind::choice, {}, {}, Json("main")};
    for (const char *one : {"main", "shop", "damaged", "transit"}) type.choices.emplace_back(one, warehouseTypeLabel(one));
    fields.push_back(type);
    fields.push_back(FormField{"is_default", PurchasingTexts::purDefaultSwitch(), FieldKind::toggle, {}, {}, Json(false)});
    fields.push_back(FormField{"is_active", PurchasingTexts::purActiveSwitch(), FieldKind::toggle, {}, {}, Json(true)});
    Json values = Json::object();
    if (_warehouse) {
        values = Json{{"code", _warehouse->code}, {"name", _warehouse->name}, {"type", _warehouse->type},
                      {"is_default", _warehouse->isDefault}, {"is_active", _warehouse->isActive}};
    }
    _form = new FormFields(fields, values);
    _save = new DialogActionButton(PurchasingTexts::purSaveLabel(), [this] { submit(); });
    _save->setObjectName(QStringLiteral("saveWarehouse"));
    auto *cancel = DialogActionButton::cancel({}, {}, QDialog::Rejected);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    column->addWidget(_form);
    column->addWidget(new DialogActionsRow({cancel, _save}));
}

void WarehouseDialog::submit() {
    if (_saving) return;
    _form->showServerErrors({});
    if (!_form->check()) return;
    _tasks->start(_submit(), [] {}, [](std::exception_ptr) {});
}

QCoro::Task<void> WarehouseDialog::_submit() {
    QPointer<WarehouseDialog> self = this;
    const Json values = _form->body();
    WarehouseEntry entry;
    entry.code = bodyText(values, "code");
    entry.name = bodyText(values, "name");
    entry.type = bodyText(values, "type");
    if (entry.type.empty()) entry.type = "main";
    entry.isDefault = asBool(jsonField(values, "is_default"));
    entry.isActive = asBool(jsonField(values, "is_active"), true);
    // The links the warehouse was loaded with go back unchanged.
    std::optional<std::int64_t> id;
    if (_warehouse) {
        id = _warehouse->id;
        entry.branchId = _warehouse->branchId;
        entry.inventoryAccountId = _warehouse->inventoryAccountId;
    }
    Json body = warehouseBody(entry);
    const std::shared_ptr<InventoryApi> api = _api;
    _saving = true;
    _save->setBusy(true);
    _save->setEnabled(false);
    bool saved = false;
    std::optional<ApiException> refused;
    try {
        co_await api->saveWarehouse(std::move(body), id);
        saved = true;
    } catch (const ApiException &error) {
        refused = error;
    } catch (...) {
    }
    if (!self) co_return;
    _saving = false;
    _save->setBusy(false);
    _save->setEnabled(true);
    if (saved) {
        showSuccess(parentWidget() ? parentWidget() : this, PurchasingTexts::purWarehouseSaved());
        done(QDialog::Accepted);
        co_return;
    }
    if (refused && !refused->fieldErrors().empty()) {
        _form->showServerErrors(refused->fieldErrors());
    } else {
        showError(this, refused ? refused->message() : PurchasingTexts::purWarehouseSaveFailed());
    }
}

}  // namespace kelu::features::purchasing
