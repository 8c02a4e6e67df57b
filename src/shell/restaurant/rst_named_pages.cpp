#include "shell/restaurant/rst_named_pages.h"

#include "shell/restaurant/restaurant_services.h"

namespace kelu {

std::function<QWidget *(const QString &name)> rstNamedPages(RestaurantServices &services) {
    RestaurantServices *rst = &services;
    return [rst](const QString &name) -> QWidget * {
        (void)rst;
        (void)name;
        return nullptr;
    };
}

}  // namespace kelu
