// AccountRowCard: one account of the chart of accounts as a card. A root row shows a round
// avatar holding the code, the name in bold and its chips (the type, "system", "inactive"); a
// sub-account row shows a folder (header account) or wallet (posting account) avatar in the
// colour of its state, the name (struck through while inactive) with the system chip, the code
// and subtype under it. Both end with the balance by the account's nature and, when the row has
// menu entries, a menu button; the same menu opens on a right click while the row is not busy.
#pragma once

#include "data/models/reports/ledger_account.h"
#include "presentation/kit/tap_frame.h"

#include <QString>

#include <functional>
#include <vector>

class QMenu;
class QToolButton;

namespace kelu::features::accounting {

struct AccountRowEntry {
    QString label;
    QString value;  // "statement", "edit", "toggle"
    std::function<void()> run;
};

class AccountRowCard : public TapFrame {
    Q_OBJECT
public:
    enum class Look { root, child };

    AccountRowCard(const rest::LedgerAccount &account, Look look, std::vector<AccountRowEntry> entries,
                   std::function<void()> onTap, QWidget *parent = nullptr);

    const rest::LedgerAccount &account() const { return _account; }
    // The menu button; null when the row has no entries.
    QToolButton *menuButton() const { return _menuButton; }
    const std::vector<AccountRowEntry> &entries() const { return _entries; }
    // While busy the menu button is disabled and a right click offers nothing.
    void setBusy(bool busy);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QMenu *_menu();

    rest::LedgerAccount _account;
    std::vector<AccountRowEntry> _entries;
    QToolButton *_menuButton = nullptr;
    bool _busy = false;
};

}  // namespace kelu::features::accounting
