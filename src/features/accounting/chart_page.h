// ChartPage: the chart of accounts one level at a time. Without a parent it lists the root
// accounts (the view right of the chart is needed); with one it lists that account's direct
// sub-accounts under its title, its type, subtype and balance, with a search of the level that
// asks the server nothing. Every load fetches the whole chart with balances. A row opens the
// next level (a root row always; a header sub-account), or a posting sub-account's statement;
// its menu offers the statement, the account form and the active switch (asked first; not for a
// system account), each with its right. The create button (Ctrl+N) opens the account form for
// a new root or sub-account. The page loads again when it is shown again after a deeper level
// or the account form.
#pragma once

#include "data/models/reports/ledger_account.h"
#include "presentation/kit/page.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelu {
class ReportsApi;
}

namespace kelu::features::accounting {

class AccountRowCard;

class ChartPage : public Page {
    Q_OBJECT
public:
    // parentId: none for the roots. push: opens a route over this page.
    ChartPage(std::shared_ptr<ReportsApi> reports, std::optional<AppSession> session, std::optional<std::int64_t> parentId,
              std::function<void(const std::string &)> push, QWidget *parent = nullptr);

    const std::optional<rest::LedgerAccount> &current() const { return _current; }
    // The rows shown, in order.
    std::vector<AccountRowCard *> rows() const;
    QLineEdit *searchField() const { return _search; }       // null for the roots
    QPushButton *createButton() const { return _create; }    // null without the right
    QToolButton *editParentButton() const { return _editParent; }
    QWidget *headerLine() const { return _header; }          // null for the roots
    bool busy() const { return _busy; }

    // The active switch of one account, after the person's yes.
    void toggle(const rest::LedgerAccount &account);

private:
    void _load();
    bool _show();
    void _open(const std::string &route, bool reloadOnReturn);
    std::vector<struct AccountRowEntry> _entriesOf(const rest::LedgerAccount &account);
    void _refreshHeader();

    std::shared_ptr<ReportsApi> _reports;
    std::optional<std::int64_t> _parentId;
    std::function<void(const std::string &)> _push;
    std::vector<rest::LedgerAccount> _level;
    std::optional<rest::LedgerAccount> _current;
    QLineEdit *_search = nullptr;
    QPushButton *_create = nullptr;
    QToolButton *_editParent = nullptr;
    QWidget *_header = nullptr;
    QVBoxLayout *_column = nullptr;
    bool _busy = false;
};

}  // namespace kelu::features::accounting
