/*
 * Builds one row of widgets from the language strings and a start value, and hands its check box
 * back through a pointer so that the caller can read or connect it.
 */
#include "features/rst_composer/rst_takeaway_switch.h"

#include "core/theme/app_tokens.h"
#include "rst_kit/rst_label_ink.h"
#include "rst_kit/rst_icons.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_style.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelu {

// The row is made without a parent, so the caller must place it in a layout or delete it; the
// check box is a child of the row and goes with it.
QWidget *rstTakeawayRow(const RstStrings &strings, bool checked, QCheckBox **box) {
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("rstTakeawayRow"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, AppSpace::xxs, 0, AppSpace::xxs);
    line->setSpacing(AppSpace::m);
    auto *icon = new QLabel;
    icon->setPixmap(rstIconPixmap(RstIcon::bag, AppColors::paletteOf(row).accent, 24));
    line->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpace::hair);
    auto *title = new QLabel(strings.orderType(QStringLiteral("TAKEAWAY")));
    setRstType(title, TextSize::lead, TextWeight::bold);
    auto *hint = new QLabel(strings[QStringLiteral("takeaway_line_hint")]);
    hint->setWordWrap(true);
    AppStyle::setSize(hint, TextSize::note);
    setRstInk(hint, AppColors::paletteOf(row).textSecondary);
    texts->addWidget(title);
    texts->addWidget(hint);
    line->addLayout(texts, 1);
    auto *check = new QCheckBox;
    check->setObjectName(QStringLiteral("rstTakeawaySwitch"));
    // The check box has no text of its own, so the title is what a screen reader gets for it.
    check->setAccessibleName(title->text());
    check->setChecked(checked);
    line->addWidget(check);
    // A caller that doesn't need the check box may pass null.
    if (box) *box = check;
    return row;
}

}  // namespace kelu
