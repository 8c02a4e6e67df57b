/*
 * Builds a fixed-height bar holding one title and returns it without a parent, so the caller must
 * put it in a layout or own it.
 */
#include "features/settings/page_title_bar.h"

#include "core/theme/app_tokens.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace kelu {

QWidget *pageTitleBar(const QString &title) {
    auto *bar = new QFrame;
    bar->setObjectName(QStringLiteral("pageTitleBar"));
    bar->setProperty("role", QStringLiteral("appBar"));
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(AppSpace::l, 0, AppSpace::l, 0);
    auto *label = new QLabel(title);
    label->setObjectName(QStringLiteral("pageTitle"));
    label->setProperty("role", QStringLiteral("appBarTitle"));
    // The stretch gives the title the whole width between the margins.
    row->addWidget(label, 1);
    return bar;
}

}  // namespace kelu
