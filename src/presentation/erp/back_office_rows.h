// BackOfficeRows: the back office's route rows and menu entries, which the feature folders
// register beside their pages (PageRegistry) and from which the route matcher (erp_routes.h)
// and the menu model (erp_menu.h) read, and through them the services hub, the menu access rule
// and the back-office frame. It starts with the shell's own rows (shell_back_office_rows.h). It
// also holds the folders' texts' tables, over which the route titles and menu labels are read
// (BackOfficeTitles, which alone reads Qt's text type). Qt-free.
#pragma once

#include "presentation/erp/back_office_titles.h"
#include "presentation/erp/erp_menu_entry.h"
#include "presentation/erp/erp_route_rows.h"

#include <span>
#include <vector>

namespace kelu {

class BackOfficeRows {
public:
    BackOfficeRows();

    // Adds rows to be tried after those added before, in their order (a "new" path before the
    // ":id" path beside it). A row without a pattern under "/erp", without a screen and title
    // (or redirect target), or with a pattern already added is refused with
    // std::invalid_argument, and nothing of the call is kept.
    void addRoutes(std::span<const ErpRouteRow> rows);
    // Adds entries in menu order: by section, then by place, then in the order they came. An
    // entry without icon, label or route is refused the same way.
    void addMenuEntries(std::span<const ErpMenuEntry> entries);
    // A folder's texts' table, read for the titles and labels before the shared one.
    void addTexts(const TextTable &table) { _titles.add(table); }

    // The rows in match order.
    const std::vector<ErpRouteRow> &routes() const { return _routes; }
    // The entries in menu order.
    const std::vector<ErpMenuEntry> &menuEntries() const { return _menu; }
    // The texts of the rows' titles and the entries' labels and groups.
    const BackOfficeTitles &titles() const { return _titles; }

private:
    std::vector<ErpRouteRow> _routes;
    std::vector<ErpMenuEntry> _menu;
    BackOfficeTitles _titles;
};

}  // namespace kelu
