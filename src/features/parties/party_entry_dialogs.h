// The customer form's two small editors: a contact (name, position, phone, e-mail, primary)
// and an address (address, city, area, type, default). Each works on its own copy and gives
// the new entry on save, or nothing when cancelled; a save with a blank name or address does
// nothing.
#pragma once

#include "data/models/parties/party_contact.h"
#include "data/models/parties/party_lookups.h"

#include <QDialog>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace kelu::features::parties {

class ContactDialog : public QDialog {
    Q_OBJECT
public:
    ContactDialog(std::optional<rest::PartyContact> contact, QWidget *parent);
    // The entry the save made (after an accepted dialog).
    const std::optional<rest::PartyContact> &result() const { return _result; }
    QLineEdit *field(const QString &name) const;
    QCheckBox *primary() const { return _primary; }
    void save();

private:
    std::optional<std::int64_t> _id;
    QCheckBox *_primary;
    std::optional<rest::PartyContact> _result;
};

class AddressDialog : public QDialog {
    Q_OBJECT
public:
    AddressDialog(std::optional<rest::PartyAddress> address, std::vector<rest::Area> areas, QWidget *parent);
    const std::optional<rest::PartyAddress> &result() const { return _result; }
    QPlainTextEdit *address() const { return _address; }
    QLineEdit *city() const { return _city; }
    QComboBox *area() const { return _area; }   // null without areas
    QComboBox *type() const { return _type; }
    QCheckBox *isDefault() const { return _default; }
    void save();

private:
    rest::PartyAddress _copy;
    QPlainTextEdit *_address;
    QLineEdit *_city;
    QComboBox *_area = nullptr;
    QComboBox *_type;
    QCheckBox *_default;
    std::optional<rest::PartyAddress> _result;
};

}  // namespace kelu::features::parties
