// The group filter of the till in its two forms: CategoryList (the wide layout's column: "All"
// with a star, then one row per group, the selected row tinted in the brand colour) and
// CategoryChips (the narrow layout's strip of chips, the selected one filled). Both emit
// selected with none for "All" or the group's id, also when the row is already selected.
#pragma once

#include "data/db/tables/product_groups.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QAbstractButton;
class QBoxLayout;
class QButtonGroup;

namespace kelu {

class CategoryFilter : public QWidget {
    Q_OBJECT
public:
    enum class Form { list, chips };

    explicit CategoryFilter(Form form, QWidget *parent = nullptr);

    void setGroups(const std::vector<ProductGroup> &groups, std::optional<std::int64_t> selected,
                   const QString &languageCode);
    Form form() const { return _form; }
    // The buttons in order ("All" first) and the one shown as selected.
    std::vector<QAbstractButton *> buttons() const { return _buttons; }
    int selectedIndex() const;

signals:
    void selected(std::optional<std::int64_t> groupId);

private:
    QAbstractButton *_button(const QString &text, bool isAll);

    Form _form;
    QBoxLayout *_rows;
    std::vector<QAbstractButton *> _buttons;
    std::vector<std::optional<std::int64_t>> _values;
};

}  // namespace kelu
