// The sheet that asks which bank account a cheque goes to: a heading ("اختر البنك", or "اختر
// البنك (اختياري)" when the step may go without one), a row per bank account with its name and,
// under it, its bank's name (else its currency), and, when optional, a last row "بلا بنك". It
// answers the account tapped; "بلا بنك" and a dismissed sheet answer none.
#pragma once

#include "data/models/treasury/cash_account.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>
#include <vector>

class QListWidget;

namespace kelu::features::treasury {

class BankSheet : public QDialog {
    Q_OBJECT
public:
    BankSheet(QWidget *parent, const std::vector<rest::CashAccount> &banks, bool required);

    QListWidget *list() const { return _list; }
    std::optional<std::int64_t> answer() const { return _answer; }
    // What a tap on a row does.
    void choose(int row);

private:
    std::vector<rest::CashAccount> _banks;
    QListWidget *_list;
    std::optional<std::int64_t> _answer;
};

// No bank known: none at once.
QCoro::Task<std::optional<std::int64_t>> pickBank(QWidget *context, std::vector<rest::CashAccount> banks, bool required);

}  // namespace kelu::features::treasury
