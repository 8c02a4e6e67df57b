/*
 * Declares the supplier form, for a new supplier or an existing one, and leaves its running to
 * FormPage. For an edit, supplierValues() loads the party, fills the fields and keeps its roles;
 * saveSupplier() later joins those roles with the typed values and sends the body from
 * supplierBody(). The two steps and the form's result share one SupplierFormHeld, which carries
 * what no field shows. Without an id nothing is loaded and the fields start from their defaults.
 */
#include "features/purchasing/supplier_form_page.h"

#include "base/text/trimmed.h"
#include "core/l10n/trade_doc_texts.h"
#include "core/theme/app_tokens.h"
#include "data/api/parties/parties_api.h"
#include "data/models/parties/party.h"
#include "features/purchasing/purchasing_texts.h"
#include "features/purchasing/supplier_body.h"
#include "presentation/kit/field_refusal.h"
#include "presentation/kit/fields_card.h"

#include <QLayout>
#include <QLineEdit>

#include <string>
#include <vector>

namespace kelu::features::purchasing {

// What the form keeps beside its fields: the roles of the edited party, and the party a save
// gave back.
struct SupplierFormHeld {
    // Filled by the load of an edit and read by the save; stays empty for a new supplier.
    std::vector<std::string> roles;
    // Empty until a save has succeeded, then the party the server answered with.
    std::optional<rest::Party> saved;
};

namespace {

// Anything but a string gives an empty text, a number included, so the fields read with it have to
// hold strings.
std::string textOf(const Json &body, const char *key) {
    const Json &value = jsonField(body, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

// The keys tie the form together: supplierValues() fills the fields by them and saveSupplier()
// reads them back, so a key has to change in all three places. "also_customer" is the form's own
// key; it reaches the server only as a role.
std::vector<FormField> supplierFields() {
    std::vector<FormField> fields;
    // The returned text is the refusal, and an empty one lets the value pass. A name of spaces
    // alone is refused, as it is trimmed first.
    fields.push_back(FormField{"name", PurchasingTexts::supplierNameField(), FieldKind::text, [](const Json &value) {
                                   return trimmed(value.is_string() ? value.get<std::string>() : std::string()).empty()
                                              ? PurchasingTexts::purNameRequired()
                                              : QString();
                               }});
    fields.push_back(FormField{"code", PurchasingTexts::purCodeRow(), FieldKind::text, {}, PurchasingTexts::supCodeHelp()});
    fields.push_back(FormField{"mobile", PurchasingTexts::purMobileRow()});
    fields.push_back(FormField{"phone", PurchasingTexts::purPhoneRow()});
    fields.push_back(FormField{"tax_number", PurchasingTexts::purTaxNumberRow()});
    // The default is the string "0", not a number, because this is a text field and textOf() reads
    // only strings.
    fields.push_back(FormField{"payment_terms_days", PurchasingTexts::purPaymentTermsField(), FieldKind::text, {}, {}, Json("0")});
    fields.push_back(FormField{"notes", TradeDocTexts::purNotes(), FieldKind::multiline});
    fields.push_back(FormField{"also_customer", PurchasingTexts::purAlsoCustomerSwitch(), FieldKind::toggle, {},
                               PurchasingTexts::purAlsoCustomerHelp(), Json(false)});
    fields.push_back(FormField{"is_active", PurchasingTexts::purActiveSwitch(), FieldKind::toggle, {}, {}, Json(true)});
    return fields;
}

// The parameters are taken by value, so the coroutine owns them while it waits; references could
// dangle by the time the answer comes.
QCoro::Task<Json> supplierValues(std::shared_ptr<PartiesApi> parties, std::int64_t id, std::shared_ptr<SupplierFormHeld> held) {
    const rest::Party party = co_await parties->party(id);
    // Roles without a switch in the form are kept here, so that the save can send them back
    // instead of dropping them.
    held->roles = party.roles;
    co_return Json{{"name", party.name}, {"code", party.code.value_or("")}, {"mobile", party.mobile.value_or("")},
                   {"phone", party.phone.value_or("")}, {"tax_number", party.taxNumber.value_or("")},
                   {"payment_terms_days", std::to_string(party.paymentTermsDays)}, {"notes", party.notes.value_or("")},
                   {"also_customer", party.isCustomer()}, {"is_active", party.isActive}};
}

// Under the submission's key: a supplier whose answer was lost is made once when saved again.
QCoro::Task<void> saveSupplier(std::shared_ptr<PartiesApi> parties, std::optional<std::int64_t> id, std::shared_ptr<SupplierFormHeld> held,
                               Json values, QString key) {
    SupplierEntry entry;
    entry.name = textOf(values, "name");
    entry.code = textOf(values, "code");
    entry.mobile = textOf(values, "mobile");
    entry.phone = textOf(values, "phone");
    entry.taxNumber = textOf(values, "tax_number");
    entry.paymentTerms = textOf(values, "payment_terms_days");
    entry.notes = textOf(values, "notes");
    entry.alsoCustomer = asBool(jsonField(values, "also_customer"));
    // A missing value counts as active, like the field's default.
    entry.active = asBool(jsonField(values, "is_active"), true);
    entry.roles = held->roles;
    Json body = supplierBody(entry);
    // The id alone decides between changing and creating. A request that fails throws out of
    // co_await, so saved is set only after a success.
    if (id) {
        held->saved = co_await parties->updateParty(*id, std::move(body), std::move(key));
    } else {
        held->saved = co_await parties->createParty(std::move(body), std::move(key));
    }
}

FormPageDecl supplierForm(const PurchasingApis &apis, std::optional<std::int64_t> id, std::shared_ptr<SupplierFormHeld> held,
                          std::function<void()> leave) {
    FormPageDecl decl;
    decl.page.title = id ? PurchasingTexts::purEditSupplierTitle() : PurchasingTexts::purNewSupplierButton();
    decl.page.objectName = QStringLiteral("supplierForm");
    decl.page.lockText = PurchasingTexts::purNoPartiesEditRight();
    decl.createPermission = "parties.parties.create";
    decl.updatePermission = "parties.parties.update";
    decl.fields = supplierFields();
    decl.saveLabel = PurchasingTexts::purSaveLabel();
    // The lambdas below outlive this call, so they hold the shared pointer itself and not the apis
    // reference.
    std::shared_ptr<PartiesApi> parties = apis.parties;
    // A new supplier gets no load step, which leaves held->roles empty; supplierRoles() then adds
    // "supplier" by itself.
    if (id) decl.load = [parties, partyId = *id, held] { return supplierValues(parties, partyId, held); };
    decl.save = [parties, id, held](Json values, QString key) { return saveSupplier(parties, id, held, std::move(values), std::move(key)); };
    decl.savedText = [edit = id.has_value()](const Json &) {
        return edit ? PurchasingTexts::supplierSaved() : PurchasingTexts::supplierAdded();
    };
    // The supplier made goes to the page that opened the form (the purchase form takes it).
    decl.result = [held] { return held->saved ? std::any(held->saved->toRef()) : std::any(true); };
    // Reached without a page under it, the form goes on after a save.
    decl.saved = std::move(leave);
    return decl;
}

}  // namespace

// Makes the held object before the delegated constructor runs, since the base class already needs
// it for the form's declaration.
SupplierFormPage::SupplierFormPage(PurchasingApis apis, std::optional<std::int64_t> id, std::optional<AppSession> session,
                                       std::function<void()> leave, QWidget *parent)
    : SupplierFormPage(std::move(apis), id, std::move(session), std::move(leave), std::make_shared<SupplierFormHeld>(), parent) {}

SupplierFormPage::SupplierFormPage(PurchasingApis apis, std::optional<std::int64_t> id, std::optional<AppSession> session,
                                       std::function<void()> leave, std::shared_ptr<SupplierFormHeld> held, QWidget *parent)
    : FormPage(supplierForm(apis, id, held, std::move(leave)), std::move(session), parent),
      _id(id),
      _held(std::move(held)) {
    // The steps below work on the form's editors and layout, so they are skipped when the page has
    // no form.
    if (!form()) return;
    // The field itself stops typing at 150 characters, so a longer name cannot be entered.
    if (auto *name = qobject_cast<QLineEdit *>(form()->editor("name"))) name->setMaxLength(150);
    putFieldsInCard(this, PurchasingTexts::supplierData());
    // The save button lines up with the card's edge.
    if (QLayoutItem *row = bottom()->itemAt(0); row && row->layout()) row->layout()->setContentsMargins(AppSpace::l, 0, AppSpace::l, AppSpace::m);
    tellRefusalsUnderFields(this);
}

}  // namespace kelu::features::purchasing
