// The restaurant's screens that folders other than the floor build, by the name the floor opens
// them under (RstFloorDeps::page).
#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace kelu {

class RestaurantServices;

std::function<QWidget *(const QString &name)> rstNamedPages(RestaurantServices &services);

}  // namespace kelu
