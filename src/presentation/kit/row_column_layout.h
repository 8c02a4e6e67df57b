// RowColumnLayout: items one under another, each as tall as it asks (its height for the width
// when it has one) and as wide as the layout, inside its margins and with its spacing between
// them: where a QVBoxLayout of the same items would place them when it is given its size. It is
// made for long lists of rows that change one at a time: it never squeezes or stretches the
// rows (given less room, the last ones lie past its end until it is given its size; given more,
// the room stays below them), and it sets the geometry only of the items that are not already
// where they belong, so a row added at the end moves no other row.
#pragma once

#include <QLayout>

#include <vector>

namespace kelu {

class RowColumnLayout : public QLayout {
public:
    explicit RowColumnLayout(QWidget *parent = nullptr);
    ~RowColumnLayout() override;

    // Puts `widget` at `index` (at the end when the index is negative or past the end).
    void insertWidget(int index, QWidget *widget);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    int minimumHeightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;

private:
    // What the items ask, read once after each change of the layout: each item's height when it
    // has no height for a width, and the sums the column's sizes are made of.
    struct Sizes {
        QSize hint;
        QSize minimum;
        Qt::Orientations expanding;
        std::vector<int> heights;            // beside the items; -1: hidden, or a height for the width
        std::vector<QLayoutItem *> widthBound; // the items with a height for the width
        int fixedHint = 0;                   // the other items' heights, the spacing and the margins
        int fixedMinimum = 0;
    };
    const Sizes &_sizes() const;

    std::vector<QLayoutItem *> _items;
    mutable bool _sized = false;
    mutable Sizes _cached;
    mutable int _hfwWidth = -1;
    mutable int _hfwHeight = 0;
    mutable int _hfwMinimum = 0;
};

}  // namespace kelu
