#include "shell/restaurant/rst_settings_deps_of.h"

#include "core/services/storage_service.h"
#include "data/repositories/product_repository.h"
#include "features/rst_floor/rst_floor_page.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/sync/rst_config_sync.h"
#include "shell/restaurant/restaurant_services.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QTimer>
#include <QPointer>

namespace kelu {

using Json = nlohmann::ordered_json;

RstSettingsDeps rstSettingsDepsOf(RestaurantServices &services) {
    QPointer<RestaurantServices> rst = &services;
    const AppServices &app = services.app();
    RstSettingsDeps deps;
    deps.client = app.apiClient;
    std::shared_ptr<StorageService> storage = app.storage;
    deps.baseUrl = [storage]() -> std::optional<QString> { return storage ? storage->baseUrl() : std::nullopt; };
    deps.refreshConfig = [rst]() -> QCoro::Task<void> {
        // A pull already running may have read the cloud before the change: it ends first, then
        // this one reads the change (a call during a pull would answer at once).
        for (int waited = 0; rst && rst->configSync().isBusy() && waited < 600; ++waited) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(100);
            co_await timer;
        }
        if (!rst) co_return;
        QCoro::Task<SyncJobOutcome> pulling = rst->refreshConfig();
        co_await std::move(pulling);
    };
    // A floor that could not be read is the read's failure (the map editor shows it with a retry),
    // never an empty floor whose map could be saved over the area's.
    deps.readFloor = [rst]() -> QCoro::Task<Json> {
        if (!rst) co_return Json::object();
        QCoro::Task<Json> reading = rst->gateway().floor();
        Json floor = co_await std::move(reading);
        co_return floor;
    };
    std::shared_ptr<ProductRepository> products = app.productRepository;
    deps.localGroups = [products]() -> QCoro::Task<Json> {
        Json out = Json::array();
        if (!products) co_return out;
        QCoro::Task<std::vector<ProductGroup>> reading = products->groups();
        std::vector<ProductGroup> groups = co_await std::move(reading);
        std::sort(groups.begin(), groups.end(), [](const ProductGroup &a, const ProductGroup &b) { return a.name < b.name; });
        for (const ProductGroup &group : groups) {
            const auto optionalText = [](const std::optional<QString> &text) { return text ? Json(text->toStdString()) : Json(); };
            out.push_back(Json{{"id", group.id},
                               {"name", group.name.toStdString()},
                               {"name_en", optionalText(group.nameEn)},
                               {"name_he", optionalText(group.nameHe)}});
        }
        co_return out;
    };
    return deps;
}

std::optional<std::int64_t> rstSelectedArea() {
    for (QWidget *top : QApplication::topLevelWidgets()) {
        for (RstFloorPage *floor : top->findChildren<RstFloorPage *>())
            if (floor->isVisible() || floor->selectedArea()) return floor->selectedArea();
    }
    return std::nullopt;
}

}  // namespace kelu
