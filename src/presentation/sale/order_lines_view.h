// OrderLinesView: the cart lines of a sale or return controller, one row per line in cart order:
// the name (with its unit), the amount (a link to the price edit when the cashier may edit
// prices), the discount line, the line discount button (when the cashier may discount lines) and
// the quantity stepper (minus removes a line of 1 or less; the figure opens the quantity
// dialog). No lines: the empty-invoice text. The owner calls rebuild on every controller change.
#pragma once

#include "presentation/sale/line_dialogs.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace kelu {

class SaleController;

struct OrderLineActions {
    std::function<void(int index)> remove;
    std::function<void(int index)> editPrice;  // only offered with the price-edit right
};

class OrderLinesView : public QWidget {
    Q_OBJECT
public:
    OrderLinesView(SaleController &sale, OrderLineActions actions, QWidget *parent = nullptr);

    void rebuild();
    // The row widgets, in cart order.
    QList<QWidget *> rows() const;
    QLabel *emptyLabel() const { return _empty; }

private:
    QWidget *_row(int index);
    QCoro::Task<void> _editQty(int index, double current);
    QCoro::Task<void> _editDiscount(int index, LineDiscountInput input);

    SaleController &_sale;
    OrderLineActions _actions;
    QStackedLayout *_stack;
    QLabel *_empty;
    QScrollArea *_scroll;
    QWidget *_content;
    QVBoxLayout *_rows;
    int _shownCount = 0;  // lines shown at the last rebuild
};

}  // namespace kelu
