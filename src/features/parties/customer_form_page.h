// The customer form ("/erp/customers/new", "/erp/customers/{id}/edit"): a party with its
// roles, classification, contact data, financial terms, salesman profile, contacts and
// addresses, in seven cards. The lookups load one after another (a failed one leaves its
// choice empty and disabled); a choice keeps an id that is not among its entries and sends it
// back. The fields are checked when saving; a refused body (422) puts each server message
// under the field of its key until the next save. A save closes the form with the result the
// opener reloads on.
#pragma once

#include "data/models/catalog/price_list.h"
#include "data/models/parties/party.h"
#include "data/models/parties/party_lookups.h"
#include "features/parties/customer_draft.h"
#include "presentation/kit/field_notes.h"
#include "presentation/kit/page.h"

#include <functional>
#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace kelu {

class CatalogApi;
class InvSubmitButton;
class PartiesApi;
class V2Api;

namespace features::parties {

// What the form loads before it shows: the lookups (a failed one empty) and the party edited.
struct CustomerFormData {
    std::vector<rest::Area> areas;
    std::vector<rest::PartyGroup> groups;
    std::vector<rest::Salesman> salesmen;
    std::vector<rest::PriceList> priceLists;
    std::optional<rest::Party> party;
    // The server holds no credit limit at all (null), rather than a limit of 0.
    bool creditLimitNull = true;
};

struct CustomerFormApis {
    std::shared_ptr<V2Api> api;
    std::shared_ptr<PartiesApi> parties;
    std::shared_ptr<CatalogApi> catalog;
};

class CustomerFormPage : public Page {
    Q_OBJECT
public:
    // leave: where the form goes after a save when no page lies under it.
    CustomerFormPage(CustomerFormApis apis, std::optional<std::int64_t> id, std::optional<AppSession> session,
                     std::function<void()> leave, QWidget *parent = nullptr);

    bool editing() const { return _id.has_value(); }
    bool saving() const { return _saving; }
    const CustomerDraft &draft() const { return _draft; }
    // The controls by their body key ("name", "credit_limit", "area_id"...), the role boxes by
    // code, and the text under a field (its refusal, the server's message, or its note).
    QLineEdit *field(const std::string &key) const;
    QPlainTextEdit *notesField() const { return _notes; }
    QComboBox *choice(const std::string &key) const;
    QCheckBox *roleBox(const std::string &role) const;
    QCheckBox *activeSwitch() const { return _active; }
    QString noteUnder(const std::string &key) const;
    QWidget *salesmanCard() const { return _salesmanCard; }
    InvSubmitButton *saveButton() const { return _save; }
    // Adds or edits (index) a contact or an address through its editor.
    void editContact(std::optional<std::size_t> index);
    void editAddress(std::optional<std::size_t> index);
    void removeContact(std::size_t index);
    void removeAddress(std::size_t index);
    void submit();

private:
    void _load();
    void _build();
    void _readFields();
    bool _check();
    void _showNotes();
    QWidget *_basicSection();
    QWidget *_classificationSection();
    QWidget *_contactSection();
    QWidget *_financeSection();
    QWidget *_salesmanSection();
    QWidget *_contactsSection();
    QWidget *_addressesSection();
    void _fillContacts();
    void _fillAddresses();
    QLineEdit *_text(QVBoxLayout *column, const std::string &key, const QString &label, const std::string &value, int limit,
                     const QString &note = {});
    QComboBox *_dropdown(QVBoxLayout *column, const std::string &key, const QString &label,
                         const std::vector<std::pair<std::int64_t, std::string>> &options, std::optional<std::int64_t> *value,
                         const QString &helper = {});
    QLabel *_under(QVBoxLayout *column, const std::string &key, const QString &note);

    CustomerFormApis _apis;
    std::optional<std::int64_t> _id;
    std::function<void()> _leave;
    CustomerDraft _draft;
    std::vector<rest::Area> _areas;
    std::vector<rest::PartyGroup> _groups;
    std::vector<rest::Salesman> _salesmen;
    std::vector<rest::PriceList> _priceLists;
    bool _saving = false;
    // The refusals of the last check and the server's field errors of the last 422.
    std::map<std::string, QString> _refusals;
    std::map<std::string, QString> _serverErrors;

    std::map<std::string, QLineEdit *> _fields;
    std::map<std::string, QComboBox *> _choices;
    std::map<std::string, QCheckBox *> _roles;
    FieldNotes _notesUnder;
    QPlainTextEdit *_notes = nullptr;
    QCheckBox *_active = nullptr;
    QWidget *_salesmanCard = nullptr;
    QVBoxLayout *_contactRows = nullptr;
    QVBoxLayout *_addressRows = nullptr;
    InvSubmitButton *_save = nullptr;
};

}  // namespace features::parties

}  // namespace kelu
