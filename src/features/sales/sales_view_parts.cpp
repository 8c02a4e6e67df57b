/*
 * Turns numbers and strings into display text and builds two small widgets for the sales screens.
 * The text functions keep no state. The widgets come back without a parent, so the caller must
 * place them in a layout or under a parent that takes ownership.
 */
#include "features/sales/sales_view_parts.h"

#include "base/money/money_format.h"
#include "core/l10n/kit_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_css.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "presentation/kit/font_scale.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelu::features::sales {

QString moneyText(double value) { return QString::fromStdString(MoneyFormat::format(value)); }
QString amountText(double value) { return QString::fromStdString(MoneyFormat::amount(value)); }
QString qtyText(double value) { return QString::fromStdString(MoneyFormat::qty(value)); }

QString textOrDash(const std::string &text) { return text.empty() ? KitTexts::dash() : qt(text); }

// An absent value and a present but empty one both end as the dash, the second through the
// overload above.
QString textOrDash(const std::optional<std::string> &text) { return text ? textOrDash(*text) : KitTexts::dash(); }

// The comparison is exact: a rate of 1.0 shows the currency alone, while 1.0001 still gets the
// suffix.
QString currencyWithRate(const std::string &currency, double rate) {
    return rate == 1.0 ? qt(currency) : qt(currency) + QStringLiteral(" × ") + amountText(rate);
}

QWidget *divider() {
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setProperty("role", "midRule");
    return line;
}

QWidget *totalLine(const QString &label, const QString &amount, bool emphasised, const QColor &emphasis, const QString &name) {
    auto *row = new QWidget;
    row->setObjectName(name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(label);
    auto *value = new QLabel(amount);
    value->setObjectName(QStringLiteral("amount"));
    // The fonts are copies, so changes to them show only once they are set back on the labels
    // below.
    QFont captionFont = caption->font();
    QFont valueFont = value->font();
    if (emphasised) {
        captionFont.setBold(true);
        valueFont.setBold(true);
        scaleFont(captionFont, 1.15);
        scaleFont(valueFont, 1.15);
        AppStyle::setTextColour(value, emphasis, AppColors::paletteOf(value));
    } else {
        valueFont.setWeight(QFont::DemiBold);
        AppStyle::setTone(caption, TextTone::secondary);
    }
    caption->setFont(captionFont);
    value->setFont(valueFont);
    // The stretch gives the caption all spare width, which pushes the amount to the far end.
    layout->addWidget(caption, 1);
    layout->addWidget(value);
    return row;
}

}  // namespace kelu::features::sales
