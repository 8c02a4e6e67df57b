// The restaurant settings folder's screens as the shell opens them by name from the floor:
// "rst_settings" (the settings screen) and "map" (the floor-map editor of an area, with the
// area's row and tables as the hub's floor read gives them).
#pragma once

#include "features/rst_settings/rst_settings_deps.h"

class QWidget;

namespace kelu {

class PageRegistry;

namespace features::rst_settings {

QWidget *settingsScreen(RstSettingsDeps deps);
QWidget *floorEditor(RstSettingsDeps deps, nlohmann::ordered_json area, nlohmann::ordered_json tables);
// The editor of the area with this id, read from the hub's floor when it opens.
QWidget *floorEditorOfArea(RstSettingsDeps deps, std::int64_t areaId);
void registerPages(PageRegistry &registry);

}  // namespace features::rst_settings

}  // namespace kelu
