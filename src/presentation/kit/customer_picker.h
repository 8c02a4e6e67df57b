// The till's customer picker: a dialog that searches the customer directory as the cashier types
// (250 ms after the last key, once with "" when it opens), lists name, code and mobile with the
// balance, and answers the customer chosen, a removal (only offered while a customer is
// attached), or nothing. With the right to create customers it offers a new customer, whose
// dialog is prefilled from the query (the mobile when the query looks like a phone number, else
// the name) and answers the created customer.
#pragma once

#include "domain/pos/pos_customer.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <exception>
#include <optional>
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedLayout;
class QTimer;

namespace kelu {

class PosCustomerDirectory;

struct CustomerPick {
    std::optional<PosCustomer> customer;  // none: detach the customer
};

// Whether a query prefills the new customer's mobile ("^[0-9+\s-]{6,}$") rather than the name.
bool queryIsMobile(const QString &query);
// The new-customer dialog's text for a failed creation.
QString newCustomerError(std::exception_ptr error);

class CustomerPickerDialog : public QDialog {
    Q_OBJECT
public:
    CustomerPickerDialog(QWidget *parent, PosCustomerDirectory directory, bool hasCustomer);
    ~CustomerPickerDialog() override;

    std::optional<CustomerPick> answer() const { return _answer; }
    QLineEdit *searchField() const { return _search; }
    QListWidget *list() const { return _list; }
    QPushButton *removeButton() const { return _remove; }  // null without a customer
    bool loading() const { return _loading; }
    const std::vector<PosCustomer> &results() const { return _results; }
    void pick(int row);

signals:
    void searched();

private:
    QCoro::Task<void> _search_(QString query);
    QCoro::Task<void> _create();
    void _show();

    std::unique_ptr<PosCustomerDirectory> _directory;
    std::optional<CustomerPick> _answer;
    QLineEdit *_search;
    QListWidget *_list;
    QLabel *_empty;
    QPushButton *_add;
    QPushButton *_remove = nullptr;
    QStackedLayout *_stack;
    QTimer *_debounce;
    bool _loading = true;
    std::vector<PosCustomer> _results;
};

QCoro::Task<std::optional<CustomerPick>> showCustomerPicker(QWidget *context, PosCustomerDirectory directory, bool hasCustomer);

}  // namespace kelu
