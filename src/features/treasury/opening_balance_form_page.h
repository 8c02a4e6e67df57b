// OpeningBalanceFormPage: posts a set of opening balances at one date. Each row takes a posting
// account, a signed amount (positive debit, negative credit) and, for an account that holds
// parties (receivable, payable), the party. The debit and credit totals follow every edit; the
// two sides need not agree, the server posts the difference to its opening-balance account.
// Rows without an account or with a zero amount are left out of what is sent, and the server's
// errors, which name a row by its place in the request, show under the form's own row. A post
// that ended well closes the page with the result true.
#pragma once

#include "data/models/parties/party_ref.h"
#include "data/models/reports/ledger_account.h"
#include "presentation/kit/page.h"

#include <QDateTime>

#include <map>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace kelu {
class AccountPicker;
class AmountField;
class InvDateField;
class InvSubmitButton;
class PartiesApi;
class ReportsApi;
}

namespace kelu::features::treasury {

class OpeningBalanceFormPage : public Page {
    Q_OBJECT
public:
    struct Apis {
        std::shared_ptr<ReportsApi> reports;
        std::shared_ptr<PartiesApi> parties;
    };
    OpeningBalanceFormPage(Apis apis, std::optional<AppSession> session, QWidget *parent = nullptr);

    // One row of the form and its widgets.
    struct Row {
        std::optional<rest::LedgerAccount> account;
        std::optional<rest::PartyRef> party;
        QWidget *box = nullptr;
        QLabel *header = nullptr;
        QToolButton *remove = nullptr;
        QWidget *pickerSlot = nullptr;
        AccountPicker *picker = nullptr;
        AmountField *amount = nullptr;
        QWidget *partyBox = nullptr;
        QLineEdit *partyField = nullptr;
        QToolButton *partyClear = nullptr;
    };
    const std::vector<Row> &rows() const { return _rows; }
    bool busy() const { return _busy; }
    double debitTotal() const;
    double creditTotal() const;

    void addRow();
    void removeRow(std::size_t index);
    // What a choice in the account sheet or the party sheet does.
    void chooseAccount(std::size_t index, std::optional<rest::LedgerAccount> account);
    void chooseParty(std::size_t index, std::optional<rest::PartyRef> party);
    void submit();

    QToolButton *addButton() const { return _add; }
    InvSubmitButton *submitButton() const { return _submit; }
    InvDateField *dateField() const { return _dateField; }
    QLabel *debitLabel() const { return _debit; }
    QLabel *creditLabel() const { return _credit; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::optional<std::size_t> _indexOf(const QObject *part) const;
    void _makePicker(std::size_t index);
    void _followRows();
    void _showTotals();
    void _setBusy(bool on);
    QCoro::Task<void> _pickParty(std::size_t index);
    QCoro::Task<void> _send();

    Apis _apis;
    std::vector<Row> _rows;
    QDateTime _date;
    bool _busy = false;
    // The server's field errors of the last refused post, by the form's row keys.
    std::map<std::string, std::vector<std::string>> _errors;
    QVBoxLayout *_rowsColumn = nullptr;
    QToolButton *_add = nullptr;
    InvSubmitButton *_submit = nullptr;
    InvDateField *_dateField = nullptr;
    QLabel *_debit = nullptr;
    QLabel *_credit = nullptr;
};

}  // namespace kelu::features::treasury
