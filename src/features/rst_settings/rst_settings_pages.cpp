#include "features/rst_settings/rst_settings_pages.h"

#include "base/json/json_utils.h"

#include "features/rst_settings/rst_floor_editor.h"
#include "features/rst_settings/rst_settings_screen.h"

namespace kelu::features::rst_settings {

QWidget *settingsScreen(RstSettingsDeps deps) { return new RstSettingsScreen(std::move(deps)); }

QWidget *floorEditor(RstSettingsDeps deps, nlohmann::ordered_json area, nlohmann::ordered_json tables) {
    return new RstFloorEditorScreen(std::move(deps), std::move(area), std::move(tables));
}

QWidget *floorEditorOfArea(RstSettingsDeps deps, std::int64_t areaId) {
    return RstFloorEditorScreen::forArea(std::move(deps), areaId);
}

void registerPages(PageRegistry &) {}

}  // namespace kelu::features::rst_settings
