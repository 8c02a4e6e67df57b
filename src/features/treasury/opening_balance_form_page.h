// OpeningBalanceFormPage: posts a set of opening balances at one date. Each row takes a posting
// account, a signed amount (positive debit, negative credit) and, for an account that holds
// parties (receivable, payable), the party. The debit and credit totals follow every edit; the
// two sides need not agree, the server posts the difference to its opening-balance account.
// Rows without an account or with a zero amount are left out of what is sent, and the server's
// errors, which name a row by its place in the request, show under the form's own row. A post
// that ended well closes the page with the result true. It stands on the kit's form frame: the
// post (the button or Ctrl+S) is the frame's save, busy while it runs, and one idempotency key
// serves a post and every retry of it, so a post whose answer was lost is not made twice.
#pragma once

#include "data/models/parties/party_ref.h"
#include "data/models/reports/ledger_account.h"
#include "presentation/kit/form_page.h"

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
class DateField;
class SubmitButton;
class PartiesApi;
class ReportsApi;
class ScreenFormPart;
}

namespace kelu::features::treasury {

class OpeningBalanceFormPage : public FormPage {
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
    double debitTotal() const;
    double creditTotal() const;

    void addRow();
    void removeRow(std::size_t index);
    // What a choice in the account sheet or the party sheet does.
    void chooseAccount(std::size_t index, std::optional<rest::LedgerAccount> account);
    void chooseParty(std::size_t index, std::optional<rest::PartyRef> party);

    QToolButton *addButton() const { return _add; }
    SubmitButton *submitButton() const;
    DateField *dateField() const { return _dateField; }
    QLabel *debitLabel() const { return _debit; }
    QLabel *creditLabel() const { return _credit; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    OpeningBalanceFormPage(Apis apis, std::optional<AppSession> session, std::shared_ptr<ScreenFormPart> part, QWidget *parent);
    void _build();
    bool _passes();
    void _showServerErrors(const ApiFieldErrors &errors);
    std::optional<std::size_t> _indexOf(const QObject *part) const;
    void _makePicker(std::size_t index);
    void _followRows();
    void _showTotals();
    void _setBusy(bool on);
    QCoro::Task<void> _pickParty(std::size_t index);
    QCoro::Task<void> _send(QString key);

    Apis _apis;
    std::shared_ptr<ScreenFormPart> _part;
    std::vector<Row> _rows;
    QDateTime _date;
    bool _busy = false;
    // The form's row of each row of the request last sent, for the server's errors of it.
    std::vector<std::size_t> _sentRows;
    QString _postedText;
    // The server's field errors of the last refused post, by the form's row keys.
    std::map<std::string, std::vector<std::string>> _errors;
    QVBoxLayout *_rowsColumn = nullptr;
    QToolButton *_add = nullptr;
    DateField *_dateField = nullptr;
    QLabel *_debit = nullptr;
    QLabel *_credit = nullptr;
};

}  // namespace kelu::features::treasury
