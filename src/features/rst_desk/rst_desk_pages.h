// The desk's screens by the names the floor opens them under: "reservations", "deliveries",
// "incoming" (the QR inbox), "reports" and "live" (the live monitor). No path of their own is
// registered: the shell builds them for the floor (rstNamedPages).
#pragma once

#include "features/rst_desk/rst_desk_deps.h"

#include <QString>

class QWidget;

namespace kelu {
class PageRegistry;
}  // namespace kelu

namespace kelu::features::rst_desk {

// The screen of the name, or null for a name that is not the desk's.
QWidget *deskPage(const QString &name, RstDeskDeps deps);

void registerPages(PageRegistry &registry);

}  // namespace kelu::features::rst_desk
