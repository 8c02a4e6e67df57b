/*
 * Builds one row for a line of a journal entry, wholly in the constructor: nothing here updates
 * the labels afterwards, so a changed line needs a new tile. The side is decided once, from the
 * base amounts, and then governs the colour, the side's name and which pair of amounts is read.
 */
#include "features/treasury/journal_line_tile.h"

#include "core/theme/app_tokens.h"
#include "features/treasury/treasury_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "core/utils/q_text.h"
#include "features/treasury/treasury_form_parts.h"
#include "presentation/kit/font_scale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelu::features::treasury {

JournalLineTile::JournalLineTile(const rest::JournalLine &line, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("journalLine"));
    const AppPalette &palette = AppColors::paletteOf(this);
    // Only the base debit is tested: debitBase 0 with creditBase 150 is a credit line, and so is a
    // line where both are 0.
    const bool debit = line.debitBase != 0;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, AppSpace::xs, 0, AppSpace::xs);
    column->setSpacing(AppSpace::hairPlus);
    auto *head = new QHBoxLayout;
    auto *account = new QLabel;
    QFont bold = account->font();
    bold.setBold(true);
    account->setFont(bold);
    // Ignored lets a long account name shrink below its text's width, so the amount keeps its
    // room; the tooltip still gives the name in full.
    account->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const QString name = qText(line.accountCode) + QStringLiteral(" — ") + qText(line.accountName);
    account->setText(name);
    account->setToolTip(name);
    head->addWidget(account, 1);
    _amount = new QLabel(moneyText(debit ? line.debitBase : line.creditBase));
    _amount->setObjectName(QStringLiteral("lineAmount"));
    _amount->setFont(bold);
    AppStyle::setTextColour(_amount, (debit ? palette.error : palette.success), AppColors::paletteOf(_amount));
    head->addWidget(_amount);
    column->addLayout(head);

    QStringList facts{debit ? TreasuryTexts::obDebit() : TreasuryTexts::obCredit()};
    if (line.partyName && !line.partyName->empty()) facts << qText(*line.partyName);
    const double own = debit ? line.debit : line.credit;
    const double base = debit ? line.debitBase : line.creditBase;
    // With own 100, base 150 and currency "USD" the 100 is shown with its currency; with both at
    // 150 it would only repeat the amount above.
    if (line.currency && !line.currency->empty() && own != base) facts << amountText(own) + QLatin1Char(' ') + qText(*line.currency);
    if (line.description && !line.description->empty()) facts << qText(*line.description);
    _facts = new QLabel(facts.join(QStringLiteral(" · ")));
    _facts->setObjectName(QStringLiteral("lineFacts"));
    _facts->setWordWrap(true);
    QFont small = _facts->font();
    scaleFont(small, 0.9);
    _facts->setFont(small);
    AppStyle::setTone(_facts, TextTone::secondary);
    column->addWidget(_facts);
}

}  // namespace kelu::features::treasury
