/*
 * Shows the product groups as a column or a strip of buttons, with "All" in front, and reports
 * clicks through the selected signal. The constructor builds an empty scrolling row that ends in a
 * stretch, and setGroups replaces the buttons in it. The selection belongs to the caller, who
 * passes it to setGroups to set the highlight.
 */
#include "features/till/category_filter.h"

#include "core/l10n/sale_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/accent_on_tint.h"
#include "core/theme/app_tokens.h"
#include "data/repositories/domain_rows.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>

namespace kelu {

CategoryFilter::CategoryFilter(Form form, QWidget *parent) : QWidget(parent), _form(form) {
    setObjectName(form == Form::list ? QStringLiteral("categoryList") : QStringLiteral("categoryChips"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);  // a tap on a group leaves the focus in the till's field
    auto *content = new QWidget;
    if (form == Form::list) {
        _rows = new QVBoxLayout(content);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        _rows = new QHBoxLayout(content);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    _rows->setContentsMargins(AppSpace::xxs, AppSpace::xxs, AppSpace::xxs, AppSpace::xxs);
    _rows->setSpacing(form == Form::list ? 2 : 8);
    // This stretch stays the last item and packs the buttons at the start; setGroups relies on it
    // when inserting.
    _rows->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    if (form == Form::chips) setFixedHeight(52);
}

QAbstractButton *CategoryFilter::_button(const QString &text, bool isAll) {
    auto *button = new QPushButton(text);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    if (_form == Form::list) {
        button->setIcon(style()->standardIcon(isAll ? QStyle::SP_DialogYesButton : QStyle::SP_DirIcon));
    }
    return button;
}

void CategoryFilter::setGroups(const std::vector<ProductGroup> &groups, std::optional<std::int64_t> selected,
                               const QString &languageCode) {
    // Deleting a button also takes it out of the layout, so only the stretch remains. _buttons and
    // _values are cleared together because they share their indexes.
    for (QAbstractButton *button : _buttons) delete button;
    _buttons.clear();
    _values.clear();
    auto add = [&](const QString &text, std::optional<std::int64_t> value) {
        QAbstractButton *button = _button(text, !value);
        // Two empty optionals compare equal, so "All" is checked when nothing is selected.
        button->setChecked(value == selected);
        // Inserts just before the stretch: with two buttons present the count is 3 and the new one
        // goes to index 2.
        _rows->insertWidget(_rows->count() - 1, button);
        _buttons.push_back(button);
        _values.push_back(value);
        // this-> is needed because the parameter named selected hides the signal.
        connect(button, &QAbstractButton::clicked, this, [this, value] { emit this->selected(value); });
    };
    add(SaleTexts::allItems(), std::nullopt);
    for (const ProductGroup &group : groups) add(displayNameOf(group, languageCode), group.id);
    // A selection that is no longer among the groups highlights nothing but "All" stays first.
}

// Gives 0 for "All" and i + 1 for the group at position i, or -1 when no button is checked, as
// after setGroups with an id that isn't among the groups.
int CategoryFilter::selectedIndex() const {
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        if (_buttons[i]->isChecked()) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace kelu
