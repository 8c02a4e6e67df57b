// ChipFlow: chips (any widgets) laid out one after the other in the reading direction, going
// on to a new line when the next one does not fit, 6 px apart; the widget is as tall as its
// lines. It takes the chips.
#pragma once

#include <QWidget>

#include <vector>

namespace kelu {

class ChipFlow : public QWidget {
    Q_OBJECT
public:
    explicit ChipFlow(std::vector<QWidget *> chips, QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return _place(width, false); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int _place(int width, bool move) const;

    std::vector<QWidget *> _chips;
};

}  // namespace kelu
