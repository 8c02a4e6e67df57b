// The customer form ("/erp/customers/new", "/erp/customers/{id}/edit"), declared on the kit's
// form frame: its one part is the CustomerEditor (a party with its roles, classification,
// contact data, financial terms, salesman profile, contacts and addresses, in seven cards). The
// load brings the lookups one after another (a failed one leaves its choice empty and disabled)
// and the party edited. The frame gives the lock, the loading and its retry, the save button
// and Ctrl+S with its busy state, the checks before a save, a refused body's (422) field errors
// under the field of their key until the next save with the server's message in a snackbar,
// the question before a changed form is left. A save says what it made (the new customer's
// code) and closes the form with the result the opener reloads on.
#pragma once

#include "features/parties/customer_editor.h"
#include "presentation/kit/form_page.h"

#include <functional>
#include <memory>

namespace kelu {

class CatalogApi;
class PartiesApi;
class V2Api;

namespace features::parties {

struct CustomerFormApis {
    std::shared_ptr<V2Api> api;
    std::shared_ptr<PartiesApi> parties;
    std::shared_ptr<CatalogApi> catalog;
};

struct CustomerFormHeld;

class CustomerFormPage : public FormPage {
    Q_OBJECT
public:
    // leave: where the form goes after a save when no page lies under it.
    CustomerFormPage(CustomerFormApis apis, std::optional<std::int64_t> id, std::optional<AppSession> session,
                     std::function<void()> leave, QWidget *parent = nullptr);

    bool editing() const { return _id.has_value(); }
    bool saving() const { return busy(); }
    const CustomerDraft &draft() const { return _editor->draft(); }
    // The controls by their body key ("name", "credit_limit", "area_id"...), the role boxes by
    // code, and the text under a field (its refusal, the server's message, or its note).
    QLineEdit *field(const std::string &key) const { return _editor->field(key); }
    QPlainTextEdit *notesField() const { return _editor->notesField(); }
    QComboBox *choice(const std::string &key) const { return _editor->choice(key); }
    QCheckBox *roleBox(const std::string &role) const { return _editor->roleBox(role); }
    QCheckBox *activeSwitch() const { return _editor->activeSwitch(); }
    QString noteUnder(const std::string &key) const { return _editor->noteUnder(key); }
    QWidget *salesmanCard() const { return _editor->salesmanCard(); }
    // Adds or edits (index) a contact or an address through its editor.
    void editContact(std::optional<std::size_t> index) { _editor->editContact(index); }
    void editAddress(std::optional<std::size_t> index) { _editor->editAddress(index); }
    void removeContact(std::size_t index) { _editor->removeContact(index); }
    void removeAddress(std::size_t index) { _editor->removeAddress(index); }

private:
    CustomerFormPage(CustomerFormApis apis, std::optional<std::int64_t> id, std::optional<AppSession> session,
                     std::function<void()> leave, std::shared_ptr<CustomerFormHeld> held, QWidget *parent);

    std::optional<std::int64_t> _id;
    std::shared_ptr<CustomerFormHeld> _held;
    std::shared_ptr<CustomerEditor> _editor;
};

}  // namespace features::parties

}  // namespace kelu
