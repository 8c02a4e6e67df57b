/*
 * Keeps a list of values and a row of chips in step: the chips are selected from the list once at
 * construction, and from then on each click goes through _flip, which changes the list, then the
 * chip, then emits changed.
 */
#include "features/accounting/default_for_chips.h"

#include "features/accounting/cash_account_labels.h"
#include "presentation/kit/chip_flow.h"
#include "presentation/kit/doc_filter_bar.h"

#include <QVBoxLayout>

#include <algorithm>

namespace kelu::features::accounting {

DefaultForChips::DefaultForChips(std::vector<std::string> values, QWidget *parent) : QWidget(parent), _values(std::move(values)) {
    setObjectName(QStringLiteral("defaultForChips"));
    std::vector<QWidget *> chips;
    for (const std::string &value : defaultForValues()) {
        auto *chip = new FilterChip(defaultForLabel(value));
        chip->setObjectName(QStringLiteral("defaultFor_") + QString::fromStdString(value));
        chip->setSelected(std::find(_values.begin(), _values.end(), value) != _values.end());
        // The closure owns its copy of the value, so the reference _flip receives stays valid
        // while it erases from _values.
        connect(chip, &FilterChip::clicked, this, [this, value] { _flip(value); });
        _chips[value] = chip;
        chips.push_back(chip);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ChipFlow(std::move(chips)));
}

FilterChip *DefaultForChips::chip(const std::string &value) const {
    const auto found = _chips.find(value);
    // Null for a value that has no chip.
    return found == _chips.end() ? nullptr : found->second;
}

void DefaultForChips::_flip(const std::string &value) {
    const auto at = std::find(_values.begin(), _values.end(), value);
    const bool adding = at == _values.end();
    // Order follows the clicks: with a and b listed, flipping a twice leaves b, a.
    if (adding) _values.push_back(value);
    else _values.erase(at);
    _chips.at(value)->setSelected(adding);
    emit changed();
}

}  // namespace kelu::features::accounting
