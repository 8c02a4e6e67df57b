#include "features/rst_desk/rst_desk_pages.h"

#include "features/rst_desk/deliveries_screen.h"
#include "features/rst_desk/qr_inbox_screen.h"
#include "features/rst_desk/reservations_screen.h"
#include "features/rst_desk/restaurant_reports_screen.h"
#include "features/rst_desk/rst_live_screen.h"

#include "presentation/navigation/page_registry.h"

namespace kelu::features::rst_desk {

QWidget *deskPage(const QString &name, RstDeskDeps deps) {
    if (!deps.gateway) return nullptr;
    if (name == QLatin1String("reservations")) return new ReservationsScreen(std::move(deps));
    if (name == QLatin1String("deliveries")) return new DeliveriesScreen(std::move(deps));
    if (name == QLatin1String("incoming")) return new QrInboxScreen(std::move(deps));
    if (name == QLatin1String("reports")) return new RestaurantReportsScreen(std::move(deps));
    if (name == QLatin1String("live")) return new RstLiveScreen(std::move(deps));
    return nullptr;
}

void registerPages(PageRegistry &registry) { (void)registry; }

}  // namespace kelu::features::rst_desk
