// The five tabs of the restaurant settings screen in their order (general, areas, stations, QR,
// devices), and the section each shows.
#pragma once

#include "features/rst_settings/rst_settings_host.h"
#include "rst_kit/rst_icons.h"

#include <vector>

class QWidget;

namespace kelu {

class RstSettingsSection;

struct RstSettingsTab {
    const char *textKey;
    RstIcon icon;
};

const std::vector<RstSettingsTab> &rstSettingsTabs();
RstSettingsSection *rstMakeSettingsSection(int tab, RstSettingsHost host, QWidget *parent);

}  // namespace kelu
