/*
 * Creates the folder's screens behind plain functions that return QWidget, so a caller needs none
 * of the page classes.
 */
#include "features/rst_settings/rst_settings_pages.h"

#include "base/json/json_utils.h"

#include "features/rst_settings/rst_floor_editor.h"
#include "features/rst_settings/rst_settings_page.h"

namespace kelu::features::rst_settings {

// The screen is made without a parent, so it belongs to the caller until a parent takes it.
QWidget *settingsScreen(RstSettingsDeps deps) { return new RstSettingsPage(std::move(deps)); }

QWidget *floorEditor(RstSettingsDeps deps, nlohmann::ordered_json area, nlohmann::ordered_json tables) {
    return new RstFloorEditorPage(std::move(deps), std::move(area), std::move(tables));
}

QWidget *floorEditorOfArea(RstSettingsDeps deps, std::int64_t areaId) {
    return RstFloorEditorPage::forArea(std::move(deps), areaId);
}

// Leaves the registry unchanged.
void registerPages(PageRegistry &) {}

}  // namespace kelu::features::rst_settings
