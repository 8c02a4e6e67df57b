/*
 * Joins the CustomerEditor and the API calls to the kit's form frame, as one declaration of texts,
 * rights and callbacks. The constructor makes a CustomerFormHeld first, and the callbacks share it
 * with the page. The load awaits the lookups, then the party, and hands both to the editor, which
 * returns the values for the frame. A save updates or creates by whether there is an id and leaves
 * the server's answer in the held struct, where the saved text looks for the new code, so that
 * text has to be asked for after the save.
 */
#include "features/parties/customer_form_page.h"

#include "core/utils/q_text.h"
#include "features/parties/customer_screen_texts.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/parties/parties_api.h"
#include "data/v2/v2_api.h"

#include <QLabel>

namespace kelu::features::parties {

// What the form keeps beside its editor: the party a save gave back.
struct CustomerFormHeld {
    // Shared by the page, the section and the load callback, so a load still running keeps its
    // editor even when the page has gone.
    std::shared_ptr<CustomerEditor> editor;
    // Empty until a save succeeds; the saved text takes the new customer's code from here.
    std::optional<rest::Party> saved;
};

namespace {

// A new party has no id, so nothing is requested and the answer is none. A failed request is not
// caught here: it leaves loadForm as an exception, since a form must not open empty over an
// existing party.
QCoro::Task<std::optional<Json>> partyJson(std::shared_ptr<V2Api> api, std::optional<std::int64_t> id) {
    if (!id) co_return std::nullopt;
    const QString path = QStringLiteral("/parties/") + QString::number(*id);
    co_return co_await api->get(path);
}

// The lookups and the party, handed to the editor; the frame then fills it (setValues).
QCoro::Task<Json> loadForm(CustomerFormApis apis, std::optional<std::int64_t> id, std::shared_ptr<CustomerEditor> editor) {
    CustomerFormData loaded;
    loaded.areas = co_await orEmpty(apis.parties->areas());
    loaded.groups = co_await orEmpty(apis.parties->partyGroups());
    const std::vector<rest::Salesman> salesmen = co_await orEmpty(apis.parties->salesmen());
    for (const rest::Salesman &salesman : salesmen) {
        // An inactive salesman is not offered; a party that already has one keeps the id through
        // the editor's rule for ids outside the entries.
        if (salesman.isActive) loaded.salesmen.push_back(salesman);
    }
    const std::vector<rest::PriceList> lists = co_await orEmpty(apis.catalog->priceLists());
    for (const rest::PriceList &list : lists) {
        if (list.isActive && list.type == "sales") loaded.priceLists.push_back(list);
    }
    // The party as the server holds it: a credit limit of null is no limit, 0 is no credit.
    const std::optional<Json> data = co_await partyJson(apis.api, id);
    // Without a party, creditLimitNull keeps its default of true, so a new customer starts with no
    // limit.
    if (data) {
        loaded.party = rest::Party::fromJson(*data);
        // Taken from the raw JSON: a null gives true, a 0 gives false.
        loaded.creditLimitNull = jsonField(*data, "credit_limit").is_null();
    }
    co_return editor->loaded(std::move(loaded));
}

// Under the submission's key: a customer whose answer was lost is made once when saved again.
QCoro::Task<void> sendParty(std::shared_ptr<PartiesApi> api, std::optional<std::int64_t> id, std::shared_ptr<CustomerFormHeld> held,
                            Json body, QString key) {
    // held->saved is assigned only once the answer is there; a request that throws leaves it as it
    // was.
    if (id) {
        held->saved = co_await api->updateParty(*id, std::move(body), std::move(key));
    } else {
        held->saved = co_await api->createParty(std::move(body), std::move(key));
    }
}

// Gives "ILS" both without a session and when the session's currency is empty; a session with
// "USD" gives "USD".
std::string storeCurrency(const std::optional<AppSession> &session) {
    const std::string currency = session ? session->settings.currency : std::string();
    return currency.empty() ? std::string("ILS") : currency;
}

FormPageDecl customerForm(const CustomerFormApis &apis, std::optional<std::int64_t> id, std::shared_ptr<CustomerFormHeld> held,
                          std::function<void()> leave) {
    FormPageDecl decl;
    decl.page.title = id ? CustomerScreenTexts::editAccount() : CustomerScreenTexts::newAccount();
    decl.page.objectName = QStringLiteral("customerForm");
    // The form loads its lookups for a new party too: the right is the page's.
    decl.page.viewPermission = id ? "parties.parties.update" : "parties.parties.create";
    decl.page.lockText = CustomerScreenTexts::noEditRight();
    decl.sections = {FormSection{{}, {}, held->editor, /*card*/ false}};
    // loadForm takes its arguments by value, so its coroutine owns copies and does not lean on
    // this lambda while it waits.
    decl.load = [apis, id, editor = held->editor] { return loadForm(apis, id, editor); };
    decl.saveLabel = CustomerScreenTexts::customerSave();
    decl.saveFailedText = CustomerScreenTexts::customerSaveFailed();
    std::shared_ptr<PartiesApi> parties = apis.parties;
    decl.save = [parties, id, held](Json body, QString key) { return sendParty(parties, id, held, std::move(body), std::move(key)); };
    // The JSON passed in is ignored. A create answered with code "C7" reads "Customer added with
    // code C7"; one without a code falls back to the plain text.
    decl.savedText = [id, held](const Json &) {
        if (id) return CustomerScreenTexts::changesSaved();
        const std::string code = held->saved ? held->saved->code.value_or(std::string()) : std::string();
        return code.empty() ? CustomerScreenTexts::customerAdded()
                            : CustomerScreenTexts::addedWithCode().replace(QStringLiteral("{c}"), qText(code));
    };
    decl.result = [] { return std::any(true); };
    // Reached without a page under it, the form goes on after a save.
    decl.saved = std::move(leave);
    return decl;
}

// Built before the page itself, because the declaration given to the base class already needs the
// editor.
std::shared_ptr<CustomerFormHeld> heldFor(const std::optional<AppSession> &session) {
    auto held = std::make_shared<CustomerFormHeld>();
    held->editor = std::make_shared<CustomerEditor>(storeCurrency(session));
    return held;
}

}  // namespace

// The session is copied, not moved: heldFor reads it in the same argument list, whose evaluation
// order is not fixed.
CustomerFormPage::CustomerFormPage(CustomerFormApis apis, std::optional<std::int64_t> id, std::optional<AppSession> session,
                                   std::function<void()> leave, QWidget *parent)
    : CustomerFormPage(std::move(apis), id, session, std::move(leave), heldFor(session), parent) {}

// The base is built before the members, so the declaration gets the held parameter by copy and
// only then is it moved into _held. _editor reads _held, which works because the header declares
// _held first.
CustomerFormPage::CustomerFormPage(CustomerFormApis apis, std::optional<std::int64_t> id, std::optional<AppSession> session,
                                   std::function<void()> leave, std::shared_ptr<CustomerFormHeld> held, QWidget *parent)
    : FormPage(customerForm(apis, id, held, std::move(leave)), std::move(session), parent),
      _id(id),
      _held(std::move(held)),
      _editor(_held->editor) {
    // The editor keeps this in a QPointer, which turns null if the page is destroyed while a load
    // still holds the editor.
    _editor->setOwner(this);
    // A locked page shows neither "new" nor "edit", just the plain account title.
    if (locked()) titleLabel()->setText(CustomerScreenTexts::accountTitle());
}

}  // namespace kelu::features::parties
