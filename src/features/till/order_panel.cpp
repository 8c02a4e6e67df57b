/*
 * Stacks the cart lines, the totals and the action bar in one column and passes rebuild on to all
 * three; the parts are created without a parent, and adding them to the layout makes the panel own
 * them.
 */
#include "features/till/order_panel.h"

#include "features/till/order_totals.h"

#include <QVBoxLayout>

namespace kelu {

OrderPanel::OrderPanel(SaleController &sale, OrderActions actions, OrderLineActions lineActions, QWidget *parent)
    : QWidget(parent), _lines(new OrderLinesView(sale, std::move(lineActions))), _totals(new OrderTotals(sale)),
      _actions(new OrderActionBar(sale, std::move(actions))) {
    setObjectName(QStringLiteral("orderPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_lines, 1);
    layout->addWidget(_totals);
    layout->addWidget(_actions);
}

void OrderPanel::rebuild() {
    _lines->rebuild();
    _totals->rebuild();
    _actions->rebuild();
}

}  // namespace kelu
