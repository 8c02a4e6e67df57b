// RstSegmentGrid: the segments of a single choice (any buttons) in equal columns: all on one line
// when each gets the width it needs, else two to a line, else one; as tall as its lines, so a
// narrow column never holds the choice wider than itself. It takes the segments.
#pragma once

#include <QWidget>

#include <vector>

namespace kelu {

class RstSegmentGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 6;

    explicit RstSegmentGrid(std::vector<QWidget *> segments, QWidget *parent = nullptr);

    // How many segments go on one line at this width.
    int columnsFor(int width) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize _cell() const;
    void _place();

    std::vector<QWidget *> _segments;
};

}  // namespace kelu
