/*
 * Turns cart lines into rows of finished texts and brings the list from the old cart to the new
 * one with at most one removal and one insertion. The view builds rows with `rowsOf` and hands
 * them to `update`; there the key says whether a row is the same line, and `sameLook` whether it
 * must be painted again. The delegate reads whole rows through `rowAt`, not through `data`.
 */
#include "features/till/order_lines_model.h"

#include "domain/pos/fmt_qty.h"
#include "presentation/kit/currency_amount.h"

namespace kelu {

// The line's figures count besides the texts, since the edit dialogs start from the stored line:
// two prices may show the same amount. A further field read from `line` would need comparing here
// too.
bool OrderLineRow::sameLook(const OrderLineRow &other) const {
    return key == other.key && title == other.title && discountText == other.discountText && qtyText == other.qtyText &&
           amountText == other.amountText && hasDiscount == other.hasDiscount && discountButton == other.discountButton &&
           amountLink == other.amountLink && line.qty == other.line.qty && line.price == other.line.price &&
           line.discountPercent == other.line.discountPercent && line.discountValue == other.line.discountValue;
}

OrderLinesModel::OrderLinesModel(QObject *parent) : QAbstractListModel(parent) {}

std::vector<OrderLineRow> OrderLinesModel::rowsOf(const std::vector<CartLine> &lines, const QString &symbol,
                                                  bool discountButton, bool amountLink) {
    std::vector<OrderLineRow> rows;
    rows.reserve(lines.size());
    for (const CartLine &line : lines) {
        OrderLineRow row;
        row.key = line.key();
        row.title = QString::fromStdString(line.name);
        if (line.unitName) row.title += QStringLiteral(" — ") + QString::fromStdString(*line.unitName);
        const double discount = line.effectiveDiscount();
        // The effective discount decides, so a percent that takes nothing off shows no discount
        // line.
        row.hasDiscount = discount > 0;
        if (row.hasDiscount) {
            QString text = QStringLiteral("\u2212 ") + money(symbol, discount);
            if (line.discountPercent > 0) text += QStringLiteral("  (") + trimNum(line.discountPercent) + QStringLiteral("%)");
            row.discountText = text;
        }
        row.qtyText = QString::fromStdString(fmtQty(line.qty));
        row.amountText = money(symbol, line.lineTotal());
        row.discountButton = discountButton;
        row.amountLink = amountLink;
        row.line = line;
        rows.push_back(std::move(row));
    }
    return rows;
}

void OrderLinesModel::update(std::vector<OrderLineRow> rows) {
    const int before = int(_rows.size());
    const int after = int(rows.size());
    // The rows kept in place: the longest run of the same lines at the start and at the end.
    int head = 0;
    while (head < before && head < after && _rows[std::size_t(head)].key == rows[std::size_t(head)].key) ++head;
    // Counting only rows outside `head` keeps a row from being matched twice: from keys A A to A,
    // `head` is 1, `tail` stays 0 and row 1 goes.
    int tail = 0;
    while (tail < before - head && tail < after - head &&
           _rows[std::size_t(before - 1 - tail)].key == rows[std::size_t(after - 1 - tail)].key)
        ++tail;
    // What lies between them goes, and the new lines come in its place.
    if (before - head - tail > 0) {
        // The last row is inclusive. From A B C D to A B X D, `head` is 2 and `tail` 1: row 2 is
        // removed, then row 2 inserted.
        beginRemoveRows({}, head, before - tail - 1);
        _rows.erase(_rows.begin() + head, _rows.begin() + (before - tail));
        endRemoveRows();
    }
    if (after - head - tail > 0) {
        beginInsertRows({}, head, after - tail - 1);
        _rows.insert(_rows.begin() + head, std::make_move_iterator(rows.begin() + head),
                     std::make_move_iterator(rows.begin() + (after - tail)));
        endInsertRows();
    }
    // The kept rows whose texts changed are painted again.
    for (int i = 0; i < after; ++i) {
        OrderLineRow &mine = _rows[std::size_t(i)];
        OrderLineRow &given = rows[std::size_t(i)];
        // The inserted rows were moved out of `rows` above; comparing them would overwrite good
        // rows with emptied ones.
        if (i >= head && i < after - tail) continue;
        if (mine.sameLook(given)) continue;
        mine = std::move(given);
        const QModelIndex at = index(i);
        emit dataChanged(at, at);
    }
}

// An invalid index has row -1 and so gives null. The pointer holds until the next `update`.
const OrderLineRow *OrderLinesModel::rowAt(int row) const {
    return row >= 0 && row < int(_rows.size()) ? &_rows[std::size_t(row)] : nullptr;
}

// The list is flat: a row has no children.
int OrderLinesModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(_rows.size()); }

QVariant OrderLinesModel::data(const QModelIndex &index, int role) const {
    const OrderLineRow *row = rowAt(index.row());
    if (!row) return {};
    if (role == Qt::DisplayRole) return row->title;
    return {};
}

}  // namespace kelu
