/*
 * Declares the warehouse form and wraps it in a dialog. warehouseForm() gives the form frame the
 * fields, the values of an edited warehouse and a save callback; on a save that callback runs
 * saveWarehouse(), which rebuilds the whole warehouse from the form's values and the record it was
 * opened with. Branch and inventory account are not on the form and travel only through that
 * captured record.
 */
#include "features/purchasing/warehouse_dialog.h"

#include "base/text/trimmed.h"
#include "data/api/inventory/inventory_api.h"
#include "features/purchasing/purchasing_texts.h"
#include "features/purchasing/warehouse_body.h"
#include "presentation/kit/field_refusal.h"

namespace kelu::features::purchasing {

namespace {

// Serves as both the create and the update right of the form.
const std::string kWarehouseDialogUpdate = "inventory.warehouses.update";

// The message is captured by value because the returned check outlives this call. Text made only
// of spaces counts as missing.
FieldCheck requiredWith(QString message) {
    return [message](const Json &value) {
        return trimmed(value.is_string() ? value.get<std::string>() : std::string()).empty() ? message : QString();
    };
}

// A value that is not a string reads as empty, so a null never throws here.
std::string bodyText(const Json &values, const char *key) {
    const Json &value = jsonField(values, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

std::vector<FormField> warehouseFields() {
    std::vector<FormField> fields;
    fields.push_back(FormField{"code", PurchasingTexts::purCodeField(), FieldKind::text, requiredWith(PurchasingTexts::whCodeRequired())});
    fields.push_back(FormField{"name", PurchasingTexts::purWarehouseNameField(), FieldKind::text, requiredWith(PurchasingTexts::purNameRequired())});
    // The type needs no check: it starts as "main" and is picked from a fixed set of choices.
    FormField type{"type", PurchasingTexts::purTypeField(), FieldKind::choice, {}, {}, Json("main")};
    for (const char *one : {"main", "shop", "damaged", "transit"}) type.choices.emplace_back(one, warehouseTypeLabel(one));
    fields.push_back(type);
    fields.push_back(FormField{"is_default", PurchasingTexts::purDefaultSwitch(), FieldKind::toggle, {}, {}, Json(false)});
    fields.push_back(FormField{"is_active", PurchasingTexts::purActiveSwitch(), FieldKind::toggle, {}, {}, Json(true)});
    return fields;
}

QCoro::Task<void> saveWarehouse(std::shared_ptr<InventoryApi> api, std::optional<rest::Warehouse> warehouse, Json values, QString key) {
    WarehouseEntry entry;
    entry.code = bodyText(values, "code");
    entry.name = bodyText(values, "name");
    entry.type = bodyText(values, "type");
    if (entry.type.empty()) entry.type = "main";
    entry.isDefault = asBool(jsonField(values, "is_default"));
    // A missing value counts as active, in line with the field's default, while a missing
    // "is_default" counts as off.
    entry.isActive = asBool(jsonField(values, "is_active"), true);
    // The links the warehouse was loaded with go back unchanged.
    std::optional<std::int64_t> id;
    // For a new warehouse id, branch and account all stay empty.
    if (warehouse) {
        id = warehouse->id;
        entry.branchId = warehouse->branchId;
        entry.inventoryAccountId = warehouse->inventoryAccountId;
    }
    Json body = warehouseBody(entry);
    // Nothing is caught here, so a failed request passes on to whoever awaits this task.
    co_await api->saveWarehouse(std::move(body), id, std::move(key));
}

FormPageDecl warehouseForm(std::shared_ptr<InventoryApi> api, std::optional<rest::Warehouse> warehouse) {
    FormPageDecl decl;
    decl.page.title = warehouse ? PurchasingTexts::purEditWarehouse() : PurchasingTexts::purNewWarehouse();
    decl.page.objectName = QStringLiteral("warehouseForm");
    decl.createPermission = kWarehouseDialogUpdate;
    decl.updatePermission = kWarehouseDialogUpdate;
    decl.fields = warehouseFields();
    // Without a warehouse no record is set, and the form starts from the defaults in
    // warehouseFields().
    if (warehouse) {
        decl.record = Json{{"code", warehouse->code}, {"name", warehouse->name}, {"type", warehouse->type},
                           {"is_default", warehouse->isDefault}, {"is_active", warehouse->isActive}};
    }
    decl.saveLabel = PurchasingTexts::purSaveLabel();
    decl.saveFailedText = PurchasingTexts::purWarehouseSaveFailed();
    // The warehouse is captured by copy, so its id and links are still at hand whenever the form
    // is saved.
    decl.save = [api, warehouse](Json values, QString key) { return saveWarehouse(api, warehouse, std::move(values), std::move(key)); };
    decl.savedText = [](const Json &) { return PurchasingTexts::purWarehouseSaved(); };
    return decl;
}

}  // namespace

QString warehouseTypeLabel(const std::string &type) {
    if (type == "main") return PurchasingTexts::purTypeMain();
    if (type == "shop") return PurchasingTexts::purTypeShop();
    if (type == "damaged") return PurchasingTexts::purTypeDamaged();
    if (type == "transit") return PurchasingTexts::purTypeTransit();
    // An unknown type is shown raw, so the row still says something about it.
    return QString::fromStdString(type);
}

WarehouseDialog::WarehouseDialog(QWidget *parent, std::shared_ptr<InventoryApi> api, std::optional<rest::Warehouse> warehouse,
                                 std::optional<AppSession> session)
    : FormDialog(parent, warehouseForm(std::move(api), std::move(warehouse)), std::move(session)) {
    setObjectName(QStringLiteral("warehouseDialog"));
    // Needs page(), so it can run only after the FormDialog base has been built.
    tellRefusalsUnderFields(page());
}

}  // namespace kelu::features::purchasing
