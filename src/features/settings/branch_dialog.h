// The dialog that creates or edits one branch: code, name, address, phone, tax number,
// currency and the active switch. It closes with the branch's fields as the server takes them,
// or with nothing when dismissed.
#pragma once

#include "base/json/json_utils.h"
#include "data/models/platform/branch.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>
#include <string>

class QCheckBox;
class QLineEdit;

namespace kelu {

struct BranchFields {
    std::string code;
    std::string name;
    std::string address;
    std::string phone;
    std::string taxNumber;
    std::string currency;
    bool active = true;
};

// The map the dialog closes with: "code" and "name" trimmed; "address", "phone" and
// "tax_number" trimmed and only when not empty; "currency" trimmed, upper-cased and only when not
// empty; "is_active". None when the code or the name is empty.
std::optional<Json> branchBody(const BranchFields &fields);

class BranchDialog : public QDialog {
    Q_OBJECT
public:
    BranchDialog(const std::optional<rest::Branch> &branch, QWidget *parent = nullptr);

    QLineEdit *codeField() const { return _code; }
    QLineEdit *nameField() const { return _name; }
    QLineEdit *addressField() const { return _address; }
    QLineEdit *phoneField() const { return _phone; }
    QLineEdit *taxNumberField() const { return _taxNumber; }
    QLineEdit *currencyField() const { return _currency; }
    QCheckBox *activeSwitch() const { return _active; }
    const std::optional<Json> &result() const { return _result; }
    // The save button: closes with the map, or says that code and name are required.
    void save();

private:
    QLineEdit *_code;
    QLineEdit *_name;
    QLineEdit *_address;
    QLineEdit *_phone;
    QLineEdit *_taxNumber;
    QLineEdit *_currency;
    QCheckBox *_active;
    std::optional<Json> _result;
};

// Shows the dialog and gives its map, or none when it was dismissed.
QCoro::Task<std::optional<Json>> showBranchDialog(QWidget *context, std::optional<rest::Branch> branch);

}  // namespace kelu
