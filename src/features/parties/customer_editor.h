// CustomerEditor: what the customer form shows and holds, as one part of the kit's form frame:
// a party with its roles, classification, contact data, financial terms, salesman profile,
// contacts and addresses, in seven cards of its own. It is built from what the form's load
// brought (the lookups, a failed one empty and its choice disabled, and the party edited); a
// choice keeps an id that is not among its entries and sends it back. Its value is the party
// body (CustomerDraft::payload); its check puts each refusal under its field, and a refused
// body's field errors stand under the field of their key until the next save.
#pragma once

#include "data/models/catalog/price_list.h"
#include "data/models/parties/party.h"
#include "data/models/parties/party_lookups.h"
#include "features/parties/customer_draft.h"
#include "presentation/kit/field_notes.h"
#include "presentation/kit/form_part.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace kelu {

class Page;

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

class CustomerEditor : public FormPart {
public:
    // currency: a new party's (the store's).
    explicit CustomerEditor(std::string currency);

    // The page it stands on: the parent of its dialogs, whose launcher runs them.
    void setOwner(Page *owner) { _owner = owner; }
    // What a load brought, and the values that tell the frame's setValues to build the cards
    // from it (a load whose answer the frame drops leaves the cards as they are).
    Json loaded(CustomerFormData data);

    QWidget *widget() override;
    Json value() const override;
    void setValues(const Json &values) override;
    bool dirty() const override;
    bool check() override;
    void showServerErrors(const ApiFieldErrors &errors) override;

    const CustomerDraft &draft() const { return _draft; }
    QLineEdit *field(const std::string &key) const;
    QPlainTextEdit *notesField() const { return _notes; }
    QComboBox *choice(const std::string &key) const;
    QCheckBox *roleBox(const std::string &role) const;
    QCheckBox *activeSwitch() const { return _active; }
    QString noteUnder(const std::string &key) const;
    QWidget *salesmanCard() const { return _salesmanCard; }
    void editContact(std::optional<std::size_t> index);
    void editAddress(std::optional<std::size_t> index);
    void removeContact(std::size_t index);
    void removeAddress(std::size_t index);

private:
    void _build();
    // The draft with what the fields hold now.
    CustomerDraft _current() const;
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

    std::string _currency;
    // The receiver of its widgets' signals: they go with the editor, whatever outlives it.
    std::unique_ptr<QObject> _context = std::make_unique<QObject>();
    QPointer<Page> _owner;
    std::optional<CustomerFormData> _pending;
    std::int64_t _loads = 0;
    CustomerDraft _draft;
    // The body the cards were built with, or saved as: what "changed" is measured against.
    Json _clean;
    std::vector<rest::Area> _areas;
    std::vector<rest::PartyGroup> _groups;
    std::vector<rest::Salesman> _salesmen;
    std::vector<rest::PriceList> _priceLists;
    // The refusals of the last check and the server's field errors of the last 422.
    std::map<std::string, QString> _refusals;
    std::map<std::string, QString> _serverErrors;

    QPointer<QWidget> _root;
    std::map<std::string, QLineEdit *> _fields;
    std::map<std::string, QComboBox *> _choices;
    std::map<std::string, QCheckBox *> _roles;
    FieldNotes _notesUnder;
    QPlainTextEdit *_notes = nullptr;
    QCheckBox *_active = nullptr;
    QWidget *_salesmanCard = nullptr;
    QVBoxLayout *_contactRows = nullptr;
    QVBoxLayout *_addressRows = nullptr;
};

}  // namespace features::parties

}  // namespace kelu
