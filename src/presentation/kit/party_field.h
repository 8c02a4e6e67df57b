// CustomerField and SupplierField: the form fields that show the chosen party as its name and,
// when it has one, its code in parentheses, and open the customer or supplier sheet on a tap.
// The customer field can be disabled and offers a clear button while a customer is chosen; the
// supplier field always picks and shows the form's error text under it.
#pragma once

#include "data/models/parties/party_ref.h"
#include "presentation/kit/pick_sheets.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace kelu {

class PartiesApi;
class TaskLauncher;

// The field's text: the name, then " (code)" when there is a code; empty without a party.
QString partyFieldText(const std::optional<rest::PartyRef> &party);

struct PartyFieldSetup {
    std::optional<rest::PartyRef> value;
    std::function<void(std::optional<rest::PartyRef>)> onChanged;
    bool enabled = true;      // the customer field
    QString errorText;        // the supplier field
    PartyPickOptions pick;    // what the sheet offers besides the search
};

class PartyField : public QWidget {
    Q_OBJECT
public:
    enum class Kind { customer, supplier };

    PartyField(Kind kind, PartiesApi &parties, PartyFieldSetup setup, QWidget *parent = nullptr);

    QLineEdit *field() const { return _field; }
    QToolButton *endButton() const { return _end; }
    bool showsClear() const;
    const std::optional<rest::PartyRef> &value() const { return _setup.value; }
    void tap();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _refresh();
    void _change(std::optional<rest::PartyRef> value);

    Kind _kind;
    PartiesApi &_parties;
    PartyFieldSetup _setup;
    TaskLauncher *_launcher;
    QLineEdit *_field;
    QToolButton *_end;
};

class CustomerField : public PartyField {
    Q_OBJECT
public:
    CustomerField(PartiesApi &parties, PartyFieldSetup setup, QWidget *parent = nullptr)
        : PartyField(Kind::customer, parties, std::move(setup), parent) {}
};

class SupplierField : public PartyField {
    Q_OBJECT
public:
    SupplierField(PartiesApi &parties, PartyFieldSetup setup, QWidget *parent = nullptr)
        : PartyField(Kind::supplier, parties, std::move(setup), parent) {}
};

}  // namespace kelu
