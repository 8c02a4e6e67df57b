/*
 * Turns a price list record into an editable form, and the form's answers back into the request
 * body that is saved. priceListForm gathers the fields, the starting record and the save callback
 * into one declaration, which the constructor hands to the FormDialog base before it tunes the
 * built editors. Values travel as JSON under the same keys throughout, so a key has to match in
 * priceListFields, the record, priceListBody and the accessors. priceListBody serves both the save
 * and payload(), so the two convert values alike.
 */
#include "features/catalog/price_list_form_dialog.h"

#include "base/text/trimmed.h"
#include "features/catalog/catalog_texts.h"
#include "data/api/catalog/catalog_api.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace kelu::features::catalog {

namespace {

// One right covers both cases: priceListForm names it for creating and for updating.
const std::string kPriceListFormUpdate = "catalog.price_lists.update";

// Anything that is not a JSON string, such as null or a number, comes back as empty text, so
// callers have one empty case to handle.
std::string valueText(const Json &values, const char *key) {
    const Json &value = jsonField(values, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

QString percentText(const std::optional<double> &value) {
    return value ? QString::fromStdString(shortestDoubleText(*value)) : QString();
}

// Blank text gives nullopt; otherwise the answer is parseDecimalText's, so " 12.5 " becomes 12.5.
// Since a missing number ends up as null in the body, percentRefusal has to stop unreadable text
// before a save.
std::optional<double> percentOf(const std::string &text) {
    const std::string value = trimmed(text);
    if (value.empty()) return std::nullopt;
    return parseDecimalText(value);
}

// An empty text passes; any other must read as a decimal number.
QString percentRefusal(const Json &value) {
    const std::string text = trimmed(value.is_string() ? value.get<std::string>() : std::string());
    // The character check comes before the parse: "1e3" is refused for its "e" whatever the parser
    // would make of it, while "-12.5" goes on to be parsed. An empty QString means the value is
    // accepted.
    const bool reads = text.empty() || (text.find_first_not_of("0123456789.-") == std::string::npos && parseDecimalText(text));
    return reads ? QString() : CatalogTexts::invalidValue();
}

// The body in the order the server documents: the currency in upper case, the percents as
// numbers (null when empty), the parent's id (null: independent).
Json priceListBody(const Json &values) {
    // A default-built Json is null, so "no percent" and a percent of 0 stay distinct in the body.
    const auto percent = [&values](const char *key) {
        const std::optional<double> value = percentOf(valueText(values, key));
        return value ? Json(*value) : Json();
    };
    const std::string parent = valueText(values, "parent_id");
    Json body = Json::object();
    body["name"] = trimmed(valueText(values, "name"));
    body["currency"] = trimmed(QString::fromStdString(valueText(values, "currency")).toUpper().toStdString());
    body["tax_inclusive"] = asBool(jsonField(values, "tax_inclusive"));
    body["type"] = valueText(values, "type");
    // std::stoll throws on text that is not a number. The choices built in priceListFields hold
    // either "" or an id written by std::to_string, so "42" becomes 42 and "" becomes null.
    body["parent_id"] = parent.empty() ? Json() : Json(std::stoll(parent));
    body["parent_adjustment_percent"] = percent("parent_adjustment_percent");
    body["max_discount_percent"] = percent("max_discount_percent");
    body["is_default"] = asBool(jsonField(values, "is_default"));
    body["is_active"] = asBool(jsonField(values, "is_active"), true);
    return body;
}

// The parameters are taken by value because a coroutine keeps its own copies while it is
// suspended; references could dangle during the request. An empty id means a new list, a set one
// the list being edited.
QCoro::Task<void> savePriceList(std::shared_ptr<CatalogApi> api, std::optional<std::int64_t> id, Json values, QString key) {
    Json body = priceListBody(values);
    co_await api->savePriceList(std::move(body), id, std::move(key));
}

std::vector<FormField> priceListFields(const std::optional<rest::PriceList> &list, const std::vector<rest::PriceList> &lists) {
    std::vector<FormField> fields;
    // A name of spaces alone is refused, because priceListBody trims it and would send an empty
    // name.
    fields.push_back(FormField{"name", CatalogTexts::name(), FieldKind::text, [](const Json &value) {
                                   return trimmed(value.is_string() ? value.get<std::string>() : std::string()).empty() ? CatalogTexts::enterName()
                                                                                                                         : QString();
                               }});
    fields.push_back(FormField{"currency", CatalogTexts::catalogCurrency(), FieldKind::text, {}, {}, Json("ILS")});
    fields.push_back(FormField{"type", CatalogTexts::type(), FieldKind::choice, {}, {}, Json("sales"),
                               {{"sales", CatalogTexts::sale()}, {"purchase", CatalogTexts::purchase()}}});
    // Choice keys are texts: the empty key stands for no parent, the others are list ids.
    FormField parent{"parent_id", CatalogTexts::inheritsFrom(), FieldKind::choice, {}, CatalogTexts::inheritsHelper()};
    parent.choices.emplace_back("", CatalogTexts::independent());
    for (const rest::PriceList &other : lists) {
        // A list must not be offered as its own parent. For a new list there is nothing to compare
        // with, so every loaded list is offered.
        if (list && other.id == list->id) continue;
        parent.choices.emplace_back(std::to_string(other.id), QString::fromStdString(other.name));
    }
    fields.push_back(parent);
    fields.push_back(FormField{"parent_adjustment_percent", CatalogTexts::adjustment(), FieldKind::text, percentRefusal});
    fields.push_back(FormField{"max_discount_percent", CatalogTexts::maxDiscount(), FieldKind::text, percentRefusal});
    fields.push_back(FormField{"tax_inclusive", CatalogTexts::taxInclusivePrices(), FieldKind::toggle, {}, {}, Json(false)});
    fields.push_back(FormField{"is_default", CatalogTexts::defaultListSwitch(), FieldKind::toggle, {}, {}, Json(false)});
    fields.push_back(FormField{"is_active", CatalogTexts::status(), FieldKind::toggle, {}, {}, Json(true)});
    return fields;
}

// Whether `list` is set decides between editing and creating: without it the title is the one for
// a new list, and both the id and decl.record stay unset.
FormPageDecl priceListForm(std::shared_ptr<CatalogApi> api, std::optional<rest::PriceList> list, const std::vector<rest::PriceList> &lists) {
    FormPageDecl decl;
    decl.page.title = list ? CatalogTexts::editPriceList() : CatalogTexts::newPriceList();
    decl.page.objectName = QStringLiteral("priceListForm");
    decl.createPermission = kPriceListFormUpdate;
    decl.updatePermission = kPriceListFormUpdate;
    decl.fields = priceListFields(list, lists);
    std::optional<std::int64_t> id;
    if (list) {
        id = list->id;
        // The record has to use the form's own value types, so ids and percents are written as
        // text. A list with parent 7 and adjustment -5 starts with "7" and "-5"; a missing parent
        // starts as "", which is the key of the independent choice.
        decl.record = Json{{"name", list->name},
                           {"currency", list->currency},
                           {"type", list->type == "purchase" ? "purchase" : "sales"},
                           {"parent_id", list->parentId ? std::to_string(*list->parentId) : std::string()},
                           {"parent_adjustment_percent", percentText(list->parentAdjustmentPercent).toStdString()},
                           {"max_discount_percent", percentText(list->maxDiscountPercent).toStdString()},
                           {"tax_inclusive", list->taxInclusive},
                           {"is_default", list->isDefault},
                           {"is_active", list->isActive}};
    }
    decl.saveLabel = CatalogTexts::catalogSave();
    decl.saveFailedText = CatalogTexts::listSaveFailed();
    // The callback holds its own share of the api and a copy of the id, because it runs after this
    // function has returned.
    decl.save = [api, id](Json values, QString key) { return savePriceList(api, id, std::move(values), std::move(key)); };
    decl.savedText = [](const Json &) { return CatalogTexts::saved(); };
    return decl;
}

}  // namespace

PriceListFormDialog::PriceListFormDialog(QWidget *parent, std::shared_ptr<CatalogApi> api, std::optional<rest::PriceList> list,
                                         std::vector<rest::PriceList> lists, std::optional<AppSession> session)
    : FormDialog(parent, priceListForm(std::move(api), std::move(list), lists), std::move(session),
                 SheetShape{.wideSize = QSize(480, 720)}) {
    setObjectName(QStringLiteral("priceListFormDialog"));
    // Without a form the accessors return nullptr, and the calls below would dereference it.
    if (!page()->form()) return;
    field("name")->setMaxLength(100);
    field("currency")->setMaxLength(3);
    for (const char *key : {"parent_adjustment_percent", "max_discount_percent"}) {
        // The validator limits typing to digits, dots and minus signs but still lets a text such
        // as "1-2." through, so percentRefusal judges the whole value. The editor is the
        // validator's parent and deletes it.
        field(key)->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), field(key)));
    }
    // The adjustment applies to a parent's prices: it is editable only while one is chosen.
    QComboBox *parentList = parentChoice();
    QLineEdit *adjustment = field("parent_adjustment_percent");
    const auto followParent = [parentList, adjustment] { adjustment->setEnabled(!parentList->currentData().toString().isEmpty()); };
    // Called once by hand for the starting parent, because QComboBox::activated reports a user's
    // choice and not a value set by code.
    followParent();
    connect(parentList, &QComboBox::activated, this, followParent);
    // The status switch says which it is.
    QCheckBox *status = statusSwitch();
    const auto statusText = [status] {
        status->setText(CatalogTexts::status() + QStringLiteral(" — ") + (status->isChecked() ? CatalogTexts::activeList() : CatalogTexts::inactiveList()));
    };
    // toggled reports changes only, so the label for the starting state is set here.
    statusText();
    connect(status, &QCheckBox::toggled, this, statusText);
}

// The result is nullptr without a form, and also when the key belongs to another kind of editor:
// "type" has a combo box, so the cast fails for it.
QLineEdit *PriceListFormDialog::field(const std::string &key) const {
    return page()->form() ? qobject_cast<QLineEdit *>(page()->form()->editor(key)) : nullptr;
}

QComboBox *PriceListFormDialog::typeChoice() const {
    return page()->form() ? qobject_cast<QComboBox *>(page()->form()->editor("type")) : nullptr;
}

QComboBox *PriceListFormDialog::parentChoice() const {
    return page()->form() ? qobject_cast<QComboBox *>(page()->form()->editor("parent_id")) : nullptr;
}

QCheckBox *PriceListFormDialog::taxInclusiveSwitch() const {
    return page()->form() ? qobject_cast<QCheckBox *>(page()->form()->editor("tax_inclusive")) : nullptr;
}

QCheckBox *PriceListFormDialog::defaultSwitch() const {
    return page()->form() ? qobject_cast<QCheckBox *>(page()->form()->editor("is_default")) : nullptr;
}

QCheckBox *PriceListFormDialog::statusSwitch() const {
    return page()->form() ? qobject_cast<QCheckBox *>(page()->form()->editor("is_active")) : nullptr;
}

// A null Json means there is no form. priceListBody checks nothing itself, so a percent that does
// not parse appears here as null.
Json PriceListFormDialog::payload() const { return page()->form() ? priceListBody(page()->body()) : Json(); }

}  // namespace kelu::features::catalog
