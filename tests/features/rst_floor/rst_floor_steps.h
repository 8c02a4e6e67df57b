// The floor's steps as a waiter takes them, for the tests of the hub till and of a LAN station.
#pragma once

#include "features/rst_floor/rst_floor_map.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kelu {

// A tap on the card of the table with this number; false when the map shows no such table.
inline bool tapTableCard(RstFloorMap *map, const QString &number) {
    const auto &tables = map->tables();
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (tables[i].number != number) continue;
        QTest::mouseClick(map, Qt::LeftButton, {}, map->cardRect(i).center().toPoint());
        return true;
    }
    ADD_FAILURE() << "no table " << number.toStdString();
    return false;
}

}  // namespace kelu
