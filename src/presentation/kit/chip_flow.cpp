/*
 * Runs one placement routine both to measure and to move the chips, so the reported height and the
 * actual layout cannot disagree.
 */
#include "presentation/kit/chip_flow.h"

#include <algorithm>

namespace kelu {

namespace {

constexpr int kChipGap = 6;

}  // namespace

ChipFlow::ChipFlow(std::vector<QWidget *> chips, QWidget *parent) : QWidget(parent), _chips(std::move(chips)) {
    for (QWidget *chip : _chips) chip->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize ChipFlow::sizeHint() const { return {300, _place(300, false)}; }

QSize ChipFlow::minimumSizeHint() const { return {80, _place(std::max(width(), 80), false)}; }

void ChipFlow::resizeEvent(QResizeEvent *) { _place(width(), true); }

// Returns the height needed at `width`, moving chips only when `move` is set. Three chips of 40 by
// 20 in a width of 100 put two on the first line and the third at y 26, giving 46.
int ChipFlow::_place(int width, bool move) const {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int x = 0;
    int y = 0;
    int line = 0;
    for (QWidget *chip : _chips) {
        const QSize size = chip->sizeHint();
        // The `x > 0` test keeps a chip wider than the line from leaving an empty line above it.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += line + kChipGap;
            line = 0;
        }
        if (move) chip->setGeometry(rtl ? width - x - size.width() : x, y, size.width(), size.height());
        x += size.width() + kChipGap;
        line = std::max(line, size.height());
    }
    return y + line;
}

}  // namespace kelu
