/*
 * Builds two small pieces of a settings form from plain Qt widgets and the shared padlock mark.
 * Both functions are independent of each other, keep no state and return newly allocated objects,
 * which the caller has to place in its own layout.
 */
#include "features/settings/setting_rows.h"

#include "core/theme/app_palette.h"
#include "core/theme/app_tokens.h"
#include "features/settings/lock_mark.h"
#include "presentation/kit/detail_widgets.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kelu {

QWidget *lockNotice(const QString &text) {
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("lockNotice"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel *lock = lockMark(AppColor::amber, 16);
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    layout->addWidget(lock);
    // The stretch gives the wrapping text all the width the padlock leaves.
    layout->addWidget(label, 1);
    return new SectionCard({}, nullptr, row);
}

QHBoxLayout *settingTitleRow(const QString &label, bool locked) {
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(AppSpace::xs);
    auto *title = new QLabel(label);
    title->setProperty("role", QStringLiteral("secondary"));
    titleRow->addWidget(title);
    if (locked) titleRow->addWidget(lockMark(AppColor::amber));
    // Keeps title and padlock together at the leading edge.
    titleRow->addStretch(1);
    return titleRow;
}

}  // namespace kelu
