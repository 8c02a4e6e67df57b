// OrderLinesModel: the cart lines of a sale controller as a list model, each row holding the
// texts its line shows (name with unit, discount line, quantity, amount; the figures are drawn
// left to right) and the rights that
// decide its buttons. `update` takes the cart as it is now and tells the view only what changed:
// rows added or removed at the place they changed, and the rows whose texts differ.
#pragma once

#include "domain/pos/cart_line.h"

#include <QAbstractListModel>
#include <QString>

#include <vector>

namespace kelu {

struct OrderLineRow {
    std::string key;
    QString title;         // the name, " — " and the unit when the line has one
    QString discountText;  // "− 2.00 ₪  (10%)", empty without a discount
    QString qtyText;
    QString amountText;
    bool hasDiscount = false;
    bool discountButton = false;  // the cashier may discount lines
    bool amountLink = false;      // the amount opens the price edit
    CartLine line;

    bool sameLook(const OrderLineRow &other) const;
};

class OrderLinesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { RowRole = Qt::UserRole + 1 };

    explicit OrderLinesModel(QObject *parent = nullptr);

    // The rows of `lines` (cart order) with the currency symbol and the rights.
    static std::vector<OrderLineRow> rowsOf(const std::vector<CartLine> &lines, const QString &symbol,
                                            bool discountButton, bool amountLink);
    void update(std::vector<OrderLineRow> rows);
    const OrderLineRow *rowAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::vector<OrderLineRow> _rows;
};

}  // namespace kelu
