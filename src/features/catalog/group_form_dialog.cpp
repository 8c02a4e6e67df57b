/*
 * Declares the item group form and translates between a group record and the JSON body of a save.
 * The constructor hands groupForm's declaration to the form frame and then tunes the editors the
 * frame has built. On a save the frame's values pass through groupBody and on to the api, with the
 * id of the edited group or none for a new one. groupPayload builds the same keys straight from a
 * record, for changes made without the form, such as the list's status toggle. The field keys tie
 * it all together: the declaration, the record, the body and the editor lookups must spell them
 * alike.
 */
#include "features/catalog/group_form_dialog.h"

#include "base/text/trimmed.h"
#include "features/catalog/catalog_texts.h"
#include "data/api/catalog/catalog_api.h"
#include "presentation/kit/snackbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace kelu::features::catalog {

namespace {

// An absent value becomes a JSON null, so the key stays in the body. A text that is present but
// empty stays an empty text here, while groupBody turns it into null.
Json optionalText(const std::optional<std::string> &text) { return text ? Json(*text) : Json(); }
Json optionalId(const std::optional<std::int64_t> &id) { return id ? Json(*id) : Json(); }

// A value that is not a string counts as empty: the number 5 gives "", not "5". Fields read
// through here therefore have to hold text, even the order.
std::string valueText(const Json &values, const char *key) {
    const Json &value = jsonField(values, key);
    return value.is_string() ? trimmed(value.get<std::string>()) : std::string();
}

std::string idText(const std::optional<std::int64_t> &id) { return id ? std::to_string(*id) : std::string(); }

// The body from the form's values: the texts trimmed (the optional ones null when empty), the
// choices' ids as numbers (null: none), the order a whole number (0 when it is none).
Json groupBody(const Json &values) {
    const auto textOrNull = [&values](const char *key) {
        const std::string text = valueText(values, key);
        return text.empty() ? Json() : Json(text);
    };
    // The choices carry their ids as decimal text: "12" becomes the number 12 and "" becomes null.
    // std::stoll throws on text that does not start with a number, so a choice key must be an id
    // written by std::to_string or empty.
    const auto idOrNull = [&values](const char *key) {
        const std::string text = valueText(values, key);
        return text.empty() ? Json() : Json(std::stoll(text));
    };
    Json body = Json::object();
    body["name"] = valueText(values, "name");
    body["name_en"] = textOrNull("name_en");
    body["code"] = textOrNull("code");
    body["parent_id"] = idOrNull("parent_id");
    body["sort"] = parseIntegerText(valueText(values, "sort")).value_or(0);
    body["default_tax_group_id"] = idOrNull("default_tax_group_id");
    body["is_active"] = asBool(jsonField(values, "is_active"), true);
    return body;
}

// The parameters are taken by value because a coroutine outlives the call that starts it: its own
// copies, the shared api among them, stay valid while the request runs.
QCoro::Task<void> saveGroup(std::shared_ptr<CatalogApi> api, std::optional<std::int64_t> id, Json values, QString key) {
    Json body = groupBody(values);
    co_await api->saveGroup(std::move(body), id, std::move(key));
}

std::vector<FormField> groupFields(const std::optional<rest::ItemGroup> &group, const std::vector<rest::ItemGroup> &groups,
                                   const std::vector<rest::TaxGroup> &taxGroups) {
    std::vector<FormField> fields;
    // An empty QString means the value is accepted; another text is the refusal shown for the
    // field. Trimming first makes "   " fail like "".
    fields.push_back(FormField{"name", CatalogTexts::name(), FieldKind::text, [](const Json &value) {
                                   return trimmed(value.is_string() ? value.get<std::string>() : std::string()).empty() ? CatalogTexts::enterName()
                                                                                                                         : QString();
                               }});
    fields.push_back(FormField{"name_en", CatalogTexts::nameEn()});
    fields.push_back(FormField{"code", CatalogTexts::code()});
    FormField parent{"parent_id", CatalogTexts::parentGroup(), FieldKind::choice};
    parent.choices.emplace_back("", CatalogTexts::mainGroup());
    for (const rest::ItemGroup &other : groups) {
        // A group cannot be its own parent. A new group has no id to leave out, so all loaded
        // groups are offered.
        if (group && other.id == group->id) continue;
        parent.choices.emplace_back(std::to_string(other.id), QString::fromStdString(other.name));
    }
    fields.push_back(parent);
    FormField tax{"default_tax_group_id", CatalogTexts::defaultTax(), FieldKind::choice, {}, CatalogTexts::defaultTaxHelper()};
    tax.choices.emplace_back("", CatalogTexts::none());
    for (const rest::TaxGroup &each : taxGroups) tax.choices.emplace_back(std::to_string(each.id), QString::fromStdString(each.name));
    fields.push_back(tax);
    // The default is the text "0", not a number, because groupBody reads the order as text.
    fields.push_back(FormField{"sort", CatalogTexts::order(), FieldKind::text, {}, {}, Json("0")});
    fields.push_back(FormField{"is_active", CatalogTexts::status(), FieldKind::toggle, {}, {}, Json(true)});
    return fields;
}

FormPageDecl groupForm(QWidget *over, std::shared_ptr<CatalogApi> api, const std::optional<rest::ItemGroup> &group,
                       const std::vector<rest::ItemGroup> &groups, const std::vector<rest::TaxGroup> &taxGroups) {
    FormPageDecl decl;
    decl.page.title = group ? CatalogTexts::editGroup() : CatalogTexts::newGroup();
    decl.page.objectName = QStringLiteral("groupForm");
    decl.fields = groupFields(group, groups, taxGroups);
    std::optional<std::int64_t> id;
    if (group) {
        id = group->id;
        // The record has to take the shape the editors use: absent texts become "", ids and the
        // order become text. Parent 7 is "7" and matches the choice with that key; no parent is ""
        // and matches the main group entry.
        decl.record = Json{{"name", group->name},
                           {"name_en", group->nameEn.value_or("")},
                           {"code", group->code.value_or("")},
                           {"parent_id", idText(group->parentId)},
                           {"default_tax_group_id", idText(group->defaultTaxGroupId)},
                           {"sort", std::to_string(group->sort)},
                           {"is_active", group->isActive}};
    }
    decl.saveLabel = CatalogTexts::catalogSave();
    decl.saveFailedText = CatalogTexts::groupSaveFailed();
    decl.save = [api, id](Json values, QString key) { return saveGroup(api, id, std::move(values), std::move(key)); };
    // "Saved" is told on the screen below: the dialog closes with the save.
    decl.savedText = [](const Json &) { return QString(); };
    // The screen is held through a QPointer because the callback runs after the request, when the
    // screen may have been destroyed; then nothing is shown.
    decl.saved = [screen = QPointer<QWidget>(over)] {
        if (screen) showSuccess(screen, CatalogTexts::saved());
    };
    return decl;
}

}  // namespace

// Takes the values as the record holds them, with no trimming, so fields the caller did not touch
// go back as they were read.
Json groupPayload(const rest::ItemGroup &group) {
    Json body = Json::object();
    body["name"] = group.name;
    body["name_en"] = optionalText(group.nameEn);
    body["code"] = optionalText(group.code);
    body["parent_id"] = optionalId(group.parentId);
    body["sort"] = group.sort;
    body["default_tax_group_id"] = optionalId(group.defaultTaxGroupId);
    body["is_active"] = group.isActive;
    return body;
}

// The parent has two roles: it owns the dialog and it is the widget on which the success message
// appears. The group and the lists are only read while the declaration is built, which copies what
// it needs.
GroupFormDialog::GroupFormDialog(QWidget *parent, std::shared_ptr<CatalogApi> api, std::optional<rest::ItemGroup> group,
                                 std::vector<rest::ItemGroup> groups, std::vector<rest::TaxGroup> taxGroups,
                                 std::optional<AppSession> session)
    : FormDialog(parent, groupForm(parent, std::move(api), group, groups, taxGroups), std::move(session),
                 SheetShape{.wideSize = QSize(480, 720)}) {
    setObjectName(QStringLiteral("groupFormDialog"));
    // Without a form there are no editors, and the lookups below would give null pointers.
    if (!page()->form()) return;
    field("name")->setMaxLength(100);
    field("name_en")->setMaxLength(100);
    field("code")->setMaxLength(20);
    // A hint for on-screen keyboards, not a check: other characters can still arrive, and
    // groupBody then sends 0.
    field("sort")->setInputMethodHints(Qt::ImhDigitsOnly);
    // The status switch says which it is.
    QCheckBox *status = statusSwitch();
    const auto statusText = [status] {
        status->setText(CatalogTexts::status() + QStringLiteral(" — ") + (status->isChecked() ? CatalogTexts::active() : CatalogTexts::inactive()));
    };
    // toggled fires only on a change, so the first text has to be set by hand.
    statusText();
    connect(status, &QCheckBox::toggled, this, statusText);
}

// Gives null when the key's editor is not a line edit, as for the parent choice, so callers must
// pass the key of a text field.
QLineEdit *GroupFormDialog::field(const std::string &key) const {
    return qobject_cast<QLineEdit *>(page()->editor(key));
}

QComboBox *GroupFormDialog::parentChoice() const {
    return qobject_cast<QComboBox *>(page()->editor("parent_id"));
}

QComboBox *GroupFormDialog::taxChoice() const {
    return qobject_cast<QComboBox *>(page()->editor("default_tax_group_id"));
}

QCheckBox *GroupFormDialog::statusSwitch() const {
    return qobject_cast<QCheckBox *>(page()->editor("is_active"));
}

// Null when the page has no form, so a caller can tell that from a body with empty fields.
Json GroupFormDialog::payload() const { return page()->form() ? groupBody(page()->body()) : Json(); }

}  // namespace kelu::features::catalog
