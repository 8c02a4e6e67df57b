// VoucherFormPage: the form of a new receipt voucher (money from a customer) or payment voucher
// (money to a supplier). The header (party, purpose, contra account, date, reference, notes),
// one card per payment line (method, amount, cash account, cheque, line reference) and, with a
// party, the party's open documents to tick for allocation. It stands on the kit's form frame:
// "حفظ كمسودة" (the save, and Ctrl+S) creates the draft; "حفظ وترحيل" (the second submission,
// with the post right) then posts it with the allocations as settlements; both send the one
// idempotency key of the submission, so a save whose answer was lost makes one voucher. A post
// that fails after the draft was made says the draft's number and closes the form like a save.
// While a save runs the form's controls rest; leaving a changed form asks first.
//
// Open documents are those of the party chosen now: an answer for a party chosen before is
// dropped. A contra account the form stops offering (a party chosen under a purpose that needs
// none) is cleared, so it is never sent unseen.
#pragma once

#include "base/time/calendar_day.h"
#include "data/models/parties/party_ref.h"
#include "data/models/reports/ledger_account.h"
#include "data/models/treasury/cash_account.h"
#include "data/models/treasury/open_document.h"
#include "data/network/api_exception.h"
#include "domain/treasury/voucher_allocations.h"
#include "presentation/kit/form_page.h"

#include <QDateTime>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kelu {

class AccountPicker;
class AmountField;
class PartiesApi;
class ReportsApi;
class TreasuryApi;

namespace features::vouchers {

class OpenDocumentsLoader;

struct VoucherApis {
    std::shared_ptr<TreasuryApi> treasury;
    std::shared_ptr<PartiesApi> parties;
    std::shared_ptr<ReportsApi> reports;
};

class VoucherSheet;

class VoucherFormPage : public FormPage {
    Q_OBJECT
public:
    struct Line {
        QString method = QStringLiteral("cash");
        std::optional<std::int64_t> cashAccountId;
        QString amount;
        QString reference;
        QString chequeNumber;
        QString bankName;
        QString drawerName;
        CalendarDay dueDay{};
        double value() const;
    };

    VoucherFormPage(QString kind, VoucherApis apis, std::optional<std::int64_t> partyId, std::optional<AppSession> session,
                    std::function<CalendarDay()> today = &localToday, QWidget *parent = nullptr);

    const QString &kind() const { return _kind; }
    const std::vector<std::shared_ptr<Line>> &lines() const { return _lines; }
    const std::optional<rest::PartyRef> &party() const { return _party; }
    const std::optional<rest::LedgerAccount> &contraAccount() const { return _contra; }
    const QString &purpose() const { return _purpose; }
    const std::vector<rest::CashAccount> &cashAccounts() const { return _accounts; }
    const std::vector<rest::OpenDocument> &openDocuments() const;
    const treasury::VoucherAllocations &allocations() const { return _allocations; }
    bool loadingOpen() const;
    bool accountsLoaded() const { return _accountsLoaded; }
    double total() const;

    // The form's widgets, for the tests that use it as a person does.
    QWidget *partyRow() const { return _partyRow; }
    QPushButton *partyClear() const { return _partyClear; }
    QComboBox *purposeBox() const { return _purposeBox; }
    AccountPicker *contraPicker() const { return _contraPicker; }  // null while hidden
    QLineEdit *field(const char *name) const;                    // "reference", "notes"
    QWidget *lineCard(int index) const;
    QLineEdit *lineField(int index, const char *which) const;  // "amount", "chequeNumber", "bank", "drawer", "reference"
    QComboBox *lineCombo(int index, const char *which) const;  // "method", "account"
    QPushButton *lineRemove(int index) const;
    QPushButton *addLineButton() const { return _addLine; }
    QPushButton *selectAllButton() const { return _selectAll; }
    QCheckBox *openCheck(int row) const;
    QLabel *totalLabel() const { return _totalLabel; }
    QLabel *allocatedLabel() const { return _allocatedLabel; }
    QPushButton *draftButton() const { return saveButton(); }
    QPushButton *postButton() const { return alsoButton(); }  // null without the post right

    // What the party sheet, the purpose box and the account sheet hand to the form.
    void chooseParty(std::optional<rest::PartyRef> party);
    void choosePurpose(const QString &purpose);
    void chooseContra(std::optional<rest::LedgerAccount> account);
    void addLine();
    void removeLine(int index);
    void changeMethod(int index, const QString &method);
    void toggleAllocation(int row);
    void selectAll();
    // The first refusal of the checks, as shown, or empty.
    QString refusal() const;
    void submit(bool post);

private:
    VoucherFormPage(QString kind, VoucherApis apis, std::optional<std::int64_t> partyId, std::optional<AppSession> session,
                    std::function<CalendarDay()> today, std::shared_ptr<VoucherSheet> sheet, QWidget *parent);
    void _loadAccounts();
    void _preselect(std::int64_t partyId);
    void _pickParty();
    std::optional<std::int64_t> _defaultAccount(const QString &method) const;
    std::vector<rest::CashAccount> _accountsFor(const QString &method) const;
    bool _contraShown() const;
    void _dropHiddenContra();
    QString _fieldError(const QString &key) const;
    void _rebuildSoon();
    void _rebuild();
    QWidget *_lineWidget(int index);
    QWidget *_openSection();
    void _refreshTotals();
    void _setBusy(bool on);
    bool _check();
    QCoro::Task<void> _save(bool post, QString key);

    QString _kind;
    VoucherApis _apis;
    std::function<CalendarDay()> _today;
    std::vector<std::shared_ptr<Line>> _lines;
    std::optional<rest::PartyRef> _party;
    std::optional<rest::LedgerAccount> _contra;
    QString _purpose = QStringLiteral("invoice_settlement");
    QDateTime _date;
    QString _reference;
    QString _notes;
    std::vector<rest::CashAccount> _accounts;
    bool _accountsLoaded = false;
    OpenDocumentsLoader *_open = nullptr;
    treasury::VoucherAllocations _allocations;
    // The server's field errors of the last refused save, until the next save.
    ApiFieldErrors _serverErrors;
    // The word after a save that ended well (empty: the form told its own).
    QString _savedText;
    bool _rebuildQueued = false;

    std::shared_ptr<VoucherSheet> _sheet;
    QWidget *_holder = nullptr;
    QWidget *_body = nullptr;
    QWidget *_partyRow = nullptr;
    QPushButton *_partyClear = nullptr;
    QComboBox *_purposeBox = nullptr;
    AccountPicker *_contraPicker = nullptr;
    std::vector<QWidget *> _lineCards;
    std::vector<AmountField *> _amountFields;
    std::vector<QCheckBox *> _openChecks;
    QPushButton *_addLine = nullptr;
    QPushButton *_selectAll = nullptr;
    QLabel *_totalLabel = nullptr;
    QLabel *_allocatedLabel = nullptr;
};

}  // namespace features::vouchers

}  // namespace kelu
