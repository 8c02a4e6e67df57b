// CardRowDelegate: the frame of a list's card row that paints its own face. The list's footer
// row (its "more" row) paints as a plain item; a row is as wide as the list shows, at the height
// the face asks (rowHeight); the card (ListRowDelegate::paintCard) is painted first and the face
// over it (paintFace), with the painter saved around both and given what every face reads: the
// palette, the card's inner rectangle (the card less the look's inset), the reading direction,
// a bold and a small font with their metrics, and the start and end sides as absolute
// alignments (the painter would mirror a plain left or right once more in right to left).
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QMargins>
#include <QRect>
#include <QStyledItemDelegate>

namespace kelu {

struct AppPalette;

// How a row's face is laid in its card: the inset of the inner rectangle and the bold font's
// scale (1: the list's font made bold).
struct CardRowLook {
    QMargins inset{14, 10, 14, 10};
    double boldScale = 1.0;
};

class CardRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // What a face is painted with.
    struct Face {
        QPainter *painter;
        const AppPalette &palette;
        QRect card;  // the card's inner rectangle
        bool rtl;
        QFont bold;
        QFont small;  // the list's font at 0.9
        QFontMetrics boldMetrics;
        QFontMetrics smallMetrics;
        Qt::Alignment start;
        Qt::Alignment end;
    };

    explicit CardRowDelegate(QObject *parent = nullptr) : CardRowDelegate(CardRowLook{}, parent) {}
    explicit CardRowDelegate(CardRowLook look, QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const final;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const final;

protected:
    virtual int rowHeight(const QStyleOptionViewItem &option, const QModelIndex &index) const = 0;
    virtual void paintFace(const Face &face, const QStyleOptionViewItem &option, const QModelIndex &index) const = 0;

private:
    CardRowLook _look;
};

}  // namespace kelu
