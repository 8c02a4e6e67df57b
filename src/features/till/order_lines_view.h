// OrderLinesView: the cart lines of a sale or return controller, one row per line in cart order:
// the name (with its unit), the amount (a link to the price edit when the cashier may edit
// prices), the discount line, the line discount button (when the cashier may discount lines) and
// the quantity stepper (minus removes a line of 1 or less; the figure opens the quantity
// dialog). No lines: the empty-invoice text. The owner calls rebuild on every controller change.
//
// The lines are one list view over a model of the cart, each row painted by its delegate: a
// rebuild changes only the rows whose line changed (a scan adds one row), and a new line is
// scrolled into view.
#pragma once

#include "features/till/line_dialogs.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
class QLabel;
class QListView;
class QStackedLayout;

namespace kelu {

class OrderLinesModel;
class SaleController;

struct OrderLineActions {
    std::function<void(int index)> remove;
    std::function<void(int index)> editPrice;  // only offered with the price-edit right
};

// The parts of a line a touch reaches, and the texts it shows.
enum class OrderLinePart { name, discountText, discountButton, minus, qty, plus, amount, remove };

class OrderLinesView : public QWidget {
    Q_OBJECT
public:
    OrderLinesView(SaleController &sale, OrderLineActions actions, QWidget *parent = nullptr);
    ~OrderLinesView() override;

    void rebuild();
    // The number of rows shown.
    int rowCount() const;
    // Where a part of row `row` lies in the viewport (empty when the row does not have it), and
    // the text it shows (empty without one).
    QRect partRect(int row, OrderLinePart part) const;
    QString partText(int row, OrderLinePart part) const;
    // Whether the amount of the row opens the price edit.
    bool amountIsLink(int row) const;
    QListView *list() const { return _list; }
    QWidget *viewport() const;
    QLabel *emptyLabel() const { return _empty; }

private:
    void _activate(int row, OrderLinePart part);
    QCoro::Task<void> _editQty(int index, double current);
    QCoro::Task<void> _editDiscount(int index, LineDiscountInput input);

    SaleController &_sale;
    OrderLineActions _actions;
    QStackedLayout *_stack;
    QLabel *_empty;
    QListView *_list;
    OrderLinesModel *_model;
    // Set when a line was added, until the cashier scrolls: the newest line stays in view while
    // the list's height settles.
    bool _followNewest = false;
};

}  // namespace kelu
