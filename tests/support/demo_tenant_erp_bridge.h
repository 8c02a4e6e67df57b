// The demo tenant's till catalog over its back office: when the bridge is laid the till's
// catalog becomes the back office's (its items with their groups, prices and tax, its customers,
// groups and quick products board, the default tax group's rate as the store's tax), and every
// catalog download the till makes (full, or since a version) also carries the items the back
// office made or changed after that and every active promotion saved there, in the shapes the
// till's download reads.
//
// An item keeps the till's id when one of its barcodes is a barcode of the till's own catalog
// (it then takes that product's place); any other item goes out under its back-office id. A
// promotion's items go out under the same ids (an item the till cannot know is left out). An
// item made inactive or not for sale is sent as removed.
//
//     DemoTenant demo = installDemoTenant(api);
//     auto store = std::make_shared<ErpStore>();
//     seedDemoCompany(*store, localToday());
//     installErpRoutes(api, store);
//     bridgeErpToTill(api, demo, store);
#pragma once

#include "support/demo_tenant.h"
#include "support/erp_store.h"

#include <memory>

namespace kelu {

// The catalog reply `reply` with the back office's items and promotions; `shop` is the till's
// whole catalog (whose barcodes give the till's ids) and `laid` the items as they stood when the
// bridge was laid (by id, as JSON text).
Json tillCatalogWithErp(Json reply, const Json &shop, const ErpStore &store, const std::map<std::int64_t, std::string> &laid);

// The till's catalog `shop` made the back office's (promotions come with each download).
Json tillShopOfErp(const Json &shop, const ErpStore &store);

// Wraps the demo's catalog route; the items the store holds now count as the till's own.
void bridgeErpToTill(TenantStandIn &api, const DemoTenant &demo, std::shared_ptr<ErpStore> store);

}  // namespace kelu
