/*
 * Ties a tab's place to its title, icon and section. The position in the list is the number the
 * factory takes, so a tab that is added or moved must change in both.
 */
#include "features/rst_settings/rst_settings_tabs.h"

#include "base/json/json_utils.h"

#include "features/rst_settings/rst_areas_section.h"
#include "features/rst_settings/rst_devices_section.h"
#include "features/rst_settings/rst_general_section.h"
#include "features/rst_settings/rst_qr_section.h"
#include "features/rst_settings/rst_stations_section.h"

namespace kelu {

const std::vector<RstSettingsTab> &rstSettingsTabs() {
    // Counted from 0: "tab_qr" stands at 3 and matches case 3 below.
    static const std::vector<RstSettingsTab> tabs{{"tab_general", RstIcon::percent},
                                                  {"tab_areas", RstIcon::people},
                                                  {"tab_stations", RstIcon::restaurantMenu},
                                                  {"tab_qr", RstIcon::qrCode},
                                                  {"tab_devices", RstIcon::devices}};
    return tabs;
}

RstSettingsSection *rstMakeSettingsSection(int tab, RstSettingsHost host, QWidget *parent) {
    switch (tab) {
    case 1: return new RstAreasSection(std::move(host), parent);
    case 2: return new RstStationsSection(std::move(host), parent);
    case 3: return new RstQrSection(std::move(host), parent);
    case 4: return new RstDevicesSection(std::move(host), parent);
    // Tab 0 and any number out of range get the general section, so the caller receives a section
    // in every case.
    default: break;
    }
    return new RstGeneralSection(std::move(host), parent);
}

}  // namespace kelu
