/*
 * Supplies the pieces the settings tabs are built from: cards, a column grid, badges, notes, chips
 * and a dialog's button row. The grid is the part with logic: it has no QLayout, and one routine
 * either measures its rows or also places the children in them. The other pieces are configured
 * when they are made, some with colours from the palette and some with a "role" property in their
 * place.
 */
#include "features/rst_settings/rst_settings_parts.h"
#include "core/theme/app_tokens.h"
#include "rst_kit/rst_label_ink.h"
#include "core/theme/app_style.h"

#include "base/json/json_utils.h"

#include "core/theme/app_colors.h"
#include "core/theme/rst_colors.h"

#include "presentation/kit/chip_flow.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelu {

RstSettingsCard::RstSettingsCard(const QString &title, const QString &subtitle, QWidget *parent) : QFrame(parent) {
    setObjectName(QStringLiteral("rstSettingsCard"));
    const AppPalette &palette = AppColors::paletteOf(parent);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::l, AppSpace::l, AppSpace::l, AppSpace::l);
    layout->setSpacing(0);
    if (!title.isEmpty()) {
        auto *label = new QLabel(title, this);
        label->setObjectName(QStringLiteral("rstSettingsCardTitle"));
        label->setWordWrap(true);
        setRstType(label, TextSize::subtitle, TextWeight::bold, palette.text);
        layout->addWidget(label);
    }
    if (!subtitle.isEmpty()) {
        auto *label = new QLabel(subtitle, this);
        label->setWordWrap(true);
        markRstSettingsNote(label);
        layout->addWidget(label);
    }
    // The gap belongs to the heading, so a card with neither title nor subtitle starts with its
    // body right at the margin.
    if (!title.isEmpty() || !subtitle.isEmpty()) layout->addSpacing(AppSpace::m);
    _body = new QVBoxLayout;
    _body->setSpacing(AppSpace::sm);
    layout->addLayout(_body);
}

void RstSettingsCard::add(QWidget *child) { _body->addWidget(child); }

// The lower limits of 1 keep the column count and the division by the width valid. The
// height-for-width flag lets a parent layout ask heightForWidth() for the height that the wrapped
// rows need.
RstFieldGrid::RstFieldGrid(int minColumnWidth, int maxColumns, int gap, QWidget *parent)
    : QWidget(parent), _min(std::max(1, minColumnWidth)), _max(std::max(1, maxColumns)), _gap(gap) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// With a least width of 220 and at most 2 columns, a width of 700 gives 700 / 220 = 3, cut to 2,
// and a width of 200 gives 0, raised to 1.
int RstFieldGrid::columnsFor(int width, int minColumnWidth, int maxColumns) {
    return std::clamp(width / std::max(1, minColumnWidth), 1, std::max(1, maxColumns));
}

void RstFieldGrid::add(QWidget *child) {
    child->setParent(this);
    // setParent() hides a widget, and a hidden child gets no cell, so it is shown again here. A
    // child that should start hidden must be hidden after it is added.
    child->show();
    _children.push_back(child);
    updateGeometry();
    _place(width(), true);
}

// The list is emptied at once while the widgets live until the event loop deletes them, so no
// later placing touches a dying child.
void RstFieldGrid::clear() {
    for (QWidget *child : _children) child->deleteLater();
    _children.clear();
    updateGeometry();
}

int RstFieldGrid::_place(int width, bool apply) const {
    // Hidden children take no cell.
    std::vector<QWidget *> shown;
    // isHidden() reads the child's own flag; isVisible() would be false for every child while the
    // grid itself is not on screen.
    for (QWidget *child : _children)
        if (!child->isHidden()) shown.push_back(child);
    const int columns = columnsFor(width, _min, _max);
    // The gaps are taken off after the columns are counted, so a cell can be narrower than the
    // least width: 660 with 220 and a gap of 12 gives 3 columns of (660 - 24) / 3 = 212.
    const int cell = std::max(1, (width - _gap * (columns - 1)) / columns);
    int y = 0;
    for (std::size_t start = 0; start < shown.size(); start += std::size_t(columns)) {
        const std::size_t end = std::min(shown.size(), start + std::size_t(columns));
        int rowHeight = 0;
        // The whole row is measured before any child is placed, because all its cells get the
        // height of the tallest one.
        for (std::size_t i = start; i < end; ++i) {
            QWidget *child = shown[i];
            const int h = child->hasHeightForWidth() ? child->heightForWidth(cell) : child->sizeHint().height();
            rowHeight = std::max(rowHeight, h);
        }
        for (std::size_t i = start; apply && i < end; ++i) {
            const int x = int(i - start) * (cell + _gap);
            // With a width of 700, a gap of 10 and 3 columns, a cell is 226 wide and x runs 0,
            // 236, 472; from right to left the same cells start at 474, 238 and 2.
            const int left = layoutDirection() == Qt::RightToLeft ? width - x - cell : x;
            shown[i]->setGeometry(left, y, cell, rowHeight);
        }
        y += rowHeight + _gap;
    }
    // Each row adds a gap below itself, so the last one is taken off: rows of 40 and 60 with a gap
    // of 10 give 110.
    return shown.empty() ? 0 : y - _gap;
}

void RstFieldGrid::relayout() {
    const int height = _place(width(), true);
    // The minimum is written only when it changes, since this runs from resizeEvent() and the
    // write can itself bring another resize.
    if (minimumHeight() != height) setMinimumHeight(height);
    updateGeometry();
}

int RstFieldGrid::heightForWidth(int width) const { return _place(width, false); }

QSize RstFieldGrid::sizeHint() const {
    // Before the grid has a useful width, the hint is measured at the least column width, which
    // means a single column.
    const int w = std::max(width(), _min);
    return {w, _place(w, false)};
}

// The width is capped at 200, so a large least column width does not stop the grid from shrinking
// to one narrow column.
QSize RstFieldGrid::minimumSizeHint() const { return {std::min(_min, 200), 0}; }

void RstFieldGrid::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // A layout that does not ask the height for the width (a dialog's) still leaves room for
    // every row.
    relayout();
}

bool RstFieldGrid::event(QEvent *event) {
    // Without a QLayout the grid learns from LayoutRequest that a child's size or visibility has
    // changed, and places the rows again. The event still goes on to QWidget.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::LayoutDirectionChange) {
        relayout();
    }
    return QWidget::event(event);
}

RstBadge::RstBadge(const QString &text, const QColor &colour, QWidget *parent, bool faint)
    : QLabel(text, parent), _colour(colour) {
    setObjectName(QStringLiteral("rstBadge"));
    setProperty("role", QStringLiteral("rstBadge"));
    // Its shape and colours are the sheet's, keyed on the fill of its colour.
    setProperty("hue", AppStyle::fillName(colour).value_or(QString()));
    setProperty("faint", faint);
    // The badge may shrink but not grow past its text, so a wide row does not stretch it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void markRstSettingsNote(QLabel *label) { label->setProperty("role", QStringLiteral("rstSettingsNote")); }

RstEmpty::RstEmpty(const QString &text, QWidget *parent) : QLabel(text, parent) {
    setObjectName(QStringLiteral("rstEmpty"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setContentsMargins(AppSpace::xxxl, AppSpace::xxxl, AppSpace::xxxl, AppSpace::xxxl);
    AppStyle::setSize(this, TextSize::subtitle);
    setRstInk(this, AppColors::paletteOf(parent).textSecondary);
}

QLabel *rstSettingsHeading(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    setRstType(label, TextSize::body, TextWeight::bold, AppColors::paletteOf(parent).text);
    return label;
}

QLabel *rstSettingsHint(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    AppStyle::setSize(label, TextSize::caption);
    setRstInk(label, AppColors::paletteOf(parent).textSecondary);
    return label;
}

QWidget *rstSettingsField(const QString &label, QWidget *control, const QString &hint) {
    auto *field = new QWidget;
    auto *layout = new QVBoxLayout(field);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpace::xxs);
    auto *title = new QLabel(label, field);
    title->setWordWrap(true);
    markRstSettingsNote(title);
    layout->addWidget(title);
    layout->addWidget(control);
    if (!hint.isEmpty()) layout->addWidget(rstSettingsHint(hint, field));
    // The stretch keeps title and control at the top when the grid makes this field as tall as the
    // tallest one in its row.
    layout->addStretch();
    return field;
}

QPushButton *rstSettingsChip(const QString &text, bool checked, QWidget *parent) {
    auto *chip = new QPushButton(text, parent);
    chip->setObjectName(QStringLiteral("rstSettingsChip"));
    chip->setProperty("role", QStringLiteral("rstSettingsChip"));
    chip->setCheckable(true);
    chip->setChecked(checked);
    chip->setCursor(Qt::PointingHandCursor);
    return chip;
}

QWidget *rstSettingsChipRow(const std::vector<QPushButton *> &chips) {
    // A vector of QPushButton pointers does not convert to one of QWidget pointers, so the
    // pointers are copied over.
    std::vector<QWidget *> widgets(chips.begin(), chips.end());
    return new ChipFlow(std::move(widgets));
}

// Cancel is already tied to reject(), while Save is returned unconnected, so the caller decides
// when the dialog may be accepted. A name of "area" gives the object names "areaCancel" and
// "areaSave".
QPushButton *addRstDialogFoot(QDialog *dialog, QBoxLayout *layout, const QString &cancel, const QString &save,
                              const QString &name) {
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancelButton = new QPushButton(cancel);
    cancelButton->setObjectName(name + QStringLiteral("Cancel"));
    QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons->addWidget(cancelButton);
    auto *saveButton = new QPushButton(save);
    saveButton->setObjectName(name + QStringLiteral("Save"));
    buttons->addWidget(saveButton);
    layout->addLayout(buttons);
    return saveButton;
}

}  // namespace kelu
