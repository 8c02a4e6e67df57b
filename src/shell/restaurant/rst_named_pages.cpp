#include "shell/restaurant/rst_named_pages.h"

#include "shell/restaurant/restaurant_services.h"
#include "shell/restaurant/rst_settings_deps_of.h"

#include "features/rst_settings/rst_settings_pages.h"

namespace kelu {

std::function<QWidget *(const QString &name)> rstNamedPages(RestaurantServices &services) {
    RestaurantServices *rst = &services;
    return [rst](const QString &name) -> QWidget * {
        if (name == QLatin1String("rst_settings")) return features::rst_settings::settingsScreen(rstSettingsDepsOf(*rst));
        if (name == QLatin1String("map")) {
            const std::optional<std::int64_t> area = rstSelectedArea();
            return area ? features::rst_settings::floorEditorOfArea(rstSettingsDepsOf(*rst), *area) : nullptr;
        }
        return nullptr;
    };
}

}  // namespace kelu
