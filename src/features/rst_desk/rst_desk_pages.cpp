/*
 * Turns a screen's name into a new page that takes over the given deps. The page has no parent
 * yet, so the caller must place or delete it, and a null result has to be handled.
 */
#include "features/rst_desk/rst_desk_pages.h"

#include "features/rst_desk/deliveries_page.h"
#include "features/rst_desk/qr_inbox_page.h"
#include "features/rst_desk/reservations_page.h"
#include "features/rst_desk/restaurant_reports_page.h"
#include "features/rst_desk/rst_live_page.h"

#include "presentation/navigation/page_registry.h"

namespace kelu::features::rst_desk {

QWidget *deskPage(const QString &name, RstDeskDeps deps) {
    // Without a gateway no page is built, whatever the name, so callers see the same null as for
    // an unknown name.
    if (!deps.gateway) return nullptr;
    if (name == QLatin1String("reservations")) return new ReservationsPage(std::move(deps));
    if (name == QLatin1String("deliveries")) return new DeliveriesPage(std::move(deps));
    if (name == QLatin1String("incoming")) return new QrInboxPage(std::move(deps));
    if (name == QLatin1String("reports")) return new RestaurantReportsPage(std::move(deps));
    if (name == QLatin1String("live")) return new RstLivePage(std::move(deps));
    return nullptr;
}

void registerPages(PageRegistry &registry) { (void)registry; }

}  // namespace kelu::features::rst_desk
