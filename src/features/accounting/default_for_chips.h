// DefaultForChips: the chips of the payment uses a cash account is the default for, one per use
// in their order, each selected while its value is in the account's list. Selecting one adds
// its value at the end of the list, deselecting it takes the value out; values the chips do not
// know stay in the list as they were.
#pragma once

#include <QWidget>

#include <map>
#include <string>
#include <vector>

namespace kelu {
class FilterChip;
}

namespace kelu::features::accounting {

class DefaultForChips : public QWidget {
    Q_OBJECT
public:
    explicit DefaultForChips(std::vector<std::string> values, QWidget *parent = nullptr);

    const std::vector<std::string> &values() const { return _values; }
    FilterChip *chip(const std::string &value) const;

signals:
    void changed();

private:
    void _flip(const std::string &value);

    std::vector<std::string> _values;
    std::map<std::string, FilterChip *> _chips;
};

}  // namespace kelu::features::accounting
