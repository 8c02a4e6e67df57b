/*
 * Lists the bank accounts in a modal sheet and answers the id of the one tapped. pickBank opens
 * the sheet and waits; a tap runs choose, which records the answer and closes it. A row's number
 * is its index in _banks, so the list must be filled in the order of that vector.
 */
#include "features/treasury/bank_sheet.h"

#include "features/treasury/treasury_texts.h"
#include "core/utils/q_text.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/sheet_placement.h"

#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace kelu::features::treasury {

BankSheet::BankSheet(QWidget *parent, const std::vector<rest::CashAccount> &banks, bool required)
    : QDialog(parent), _banks(banks), _list(new QListWidget) {
    setObjectName(QStringLiteral("bankSheet"));
    auto *column = new QVBoxLayout(this);
    addSheetHandle(column);
    auto *heading = new QLabel(required ? TreasuryTexts::chqPickBank() : TreasuryTexts::chqPickBankOptional());
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    column->addWidget(heading);
    _list->setObjectName(QStringLiteral("banks"));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setIconSize(QSize(22, 22));
    for (const rest::CashAccount &bank : _banks) {
        const QString under = bank.bankName && !bank.bankName->empty() ? qText(*bank.bankName) : qText(bank.currency);
        auto *item = new QListWidgetItem(style()->standardIcon(QStyle::SP_DriveNetIcon), qText(bank.name) + QLatin1Char('\n') + under);
        _list->addItem(item);
    }
    // This row comes last, so its number equals the count of banks. With three banks it is row 3,
    // which choose finds out of range and leaves without an answer.
    if (!required) _list->addItem(new QListWidgetItem(style()->standardIcon(QStyle::SP_DialogCloseButton), TreasuryTexts::chqNoBank()));
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { choose(_list->row(item)); });
    column->addWidget(_list);
    shapeSheet(this, opensWideSheet(parent), SheetShape{QSize(440, 420)});
}

// Closes the sheet for any row, in range or not.
void BankSheet::choose(int row) {
    if (row >= 0 && row < static_cast<int>(_banks.size())) _answer = _banks[static_cast<std::size_t>(row)].id;
    accept();
}

QCoro::Task<std::optional<std::int64_t>> pickBank(QWidget *context, std::vector<rest::CashAccount> banks, bool required) {
    if (banks.empty()) co_return std::nullopt;
    auto *sheet = new BankSheet(context, banks, required);
    auto answer = std::make_shared<std::optional<std::int64_t>>();
    // Connected before the sheet is run. The answer is copied out as the dialog finishes, so the
    // code after the wait need not touch the sheet, which may be gone by then.
    QObject::connect(sheet, &QDialog::finished, sheet, [sheet, answer] { *answer = sheet->answer(); });
    co_await runModal(sheet);
    const std::optional<std::int64_t> chosen = *answer;
    co_return chosen;
}

}  // namespace kelu::features::treasury
