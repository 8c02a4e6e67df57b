// OrderPanel: the order column of the sale screen's wide layout: the cart lines (taking the free
// height), the totals and the action bar. rebuild follows a controller change.
#pragma once

#include "features/till/order_action_bar.h"
#include "features/till/order_lines_view.h"

#include <QWidget>

namespace kelu {

class OrderTotals;
class SaleController;

class OrderPanel : public QWidget {
    Q_OBJECT
public:
    OrderPanel(SaleController &sale, OrderActions actions, OrderLineActions lineActions, QWidget *parent = nullptr);

    void rebuild();
    OrderLinesView *lines() const { return _lines; }
    OrderTotals *totals() const { return _totals; }
    OrderActionBar *actions() const { return _actions; }

private:
    OrderLinesView *_lines;
    OrderTotals *_totals;
    OrderActionBar *_actions;
};

}  // namespace kelu
