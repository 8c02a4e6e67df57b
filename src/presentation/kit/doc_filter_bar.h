// The parts the back office's document filter bars share: the debounced search, the preset
// chips compared by calendar day, the range chip with its picker, and the status choices. A bar
// edits no value of its own: every action builds a new filter value from the one the list last
// handed in (setValue) and passes it to the list, which hands it back.
#pragma once

#include "domain/filters/date_preset.h"
#include "presentation/kit/debounced_search.h"

#include <QPushButton>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QHBoxLayout;

namespace kelu {

// A choice chip of a filter bar: selected, its label bold in the accent on the accent's soft
// tint; otherwise medium weight on the surface colour.
class FilterChip : public QPushButton {
    Q_OBJECT
public:
    explicit FilterChip(const QString &label, QWidget *parent = nullptr);
    void setSelected(bool selected);
    bool selected() const { return _selected; }

private:
    bool _selected = false;
};

// The label of a document status of the bars' choices ("draft", "posted", "cancelled"; none:
// "all").
QString filterStatusLabel(const std::optional<std::string> &status);
// The status choices in their order: none (all), "draft", "posted", "cancelled".
const std::vector<std::optional<std::string>> &filterStatuses();
// A drop-down of the status choices ("الحالة"): each item named "الحالة: الكل" where the
// drop-down stands without a caption, or the status alone ("الكل") under one.
enum class StatusItems { named, plain };
QComboBox *statusChoice(QWidget *parent, StatusItems items = StatusItems::named);
void showStatus(QComboBox *box, const std::optional<std::string> &status);

// The preset chips and the range chip of a bar.
class PresetRow : public QWidget {
    Q_OBJECT
public:
    // allLabel: the "all" preset shows (the accounting bar) with "all periods" on the range chip.
    PresetRow(std::vector<DatePreset> presets, std::function<CalendarDay()> today,
              std::function<void(DayRange)> onRange, QWidget *parent = nullptr);
    // Draws the chips for the range the bar holds.
    void showRange(const DayRange &range);
    FilterChip *chip(DatePreset preset) const;
    QPushButton *rangeChip() const { return _range; }
    // What the picker hands back: the range passed on (as the dialog does).
    void chooseRange(CalendarDay first, CalendarDay last);

private:
    void _openPicker();

    std::vector<DatePreset> _presets;
    std::function<CalendarDay()> _today;
    std::function<void(DayRange)> _onRange;
    std::map<DatePreset, FilterChip *> _chips;
    QPushButton *_range;
    DayRange _shown;
};

}  // namespace kelu
