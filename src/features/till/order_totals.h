// OrderTotals: the totals block of a cart: subtotal; the promotions (when any applied), the
// manual discount and the tax (each only when above 0); the grand total, larger and in the brand
// colour. Amounts read left to right. The owner calls rebuild on every controller change.
#pragma once

#include <QWidget>
class QGridLayout;
class QLabel;

namespace kelu {

class SaleController;

class OrderTotals : public QWidget {
    Q_OBJECT
public:
    explicit OrderTotals(SaleController &sale, QWidget *parent = nullptr);

    void rebuild();
    // The rows shown, label and amount text, in order.
    QList<std::pair<QString, QString>> rows() const;

private:
    SaleController &_sale;
    QGridLayout *_grid;
};

}  // namespace kelu
