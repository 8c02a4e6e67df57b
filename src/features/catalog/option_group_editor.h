// OptionGroupEditor: the block that edits one option group of an item or one template of the
// library: the name, the selection (one value, or several up to a maximum of 1..50), the
// required switch (which sets the minimum to 1 or 0) and the values with their extra prices.
// It writes each change into the object at once and then calls `changed`; it never validates
// or saves. Disabled, it shows the same fields without reacting and offers no add or remove.
// The object must outlive the editor (the owners hold their groups by pointer).
#pragma once

#include "features/catalog/option_group_rules.h"

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelu::features::catalog {

class OptionGroupEditor : public QWidget {
    Q_OBJECT
public:
    OptionGroupEditor(OptionGroupFields fields, std::function<void()> changed, bool enabled, QWidget *parent = nullptr);

    struct ValueRow {
        QWidget *box = nullptr;
        QLineEdit *label = nullptr;
        QLineEdit *price = nullptr;
        QToolButton *remove = nullptr;  // null when the value may not be removed
    };

    QLineEdit *nameField() const { return _name; }
    QComboBox *selectionChoice() const { return _selection; }
    QLineEdit *maxField() const { return _max; }
    QWidget *maxBox() const { return _maxBox; }
    QCheckBox *requiredSwitch() const { return _required; }
    QPushButton *addValueButton() const { return _addValue; }  // null while disabled
    const std::vector<ValueRow> &valueRows() const { return _rows; }

private:
    void _showValues();
    void _showMax();

    OptionGroupFields _fields;
    std::function<void()> _changed;
    bool _enabled;
    QLineEdit *_name = nullptr;
    QComboBox *_selection = nullptr;
    QWidget *_maxBox = nullptr;
    QLineEdit *_max = nullptr;
    QCheckBox *_required = nullptr;
    QVBoxLayout *_valuesBox = nullptr;
    QPushButton *_addValue = nullptr;
    std::vector<ValueRow> _rows;
};

}  // namespace kelu::features::catalog
