// The purchasing screens as the back office shows them, for the tests: the back-office desk over
// the demo company with its sales documents, opening stock and a month of purchases, with the
// purchasing folder's pages.
#pragma once

#include "../back_office_desk.h"

#include "support/tenant_routes_purchasing.h"
#include "support/tenant_routes_sales.h"
#include "support/tenant_routes_stock.h"

namespace kelu {

namespace features::purchasing {
void registerPages(PageRegistry &registry);
}

inline AppSession purchasingSession(const std::vector<std::string> &rights) { return deskSession(rights); }

class PurchasingDeskTest : public BackOfficeDeskTest {
protected:
    void seed(ErpStore &demo) override {
        seedSalesDocuments(demo, localToday());
        seedStockOpening(demo, localToday());
        seedPurchaseDocuments(demo, localToday());
    }
    void installRoutes() override {
        installSalesRoutes(api, store);
        installStockRoutes(api, store);
        installPurchasingRoutes(api, store);
    }
    void registerPages(PageRegistry &pages) override { features::purchasing::registerPages(pages); }
};

}  // namespace kelu
