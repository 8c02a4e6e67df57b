/*
 * Shows the sale's sums as a two-column grid of labels, read from the sale controller afresh on
 * each rebuild. The subtotal and total rows are always there; promotion, discount and tax rows
 * appear only when they have something to show. Nothing here listens for changes, so the figures
 * stay as they were until rebuild is called again.
 */
#include "presentation/sale/order_totals.h"

#include "core/l10n/sale_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "presentation/sale/sale_controller.h"
#include "presentation/sale/sale_money.h"

#include <QGridLayout>
#include <QLabel>

namespace kelu {

OrderTotals::OrderTotals(SaleController &sale, QWidget *parent) : QWidget(parent), _sale(sale), _grid(new QGridLayout(this)) {
    setObjectName(QStringLiteral("orderTotals"));
    _grid->setContentsMargins(12, 8, 12, 8);
    _grid->setVerticalSpacing(4);
    _grid->setColumnStretch(0, 1);
    rebuild();
}

void OrderTotals::rebuild() {
    // takeAt only detaches the layout item, so its label has to be deleted separately or it would
    // stay visible under the new rows.
    while (QLayoutItem *item = _grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QString symbol = _sale.currencySymbol();
    int row = 0;
    auto add = [&](const QString &label, double amount, bool total = false) {
        auto *name = new QLabel(label);
        // U+202A and U+202C keep sign, digits and symbol in left-to-right order inside
        // right-to-left text; rows() strips both.
        auto *value = new QLabel(QChar(0x202A) + money(symbol, amount) + QChar(0x202C));
        value->setObjectName(QStringLiteral("totalAmount"));
        value->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        if (total) {
            name->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
            value->setStyleSheet(AppCss::text(AppColors::paletteOf(this).accent, QStringLiteral("font-size: 18px; font-weight: bold;")));
        }
        _grid->addWidget(name, row, 0);
        _grid->addWidget(value, row, 1);
        ++row;
    };
    add(SaleTexts::subtotalLabel(), _sale.subtotal());
    const PromoOutcome &promo = _sale.promo();
    if (promo.itemsDiscount + promo.invoiceDiscount > 0) add(SaleTexts::promoDiscountLabel(), -_sale.promoDiscount());
    // The cashier's discounts, on lines and on the invoice, in one row between subtotal and total.
    const double discounts = _sale.lineDiscounts() + _sale.totals().manualDiscountValue();
    // The small threshold keeps floating-point residue from showing as a discount: 0.0000001 adds
    // no row, 0.01 does.
    if (discounts > 0.0000005) add(SaleTexts::discountLabel(), -discounts);
    if (_sale.totals().taxTotal() > 0) add(SaleTexts::taxLabel(), _sale.taxAmount());
    add(SaleTexts::totalLabel(), _sale.grandTotal(), true);
}

QList<std::pair<QString, QString>> OrderTotals::rows() const {
    QList<std::pair<QString, QString>> out;
    for (int r = 0; r < _grid->rowCount(); ++r) {
        QLayoutItem *label = _grid->itemAtPosition(r, 0);
        QLayoutItem *value = _grid->itemAtPosition(r, 1);
        // The grid's row count does not shrink when items are taken out, so rows left over from a
        // longer rebuild have empty cells.
        if (!label || !value) continue;
        auto *l = qobject_cast<QLabel *>(label->widget());
        auto *v = qobject_cast<QLabel *>(value->widget());
        if (l && v) out.append({l->text(), v->text().remove(QChar(0x202A)).remove(QChar(0x202C))});
    }
    return out;
}

}  // namespace kelu
