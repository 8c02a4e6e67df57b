// StockRowDelegate: the card row of the stock lists (transfers, counts, balances, moves). A row
// gives by role: its title in bold with an optional small text at the other end, coloured chips
// after the title, up to two lines under it (each with an optional colour of meaning), an
// optional row of cells under a divider (a small grey label over a bold value), and at the end
// an optional figure (bold, in a colour of meaning, with a small line under it) or a chevron.
// Colours are colours of meaning; the texts are drawn in the palette's text colour for each.
#pragma once

#include "presentation/kit/card_row_delegate.h"

#include <QColor>
#include <QString>
#include <QVariant>

#include <vector>

namespace kelu::features::stock {

namespace StockRole {
enum : int {
    title = Qt::UserRole + 40,
    titleEnd,
    chips,      // QVariantList of StockMark
    lines,      // QVariantList of StockMark
    cells,      // QVariantList of StockCell
    figure,     // QString
    figureColour,
    figureSecond,
    chevron,    // bool
};
}

// A chip or a line: its text and colour of meaning (invalid: the secondary text colour).
struct StockMark {
    QString text;
    QColor colour;
};

struct StockCell {
    QString label;
    QString value;
    QColor colour;
};

QVariant stockMarks(const std::vector<StockMark> &marks);
QVariant stockCells(const std::vector<StockCell> &cells);

class StockRowDelegate : public CardRowDelegate {
    Q_OBJECT
public:
    using CardRowDelegate::CardRowDelegate;

protected:
    int rowHeight(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paintFace(const Face &face, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

}  // namespace kelu::features::stock

Q_DECLARE_METATYPE(kelu::features::stock::StockMark)
Q_DECLARE_METATYPE(kelu::features::stock::StockCell)
