/*
 * Builds a one-line row with a bold label on one side and a bold, formatted money amount on the
 * other, all within the constructor.
 */
#include "presentation/kit/inv_amount_row.h"

#include "base/money/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kelu {

InvAmountRow::InvAmountRow(const QString &label, double amount, std::optional<QColor> colour, QWidget *parent)
    : QWidget(parent), _amount(new QLabel(QString::fromStdString(MoneyFormat::format(amount)))),
      _colour(colour.value_or(AppColor::primary)) {
    setObjectName(QStringLiteral("invAmountRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    auto *name = new QLabel(label);
    QFont labelFont = name->font();
    labelFont.setBold(true);
    labelFont.setPixelSize(16);
    name->setFont(labelFont);
    QFont amountFont = _amount->font();
    amountFont.setBold(true);
    amountFont.setPixelSize(18);
    _amount->setFont(amountFont);
    // The requested colour is adapted to the palette once, here, and both labels share the
    // resulting style, so their colours cannot drift apart.
    const QString style = AppCss::text(AppColors::textFor(_colour, AppColors::paletteOf(this)));
    name->setStyleSheet(style);
    _amount->setStyleSheet(style);
    row->addWidget(name);
    // Takes up the spare width and so keeps the two labels at opposite ends; in a right-to-left
    // layout Qt swaps the sides.
    row->addStretch(1);
    row->addWidget(_amount);
}

}  // namespace kelu
