/*
 * Lays out one totals line whose label and amount share a text colour derived from the requested
 * one; everything is set in the constructor, and there is no setter for a later amount.
 */
#include "presentation/kit/amount_row.h"

#include "base/money/money_format.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_tokens.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kelu {

AmountRow::AmountRow(const QString &label, double amount, std::optional<QColor> colour, QWidget *parent)
    : QWidget(parent), _amount(new QLabel(QString::fromStdString(MoneyFormat::format(amount)))),
      _colour(colour.value_or(AppColor::primary)) {
    setObjectName(QStringLiteral("invAmountRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, AppSpace::xxs, 0, AppSpace::xxs);
    auto *name = new QLabel(label);
    QFont labelFont = name->font();
    labelFont.setBold(true);
    labelFont.setPixelSize(AppTokens::px(TextSize::subtitle));
    name->setFont(labelFont);
    QFont amountFont = _amount->font();
    amountFont.setBold(true);
    amountFont.setPixelSize(AppTokens::px(TextSize::title));
    _amount->setFont(amountFont);
    const AppPalette &palette = AppColors::paletteOf(this);
    // The labels get the colour that textFor derives for the palette, while colour() keeps
    // returning the one asked for, so the two may differ.
    AppStyle::setTextColour(name, AppColors::textFor(_colour, palette), palette);
    AppStyle::setTextColour(_amount, AppColors::textFor(_colour, palette), palette);
    row->addWidget(name);
    // The stretch takes the spare width and pushes the amount to the end side.
    row->addStretch(1);
    row->addWidget(_amount);
}

}  // namespace kelu
