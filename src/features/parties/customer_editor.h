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
#include "presentation/kit/loaded_part.h"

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

class CustomerEditor : public LoadedPart {
public:
    // currency: a new party's (the store's).
    explicit CustomerEditor(std::string currency);

    // The page it stands on: the parent of its dialogs, whose launcher runs them.
    void setOwner(Page *owner) { _owner = owner; }
    // What a load brought, and the values that tell the frame's setValues to build the cards
    // from it.
    Json loaded(CustomerFormData data);

    Json value() const override;

    const CustomerDraft &draft() const { return _draft; }
    QPlainTextEdit *notesField() const { return _notes; }
    QCheckBox *roleBox(const std::string &role) const;
    QCheckBox *activeSwitch() const { return _active; }
    QWidget *salesmanCard() const { return _salesmanCard; }
    void editContact(std::optional<std::size_t> index);
    void editAddress(std::optional<std::size_t> index);
    void removeContact(std::size_t index);
    void removeAddress(std::size_t index);

protected:
    void addCards(QVBoxLayout *column) override;
    void takeFields() override { _draft = _current(); }
    void refuse(std::map<std::string, QString> &refusals) override;
    void forgetShown() override { _roles.clear(); }

private:
    void _take(CustomerFormData loaded);
    // The draft with what the fields hold now.
    CustomerDraft _current() const;
    QWidget *_basicSection();
    QWidget *_classificationSection();
    QWidget *_contactSection();
    QWidget *_financeSection();
    QWidget *_salesmanSection();
    QWidget *_contactsSection();
    QWidget *_addressesSection();
    void _fillContacts();
    void _fillAddresses();
    QComboBox *_dropdown(QVBoxLayout *column, const std::string &key, const QString &label,
                         const std::vector<std::pair<std::int64_t, std::string>> &options, std::optional<std::int64_t> *value,
                         const QString &helper = {});

    std::string _currency;
    QPointer<Page> _owner;
    CustomerDraft _draft;
    std::vector<rest::Area> _areas;
    std::vector<rest::PartyGroup> _groups;
    std::vector<rest::Salesman> _salesmen;
    std::vector<rest::PriceList> _priceLists;

    std::map<std::string, QCheckBox *> _roles;
    QPlainTextEdit *_notes = nullptr;
    QCheckBox *_active = nullptr;
    QWidget *_salesmanCard = nullptr;
    QVBoxLayout *_contactRows = nullptr;
    QVBoxLayout *_addressRows = nullptr;
};

}  // namespace features::parties

}  // namespace kelu
