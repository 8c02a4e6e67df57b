// The sales screens as the back office shows them, for the tests: the back-office desk over the
// demo company and its sales documents, with the sales folder's pages.
#pragma once

#include "../back_office_desk.h"

#include "support/tenant_routes_sales.h"

namespace kelu {

namespace features::sales {
void registerPages(PageRegistry &registry);
}

class SalesDeskTest : public BackOfficeDeskTest {
protected:
    void seed(ErpStore &demo) override { seedSalesDocuments(demo, localToday()); }
    void installRoutes() override { installSalesRoutes(api, store); }
    void registerPages(PageRegistry &pages) override { features::sales::registerPages(pages); }
};

}  // namespace kelu
