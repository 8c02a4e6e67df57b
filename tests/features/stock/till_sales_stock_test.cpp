// The demo tenant's stock follows the till: an uploaded invoice takes its lines out of the
// default warehouse, found by the till's barcode, and the same upload again changes nothing.
#include "support/demo_tenant.h"
#include "support/demo_tenant_till_sales.h"
#include "support/erp_store.h"
#include "support/tenant_fixture.h"
#include "support/tenant_routes_erp.h"
#include "support/tenant_routes_stock.h"
#include "support/tenant_routes_sync.h"
#include "support/wait_outcome.h"

#include "data/v2/v2_api.h"

#include <gtest/gtest.h>

namespace kelu {
namespace {

class TillSalesStockTest : public TenantFixture {};

TEST_F(TillSalesStockTest, AnUploadedInvoiceLeavesTheDefaultWarehouse) {
    const DemoTenant demo = installDemoTenant(api);
    auto store = std::make_shared<ErpStore>();
    seedDemoCompany(*store, localToday());
    seedStockOpening(*store, localToday());
    installErpRoutes(api, store);
    installStockRoutes(api, store);
    recordTillSales(api, demo, store);
    // A till product whose barcode the back office's first item carries.
    const Json &product = jsonField(demo.sales->bootstrap, "items")[0];
    const std::string barcode = asString(jsonField(jsonField(product, "barcodes")[0], "barcode"));
    Json &item = store->collection("items").front();
    item["barcodes"] = Json::array({Json{{"barcode", barcode}, {"is_primary", true}}});
    const std::int64_t itemId = asInt(jsonField(item, "id"));
    const std::int64_t warehouse = asInt(jsonField(store->collection("warehouses").front(), "id"));
    auto v2 = std::make_shared<V2Api>(client, api.baseUrl());
    // The item's stock in the default warehouse, as the back office reads it.
    const auto held = [&] {
        const auto read = waitOutcome(v2->get(QStringLiteral("/items/") + QString::number(itemId) + QStringLiteral("/stock")));
        EXPECT_TRUE(read.ok()) << read.failure();
        double qty = 0;
        if (read.ok()) {
            for (const Json &row : *read.value) {
                if (asInt(jsonField(row, "warehouse_id")) == warehouse) qty = asDouble(jsonField(row, "qty"));
            }
        }
        return qty;
    };
    const double before = held();
    const Json body{{"invoices", Json::array({Json{{"client_uuid", "till-1"},
                                                    {"lines", Json::array({Json{{"item_id", jsonField(product, "id")}, {"qty", "2"}}})}}})}};
    for (int twice = 0; twice < 2; ++twice) {
        const auto sent = waitOutcome(v2->post(QStringLiteral("/pos/sync"), body));
        ASSERT_TRUE(sent.ok()) << sent.failure();
    }
    EXPECT_DOUBLE_EQ(held(), before - 2);
}

}  // namespace
}  // namespace kelu
