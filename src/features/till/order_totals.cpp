/*
 * Turns the figures of the sale controller into label and amount rows and shows them in a
 * two-column grid. rebuild first collects the rows that apply, then compares their labels with the
 * labels on screen: equal labels get new amounts in place, a different set empties the grid and
 * fills it again. The grid is the sole record of what is shown, so rows reads the texts back from
 * its labels.
 */
#include "features/till/order_totals.h"

#include "core/l10n/sale_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_tokens.h"
#include "features/till/sale_controller.h"
#include "presentation/kit/currency_amount.h"

#include <QGridLayout>
#include <QLabel>

#include <vector>

namespace kelu {

OrderTotals::OrderTotals(SaleController &sale, QWidget *parent) : QWidget(parent), _sale(sale), _grid(new QGridLayout(this)) {
    setObjectName(QStringLiteral("orderTotals"));
    _grid->setContentsMargins(AppSpace::m, AppSpace::s, AppSpace::m, AppSpace::s);
    _grid->setVerticalSpacing(AppSpace::xxs);
    _grid->setColumnStretch(0, 1);
    rebuild();
}

void OrderTotals::rebuild() {
    struct Row {
        QString label;
        QString amount;
        bool total = false;
    };
    const QString symbol = _sale.currencySymbol();
    std::vector<Row> rows;
    auto add = [&](const QString &label, double amount, bool total = false) {
        rows.push_back({label, QChar(0x202A) + money(symbol, amount) + QChar(0x202C), total});
    };
    add(SaleTexts::subtotalLabel(), _sale.subtotal());
    const PromoOutcome &promo = _sale.promo();
    if (promo.itemsDiscount + promo.invoiceDiscount > 0) add(SaleTexts::promoDiscountLabel(), -_sale.promoDiscount());
    // The cashier's discounts, on lines and on the invoice, in one row between subtotal and total.
    const double discounts = _sale.lineDiscounts() + _sale.totals().manualDiscountValue();
    // The threshold keeps a rounding residue of double sums from producing a discount row of zero:
    // 0.0000001 adds no row, 0.01 does.
    if (discounts > 0.0000005) add(SaleTexts::discountLabel(), -discounts);
    if (_sale.totals().taxTotal() > 0) add(SaleTexts::taxLabel(), _sale.taxAmount());
    add(SaleTexts::totalLabel(), _sale.grandTotal(), true);

    // The same rows as shown: only their amounts change (a scan changes figures, not rows).
    bool same = _grid->count() == int(rows.size()) * 2;
    // A row fills two cells, so three rows need six items before the labels are compared one by
    // one. The first mismatch ends the loop.
    for (std::size_t r = 0; same && r < rows.size(); ++r) {
        QLayoutItem *label = _grid->itemAtPosition(int(r), 0);
        QLayoutItem *value = _grid->itemAtPosition(int(r), 1);
        same = label && value && qobject_cast<QLabel *>(label->widget()) && qobject_cast<QLabel *>(value->widget()) &&
               static_cast<QLabel *>(label->widget())->text() == rows[r].label;
    }
    if (same) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            auto *value = static_cast<QLabel *>(_grid->itemAtPosition(int(r), 1)->widget());
            if (value->text() != rows[r].amount) value->setText(rows[r].amount);
        }
        return;
    }
    // takeAt hands the item over without deleting its widget, so both are deleted here; otherwise
    // old labels would stay on screen under the new ones.
    while (QLayoutItem *item = _grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto *name = new QLabel(rows[r].label);
        auto *value = new QLabel(rows[r].amount);
        value->setObjectName(QStringLiteral("totalAmount"));
        value->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        if (rows[r].total) {
            AppStyle::setLook(name, {.size = TextSize::title, .weight = TextWeight::bold});
            AppStyle::setLook(value, {.size = TextSize::title, .weight = TextWeight::bold, .tone = TextTone::accent});
        }
        _grid->addWidget(name, int(r), 0);
        _grid->addWidget(value, int(r), 1);
    }
}

QList<std::pair<QString, QString>> OrderTotals::rows() const {
    QList<std::pair<QString, QString>> out;
    for (int r = 0; r < _grid->rowCount(); ++r) {
        QLayoutItem *label = _grid->itemAtPosition(r, 0);
        QLayoutItem *value = _grid->itemAtPosition(r, 1);
        // QGridLayout does not lower its row count when rows are taken out, so after a shorter
        // rebuild the last positions may be empty.
        if (!label || !value) continue;
        auto *l = qobject_cast<QLabel *>(label->widget());
        auto *v = qobject_cast<QLabel *>(value->widget());
        // The embedding marks added in rebuild are removed, so callers get the bare amount.
        if (l && v) out.append({l->text(), v->text().remove(QChar(0x202A)).remove(QChar(0x202C))});
    }
    return out;
}

}  // namespace kelu
