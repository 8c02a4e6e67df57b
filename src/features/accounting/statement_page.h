// StatementPage: the statement of one ledger account over a period, in one of three modes: any
// account (picked, header accounts too), a customer or a supplier (the receivable or payable
// control account, found by its "system_key", narrowed to the party picked). "Show" loads it;
// the rows show the server's running balance and the page adds up the debit and credit
// columns. Changing the account, party or dates reloads nothing. The PDF asks for the statement
// shown: the account, party and dates of its load, never a choice changed since. Only the
// latest load's, control-account lookup's and party search's answers apply.
#pragma once

#include "data/models/parties/party_ref.h"
#include "data/models/reports/account_statement.h"
#include "presentation/kit/page.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QButtonGroup;
class QLineEdit;
class QListView;
class QListWidget;
class QStandardItemModel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelu {
class PartiesApi;
class ReportsApi;
class V2Api;
}

namespace kelu::features::accounting {

enum class StatementMode { account, customer, supplier };

// The inputs of one load of the statement.
struct StatementInputs {
    std::int64_t accountId = 0;
    std::optional<std::int64_t> partyId;
    std::optional<QDate> from;
    std::optional<QDate> to;
};

// The query of the statement's PDF: "account_id", then "party_id", "from" and "to" when set.
Json statementPdfQuery(const StatementInputs &inputs);

// The party search: a field searched on every change (only the latest answer applies) and the
// parties found; a click picks one.
class PartySearchDialog : public QDialog {
    Q_OBJECT
public:
    PartySearchDialog(std::shared_ptr<PartiesApi> parties, StatementMode mode, QWidget *parent = nullptr);

    QLineEdit *field() const { return _field; }
    QListWidget *list() const { return _list; }
    bool loading() const { return _loading; }
    const std::vector<rest::PartyRef> &found() const { return _found; }
    std::optional<rest::PartyRef> answer() const { return _answer; }
    void choose(int row);

private:
    void _search(const QString &text);

    std::shared_ptr<PartiesApi> _parties;
    QString _role;
    QLineEdit *_field;
    QListWidget *_list;
    std::vector<rest::PartyRef> _found;
    std::optional<rest::PartyRef> _answer;
    bool _loading = true;
    int _serial = 0;
};

class StatementPage : public Page {
    Q_OBJECT
public:
    struct Apis {
        std::shared_ptr<V2Api> api;
        std::shared_ptr<ReportsApi> reports;
        std::shared_ptr<PartiesApi> parties;
    };
    // accountId: the route's account, loaded at once.
    StatementPage(Apis apis, std::optional<AppSession> session, std::optional<std::int64_t> accountId,
                  QWidget *parent = nullptr);

    StatementMode mode() const { return _mode; }
    void setMode(StatementMode mode);
    const std::optional<rest::LedgerAccount> &account() const { return _account; }
    void setAccount(std::optional<rest::LedgerAccount> account);
    const std::optional<rest::PartyRef> &party() const { return _party; }
    void setParty(std::optional<rest::PartyRef> party);
    void setPeriod(std::optional<QDate> from, std::optional<QDate> to);
    // Loads the statement of the choices made ("show").
    void show();
    const std::optional<rest::AccountStatement> &statement() const { return _statement; }
    // The inputs of the statement shown.
    const std::optional<StatementInputs> &shownInputs() const { return _shownInputs; }

    QPushButton *showButton() const { return _showButton; }
    // The statement's movements, one row each, in the statement's order (StatementRole).
    QListView *movements() const { return _movements; }
    QToolButton *pdfButton() const { return _pdf; }
    QPushButton *partyButton() const { return _partyButton; }
    QButtonGroup *modes() const { return _modes; }
    // Opens the party search and keeps what it picks.
    void pickParty();
    // The PDF of the statement shown.
    void openPdf();

private:
    void _load(StatementInputs inputs);
    void _refreshChoices();
    void _fillStatement();

    Apis _apis;
    StatementMode _mode = StatementMode::account;
    std::optional<rest::LedgerAccount> _account;
    std::optional<rest::PartyRef> _party;
    std::optional<QDate> _from;
    std::optional<QDate> _to;
    std::optional<rest::AccountStatement> _statement;
    std::optional<StatementInputs> _shownInputs;
    QButtonGroup *_modes = nullptr;
    QWidget *_choices = nullptr;
    QVBoxLayout *_choiceColumn = nullptr;
    QPushButton *_showButton = nullptr;
    QPushButton *_partyButton = nullptr;
    QToolButton *_pdf = nullptr;
    QVBoxLayout *_rows = nullptr;
    QListView *_movements = nullptr;
    QStandardItemModel *_movementRows = nullptr;
};

}  // namespace kelu::features::accounting
