// RstSeatChips: the seat choice of a line: "No seat", then "Seat 1" to "Seat N", wrapped over
// lines; the chip of the chosen seat (the first chip for none) is shown selected. A tap on a chip,
// also on the selected one, reports its seat (none for the first chip) and selects it.
#pragma once

#include "core/l10n/rst_strings.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace kelu {

class RstChoiceChip;

class RstSeatChips : public QWidget {
    Q_OBJECT
public:
    RstSeatChips(const RstStrings &strings, int seats, std::optional<int> selected,
                 std::function<void(std::optional<int>)> onChange, QWidget *parent = nullptr);

    std::optional<int> selected() const { return _selected; }
    // The chip of a seat (none: the "no seat" chip), or null.
    RstChoiceChip *chip(std::optional<int> seat) const;
    int chipCount() const { return int(_chips.size()); }

private:
    void _select(std::optional<int> seat);
    void _show();

    std::optional<int> _selected;
    std::vector<RstChoiceChip *> _chips;
    std::function<void(std::optional<int>)> _onChange;
};

}  // namespace kelu
