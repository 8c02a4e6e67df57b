/*
 * Shows the form for a new or existing supplier and sends it to the parties API. A new supplier
 * gets its fields at once; an edit loads the party first, and _form and _save stay null until
 * _build() runs. Saving goes from submit(), which checks the fields, to the coroutine _submit(),
 * which packs the values into a SupplierEntry, sends the body and then either closes the page or
 * shows the refusal with the input still in place. The roles read at load time wait in _roles for
 * that save.
 */
#include "features/purchasing/supplier_form_screen.h"

#include "base/text/trimmed.h"
#include "core/l10n/purchasing_texts.h"
#include "data/api/parties/parties_api.h"
#include "data/network/api_exception.h"
#include "features/purchasing/made_supplier.h"
#include "features/purchasing/supplier_body.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/form_fields.h"
#include "presentation/kit/inv_submit_button.h"
#include "presentation/kit/page_return.h"
#include "presentation/kit/snackbar.h"
#include "presentation/shell/desk_command_scope.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace kelu::features::purchasing {

namespace {

// The right asked for is that of the write itself, update or create, so a person who may only view
// parties finds the form locked.
PageDecl supplierFormPage(bool edit) {
    PageDecl page;
    page.title = edit ? PurchasingTexts::purEditSupplierTitle() : PurchasingTexts::purNewSupplierButton();
    page.objectName = QStringLiteral("supplierForm");
    page.viewPermission = edit ? "parties.parties.update" : "parties.parties.create";
    page.lockText = PurchasingTexts::purNoPartiesEditRight();
    return page;
}

// Anything that is not a JSON string, such as null or a number, comes back empty instead of making
// get() throw.
std::string textOf(const Json &body, const char *key) {
    const Json &value = jsonField(body, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

std::vector<FormField> supplierFields() {
    std::vector<FormField> fields;
    // The text is trimmed before the check, so a name of spaces alone counts as missing; an empty
    // QString means the field passes.
    fields.push_back(FormField{"name", PurchasingTexts::supplierNameField(), FieldKind::text, [](const Json &value) {
                                   return trimmed(value.is_string() ? value.get<std::string>() : std::string()).empty()
                                              ? PurchasingTexts::purNameRequired()
                                              : QString();
                               }});
    fields.push_back(FormField{"code", PurchasingTexts::purCodeRow(), FieldKind::text, {}, PurchasingTexts::supCodeHelp()});
    fields.push_back(FormField{"mobile", PurchasingTexts::purMobileRow()});
    fields.push_back(FormField{"phone", PurchasingTexts::purPhoneRow()});
    fields.push_back(FormField{"tax_number", PurchasingTexts::purTaxNumberRow()});
    // The days are edited as text, so the default is the string "0" and not the number: textOf()
    // would read a JSON number as empty.
    fields.push_back(FormField{"payment_terms_days", PurchasingTexts::purPaymentTermsField(), FieldKind::text, {}, {}, Json("0")});
    fields.push_back(FormField{"notes", PurchasingTexts::purNotes(), FieldKind::multiline});
    fields.push_back(FormField{"also_customer", PurchasingTexts::purAlsoCustomerSwitch(), FieldKind::toggle, {},
                               PurchasingTexts::purAlsoCustomerHelp(), Json(false)});
    fields.push_back(FormField{"is_active", PurchasingTexts::purActiveSwitch(), FieldKind::toggle, {}, {}, Json(true)});
    return fields;
}

}  // namespace

SupplierFormScreen::SupplierFormScreen(PurchasingApis apis, std::optional<std::int64_t> id, std::optional<AppSession> session,
                                       std::function<void()> leave, QWidget *parent)
    : Page(supplierFormPage(id.has_value()), std::move(session), parent), _apis(std::move(apis)), _id(id), _leave(std::move(leave)) {
    // Leaving after a person changed the form asks first.
    guardEdits();
    // A locked page gets neither fields nor a loader; _form stays null and submit() returns at
    // once.
    if (locked()) return;
    if (!_id) {
        _build(std::nullopt);
        return;
    }
    std::shared_ptr<PartiesApi> parties = _apis.parties;
    const std::int64_t partyId = *_id;
    setLoader([this, parties, partyId] {
        run(parties->party(partyId), [this](rest::Party party) {
            _build(party);
            return true;
        });
    });
    refresh();
}

// The keys must match those of supplierFields(). Without a party the object stays empty and the
// defaults declared there apply.
void SupplierFormScreen::_build(const std::optional<rest::Party> &party) {
    Json values = Json::object();
    if (party) {
        // The form has no field for the roles, so they are kept here and put back into the body by
        // _submit().
        _roles = party->roles;
        // Absent optional texts become empty strings, and the payment terms become text: 30 days
        // are shown as "30".
        values = Json{{"name", party->name}, {"code", party->code.value_or("")}, {"mobile", party->mobile.value_or("")},
                      {"phone", party->phone.value_or("")}, {"tax_number", party->taxNumber.value_or("")},
                      {"payment_terms_days", std::to_string(party->paymentTermsDays)}, {"notes", party->notes.value_or("")},
                      {"also_customer", party->isCustomer()}, {"is_active", party->isActive}};
    }
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);
    _form = new FormFields(supplierFields(), values);
    // The limit is set on the editor itself, so a longer name cannot be typed; the cast skips it
    // if the editor is not a line edit.
    if (auto *name = qobject_cast<QLineEdit *>(_form->editor("name"))) name->setMaxLength(150);
    column->addWidget(new SectionCard(PurchasingTexts::supplierData(), nullptr, _form));
    _save = new InvSubmitButton(PurchasingTexts::purSaveLabel(), style()->standardIcon(QStyle::SP_DialogSaveButton), [this] { submit(); });
    _save->setObjectName(QStringLiteral("saveButton"));
    column->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(holder);
    setContent(scroll);
    // The save button stays in view below the fields, as the kit's forms keep it.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(16, 0, 16, 12);
    row->addStretch(1);
    // The button and the desk's save command both end in submit(), so the same checks guard both.
    row->addWidget(new DeskCommandScope(DeskCommand::save, [this] { submit(); }, _save));
    bottom()->addLayout(row);
}

// Does nothing while the party is still loading (no _form yet) or while an earlier save is under
// way.
void SupplierFormScreen::submit() {
    if (!_form || _saving) return;
    // Clears the errors of an earlier refused save before the local check runs.
    _form->showServerErrors({});
    if (!_form->check()) return;
    // Both callbacks are empty because _submit() catches what the request throws and reports the
    // outcome itself.
    tasks()->start(_submit(), [] {}, [](std::exception_ptr) {}, QStringLiteral("save"));
}

QCoro::Task<void> SupplierFormScreen::_submit() {
    // The page can be destroyed while the request is awaited; this pointer then turns null, and no
    // member may be touched.
    QPointer<SupplierFormScreen> self = this;
    const Json values = _form->body();
    SupplierEntry entry;
    entry.name = textOf(values, "name");
    entry.code = textOf(values, "code");
    entry.mobile = textOf(values, "mobile");
    entry.phone = textOf(values, "phone");
    entry.taxNumber = textOf(values, "tax_number");
    entry.paymentTerms = textOf(values, "payment_terms_days");
    entry.notes = textOf(values, "notes");
    entry.alsoCustomer = asBool(jsonField(values, "also_customer"));
    entry.active = asBool(jsonField(values, "is_active"), true);
    entry.roles = _roles;
    Json body = supplierBody(entry);
    // Local copies live in the coroutine's frame, so the API object outlasts the page if the page
    // closes during the request.
    const std::shared_ptr<PartiesApi> parties = _apis.parties;
    const std::optional<std::int64_t> id = _id;
    // Set before the first co_await, so a second submit() during the request is turned away.
    _saving = true;
    _save->setBusy(true);
    std::optional<rest::Party> saved;
    std::optional<ApiException> refused;
    try {
        if (id) {
            saved = co_await parties->updateParty(*id, std::move(body));
        } else {
            saved = co_await parties->createParty(std::move(body));
        }
    } catch (const ApiException &error) {
        // Only an ApiException is kept, for its field errors and message; any other exception
        // leaves both optionals empty and leads to the general failure text.
        refused = error;
    } catch (...) {
    }
    if (!self) co_return;
    _saving = false;
    _save->setBusy(false);
    if (!saved) {
        if (refused && !refused->fieldErrors().empty()) {
            _form->showServerErrors(refused->fieldErrors());
        } else {
            showError(this, refused ? refused->message() : PurchasingTexts::supplierSaveFailed());
        }
        co_return;
    }
    showSuccess(this, id ? PurchasingTexts::supplierSaved() : PurchasingTexts::supplierAdded());
    // The supplier is handed over before the close, while this page is still in place.
    handOverSupplier(this, saved->toRef());
    // _leave runs only when closeWithResult() returns false.
    if (!closeWithResult(this, true) && _leave) _leave();
}

}  // namespace kelu::features::purchasing
