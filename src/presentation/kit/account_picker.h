// AccountPicker: the form field that chooses a ledger account. It shows the chosen account as
// its code, " — " and its name; a tap opens the account sheet, which loads the whole chart with
// balances once, filters it by name or code as the user types, and answers the account tapped.
#pragma once

#include "data/models/reports/ledger_account.h"

#include <QCoro/QCoroTask>
#include <QColor>
#include <QDialog>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QStackedLayout;
class QToolButton;

namespace kelu {

class ReportsApi;
class TaskLauncher;

// Whether the sheet offers the account for the query (already trimmed): active, no header
// account when only posting accounts are asked for, and, with a query, a name or else a code
// that contains it, compared in small letters.
bool accountOffered(const rest::LedgerAccount &account, bool postingOnly, const QString &query);
// The badge text: the whole code up to 4 characters, else its first 2.
QString accountBadge(const std::string &code);
// The row subtitle: code · type, and · subtype when there is one.
QString accountSubtitle(const rest::LedgerAccount &account);
// The balance's colour: none when the account has no balance; an invalid colour (the text's
// own) when it is zero; red when "debit nature" and "above zero" are both true or both false;
// green otherwise.
std::optional<QColor> balanceColour(const rest::LedgerAccount &account);

class AccountSheet : public QDialog {
    Q_OBJECT
public:
    AccountSheet(QWidget *parent, ReportsApi &reports, bool postingOnly, const QString &title);

    std::optional<rest::LedgerAccount> answer() const { return _answer; }
    QLineEdit *field() const { return _field; }
    QListWidget *list() const { return _list; }
    bool loading() const { return _loading; }
    QString errorText() const { return _error; }
    // The accounts shown, in the server's order.
    std::vector<rest::LedgerAccount> visible() const;
    void choose(int row);

signals:
    void loaded();

private:
    void _show();

    bool _postingOnly;
    TaskLauncher *_launcher;
    QLineEdit *_field;
    QStackedLayout *_body;
    QLabel *_message;
    QListWidget *_list;
    std::vector<rest::LedgerAccount> _accounts;
    std::vector<rest::LedgerAccount> _shown;
    bool _loading = true;
    QString _error;
    QString _query;
    std::optional<rest::LedgerAccount> _answer;
};

QCoro::Task<std::optional<rest::LedgerAccount>> pickAccount(QWidget *context, ReportsApi &reports, bool postingOnly,
                                                            QString title);

struct AccountPickerSetup {
    QString label;
    std::optional<rest::LedgerAccount> value;
    // The account chosen, or none when the field is cleared.
    std::function<void(std::optional<rest::LedgerAccount>)> onChanged;
    bool postingOnly = false;
    bool enabled = true;
    QString errorText;
    QString noteText;
    bool clearable = false;
};

class AccountPicker : public QWidget {
    Q_OBJECT
public:
    AccountPicker(ReportsApi &reports, AccountPickerSetup setup, QWidget *parent = nullptr);

    QLineEdit *field() const { return _field; }
    // The button at the end: a cross that clears, or else a search mark that opens the sheet.
    QToolButton *clearButton() const { return _clear; }
    const std::optional<rest::LedgerAccount> &value() const { return _setup.value; }
    bool showsClear() const;
    // What a tap does: opens the sheet when the field is enabled.
    void tap();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _refresh();
    void _change(std::optional<rest::LedgerAccount> value);

    ReportsApi &_reports;
    AccountPickerSetup _setup;
    TaskLauncher *_launcher;
    QLabel *_label;
    QLineEdit *_field;
    QToolButton *_clear;
};

}  // namespace kelu
