// RstOptionPicker: the bottom sheet in which the options of one product are chosen before it
// becomes a line of the order: per option group its name (red while the group's rule is not met),
// a "Required" badge when it needs a value, "up to N" for a multiple group, and its values as
// chips; then the note, the seat chips (with seats), the takeaway switch (dine-in orders only),
// the quantity and Add, which is enabled only while every group's rule holds. The header shows
// the line's running price. Closed any other way than by Add it answers nothing.
#pragma once

#include "restaurant/data/rst_config_storage.h"
#include "restaurant/domain/rst_option_selection.h"

#include "core/l10n/rst_strings.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QToolButton;

namespace kelu {

class RstChoiceChip;
class RstBigButton;
class RstNoteField;
class RstSeatChips;

struct RstPickResult {
    std::vector<std::int64_t> valueIds;
    std::vector<std::string> valueLabels;
    double optionsTotal = 0;
    double qty = 1;
    std::optional<std::string> note;
    std::optional<std::int64_t> seatNo;
    bool takeaway = false;
};

struct RstPickerInput {
    QString lang;
    QString symbol;
    QString title;
    double price = 0;
    std::optional<double> takeawayPrice; // dine-in orders only
    std::vector<OptionGroupWithValues> groups;
    int seats = 0;
};

// A group's name, or a value's label, in the UI language: the English or Hebrew text when that
// language is on and the text is not empty, else the base text.
QString rstOptionText(const QString &lang, const QString &base, const std::optional<QString> &en,
                      const std::optional<QString> &he);

class RstOptionPicker : public QDialog {
    Q_OBJECT
public:
    RstOptionPicker(QWidget *parent, const RstStrings &strings, RstPickerInput input);

    const std::optional<RstPickResult> &result() const { return _result; }
    const std::set<std::int64_t> &chosen() const { return _chosen; }
    double qty() const { return _qty; }
    // The running price of the line as the header shows it.
    double runningPrice() const;

    RstChoiceChip *valueChip(std::int64_t valueId) const;
    QLabel *groupLabel(std::int64_t groupId) const;
    QLabel *priceLabel() const { return _price; }
    QLabel *qtyLabel() const { return _qtyLabel; }
    QToolButton *minusButton() const { return _minus; }
    QToolButton *plusButton() const { return _plus; }
    RstBigButton *addButton() const { return _addButton; }
    RstNoteField *noteField() const { return _note; }
    RstSeatChips *seatChips() const { return _seats; } // null without seats
    QCheckBox *takeawaySwitch() const { return _takeaway; } // null without a takeaway price

    void toggle(std::int64_t groupId, std::int64_t valueId);

private:
    void _refresh();
    void _add();

    const RstStrings &_strings;
    RstPickerInput _in;
    std::vector<OptionGroupDef> _defs;
    std::set<std::int64_t> _chosen;
    double _qty = 1;
    std::optional<int> _seat;
    std::optional<RstPickResult> _result;

    std::map<std::int64_t, RstChoiceChip *> _chips;
    std::map<std::int64_t, QLabel *> _groupLabels;
    QLabel *_price = nullptr;
    QLabel *_qtyLabel = nullptr;
    QToolButton *_minus = nullptr;
    QToolButton *_plus = nullptr;
    RstBigButton *_addButton = nullptr;
    RstNoteField *_note = nullptr;
    RstSeatChips *_seats = nullptr;
    QCheckBox *_takeaway = nullptr;
};

QCoro::Task<std::optional<RstPickResult>> askOptions(QWidget *parent, const RstStrings &strings, RstPickerInput input);

}  // namespace kelu
