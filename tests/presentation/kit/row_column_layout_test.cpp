// The row column: the same places as a vertical box layout given its size, and rows that stay
// where they are while other rows come and go or while the column is, for a moment, given less
// room than its rows take.
#include "presentation/kit/row_column_layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace kelu {

namespace {

// A row as the lists show them: a mark, a text taking the rest of the line and a button.
QWidget *listRow(const QString &text) {
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new QLabel(QStringLiteral("✓")));
    line->addWidget(new QLabel(text), 1);
    auto *button = new QPushButton(QStringLiteral("Void"));
    button->setMinimumHeight(40);
    line->addWidget(button);
    return row;
}

// The parts of a column, made again for each container: a heading that wraps, a plain label, a
// hidden widget, a tall button, a tool button and rows.
std::vector<QWidget *> columnParts() {
    auto *heading = new QLabel(QStringLiteral("Payments of the bill, with a heading long enough to wrap in a narrow column"));
    heading->setWordWrap(true);
    auto *hidden = new QLabel(QStringLiteral("hidden"));
    hidden->hide();
    auto *tall = new QPushButton(QStringLiteral("Tall"));
    tall->setMinimumHeight(52);
    return {heading, new QLabel(QStringLiteral("plain")), hidden, tall, new QToolButton, listRow(QStringLiteral("Cash · 10.00")),
            listRow(QStringLiteral("Card · 25.50  (+Tip 2.00)"))};
}

template <typename Layout>
std::unique_ptr<QWidget> column(const std::vector<QWidget *> &parts) {
    auto widget = std::make_unique<QWidget>();
    auto *layout = new Layout(widget.get());
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);
    for (QWidget *part : parts) layout->addWidget(part);
    return widget;
}

// Moves and resizes of the widgets it watches.
class GeometryEvents : public QObject {
public:
    void watch(QWidget *widget) { widget->installEventFilter(this); }
    int of(QWidget *widget) const {
        auto found = _counts.find(widget);
        return found == _counts.end() ? 0 : found->second;
    }
    void clear() { _counts.clear(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) ++_counts[watched];
        return false;
    }

private:
    std::map<QObject *, int> _counts;
};

}  // namespace

TEST(RowColumnLayout, PlacesItsItemsAsAVerticalBoxGivenItsSize) {
    // From the narrowest the parts allow (0) to one where the heading takes one line.
    for (const int wanted : {0, 420, 900}) {
        const std::vector<QWidget *> boxParts = columnParts();
        const std::vector<QWidget *> rowParts = columnParts();
        std::unique_ptr<QWidget> box = column<QVBoxLayout>(boxParts);
        std::unique_ptr<QWidget> rows = column<RowColumnLayout>(rowParts);
        const int width = std::max(wanted, box->minimumSizeHint().width());
        EXPECT_EQ(rows->sizeHint(), box->sizeHint()) << width;
        EXPECT_EQ(rows->minimumSizeHint(), box->minimumSizeHint()) << width;
        EXPECT_EQ(rows->heightForWidth(width), box->heightForWidth(width)) << width;
        box->resize(width, box->heightForWidth(width));
        rows->resize(width, rows->heightForWidth(width));
        box->show();
        rows->show();
        box->layout()->activate();
        rows->layout()->activate();
        ASSERT_EQ(box->width(), width);
        ASSERT_EQ(rows->width(), width);
        for (std::size_t i = 0; i < boxParts.size(); ++i) {
            EXPECT_EQ(rowParts[i]->isVisible(), boxParts[i]->isVisible()) << width << " part " << i;
            if (boxParts[i]->isVisible()) {
                EXPECT_EQ(rowParts[i]->geometry(), boxParts[i]->geometry()) << width << " part " << i;
            }
        }
    }
}

TEST(RowColumnLayout, RowsStayWhereTheyAreWhileOthersComeAndGo) {
    QWidget widget;
    auto *layout = new RowColumnLayout(&widget);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);
    std::vector<QWidget *> rows;
    for (int i = 0; i < 40; ++i) {
        rows.push_back(listRow(QStringLiteral("Cash · %1.00").arg(i)));
        layout->addWidget(rows.back());
    }
    widget.resize(480, widget.sizeHint().height());
    widget.show();
    layout->activate();
    std::vector<QRect> placed;
    for (QWidget *row : rows) placed.push_back(row->geometry());
    GeometryEvents events;
    for (QWidget *row : rows) events.watch(row);

    // A row at the end, laid out first in the column's old size (as a box shown in a scroll area
    // is, before the area gives it its new size), then in its new size.
    QWidget *added = listRow(QStringLiteral("Card · 7.00"));
    layout->insertWidget(-1, added);
    added->show();
    layout->activate();
    widget.resize(480, widget.sizeHint().height());
    layout->activate();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(events.of(rows[i]), 0) << "row " << i;
        EXPECT_EQ(rows[i]->geometry(), placed[i]) << "row " << i;
    }
    EXPECT_EQ(added->geometry(), QRect(14, placed.back().bottom() + 1 + 8, placed.back().width(), added->sizeHint().height()));
    EXPECT_EQ(widget.height(), added->geometry().bottom() + 1 + 12);

    // A row taken from the middle: the rows under it move up by its height and the spacing, the
    // rows above it stay.
    const int gone = 10;
    const int step = placed[gone + 1].top() - placed[gone].top();
    layout->removeWidget(rows[gone]);
    delete rows[gone];
    rows.erase(rows.begin() + gone);
    placed.erase(placed.begin() + gone);
    events.clear();
    layout->activate();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QRect expected = int(i) < gone ? placed[i] : placed[i].translated(0, -step);
        EXPECT_EQ(rows[i]->geometry(), expected) << "row " << i;
        EXPECT_EQ(events.of(rows[i]), int(i) < gone ? 0 : 1) << "row " << i;
    }
}

}  // namespace kelu
