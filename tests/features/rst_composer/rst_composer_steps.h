// The composer's steps as a waiter takes them, for the tests of the hub till and of a LAN station.
#pragma once

#include "features/rst_composer/order_composer.h"
#include "features/rst_composer/rst_choice_chip.h"
#include "features/rst_composer/rst_menu_grid.h"
#include "features/rst_composer/rst_menu_model.h"

#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

namespace kelu {

// A click in the middle of an enabled button; a failure names a missing or disabled one.
inline bool pressEnabled(QWidget *button) {
    EXPECT_NE(button, nullptr);
    if (!button) return false;
    EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    if (!button->isEnabled()) return false;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    return true;
}

// A tap on the tile of the product, once the group of the chip is shown; false without the tile.
inline bool tapMenuTile(OrderComposer *composer, std::int64_t groupId, const QString &productId) {
    if (composer->currentGroup() != groupId || !composer->searchField()->text().isEmpty()) {
        const int loads = composer->productLoads();
        if (!pressEnabled(composer->groupChip(groupId))) return false;
        EXPECT_TRUE(QTest::qWaitFor([&] { return composer->productLoads() > loads; }, 60000));
    }
    RstMenuModel *model = composer->menu()->model();
    QListView *view = composer->menu()->view();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->tile(row).product.id != productId) continue;
        const QModelIndex index = model->index(row);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        return true;
    }
    ADD_FAILURE() << "no tile of product " << productId.toStdString();
    return false;
}

}  // namespace kelu
