/*
 * Offers the seats as chips of which one is chosen at a time. A click goes to _select, which
 * stores the seat, repaints the choice through _show and then tells the callback; the constructor
 * only shows the first choice.
 */
#include "features/rst_composer/rst_seat_chips.h"

#include "presentation/kit/chip_flow.h"
#include "features/rst_composer/rst_choice_chip.h"

#include <QVBoxLayout>

namespace kelu {

RstSeatChips::RstSeatChips(const RstStrings &strings, int seats, std::optional<int> selected,
                           std::function<void(std::optional<int>)> onChange, QWidget *parent)
    : QWidget(parent), _selected(selected), _onChange(std::move(onChange)) {
    setObjectName(QStringLiteral("rstSeatChips"));
    std::vector<QWidget *> widgets;
    // Chip 0 stands for no seat, so a chip's index is its seat number: 3 seats make four chips,
    // and zero or fewer leave just the first.
    for (int seat = 0; seat <= std::max(seats, 0); ++seat) {
        const QString label = seat == 0 ? strings[QStringLiteral("no_seat")]
                                        : strings[QStringLiteral("seat")] + QLatin1Char(' ') + QString::number(seat);
        auto *chip = new RstChoiceChip(label);
        chip->setObjectName(QStringLiteral("rstSeat_%1").arg(seat));
        const std::optional<int> value = seat == 0 ? std::nullopt : std::optional<int>(seat);
        connect(chip, &QPushButton::clicked, this, [this, value] { _select(value); });
        _chips.push_back(chip);
        widgets.push_back(chip);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ChipFlow(widgets));
    _show();
}

RstChoiceChip *RstSeatChips::chip(std::optional<int> seat) const {
    const int at = seat.value_or(0);
    // Null for a seat outside the row.
    return at >= 0 && at < int(_chips.size()) ? _chips[std::size_t(at)] : nullptr;
}

void RstSeatChips::_select(std::optional<int> seat) {
    _selected = seat;
    _show();
    if (_onChange) _onChange(seat);
}

void RstSeatChips::_show() {
    // A selected seat beyond the last chip leaves them all unselected.
    for (std::size_t i = 0; i < _chips.size(); ++i) _chips[i]->setSelected(int(i) == _selected.value_or(0));
}

}  // namespace kelu
