// CustomerBar: the strip of the till that shows the attached customer (name and balance) or the
// walk-in customer, and opens the customer picker; the picker's answer is attached to the sale
// (none detaches the customer and reprices the cart), no answer changes nothing. The owner calls
// rebuild on every controller change.
#pragma once

#include <QCoro/QCoroTask>
#include <QPushButton>

namespace kelu {

class SaleController;

class CustomerBar : public QPushButton {
    Q_OBJECT
public:
    explicit CustomerBar(SaleController &sale, QWidget *parent = nullptr);

    void rebuild();
    // The bar's text for the controller's customer.
    static QString textFor(const SaleController &sale);

private:
    QCoro::Task<void> _pick();
    SaleController &_sale;
};

}  // namespace kelu
