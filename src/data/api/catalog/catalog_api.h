// CatalogApi: the catalog module of the tenant API over V2Api: items and their images, item
// groups, units, brands, variant attributes, taxes, price lists and their prices, the quick
// item board, promotions, and the restaurant's item options and option templates.
//
// Stateless: each call builds one path, query or body, makes one V2Api call and reads the
// reply. Failures are V2Api's ApiException, passed on unchanged. A reply of the wrong shape
// never fails here: a list reads empty, a record with every default, a count 0, an image
// address none. Every POST and PUT carries the new idempotency key V2Api makes for the call.
#pragma once

#include "base/json/json_utils.h"
#include "core/utils/paginated.h"
#include "data/models/catalog/brand.h"
#include "data/models/catalog/item.h"
#include "data/models/catalog/item_group.h"
#include "data/models/catalog/item_lookup_hit.h"
#include "data/models/catalog/price_list.h"
#include "data/models/catalog/price_list_item.h"
#include "data/models/catalog/promotion.h"
#include "data/models/catalog/quick_item.h"
#include "data/models/catalog/resolved_price.h"
#include "data/models/catalog/tax_catalog.h"
#include "data/models/catalog/unit.h"
#include "data/models/catalog/variant_attribute.h"
#include "data/models/restaurant/option_group.h"
#include "data/models/restaurant/option_template.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kelu {

class V2Api;

// The filters of the item list; each one left out of the query when absent or empty.
struct ItemListQuery {
    std::optional<QString> q;
    std::optional<std::int64_t> groupId;
    // Set by no screen today.
    std::optional<std::int64_t> brandId;
    std::optional<QString> type;
    std::optional<std::int64_t> parentId;
};

class CatalogApi {
public:
    static constexpr int kItemsPerPage = 30;
    static constexpr int kPriceListItemsPerPage = 50;
    static constexpr int kPromotionsPerPage = 50;

    explicit CatalogApi(std::shared_ptr<V2Api> api);

    // Items.
    QCoro::Task<Paginated<rest::Item>> items(int page, ItemListQuery query = {});
    QCoro::Task<rest::Item> item(std::int64_t id);
    QCoro::Task<std::vector<rest::Item>> searchItems(QString text);
    QCoro::Task<rest::ItemLookupHit> lookupBarcode(QString barcode,
                                                   std::optional<std::int64_t> partyId = {},
                                                   std::optional<double> qty = {});
    QCoro::Task<rest::ResolvedPrice> resolvePrice(std::int64_t itemId,
                                                  std::optional<std::int64_t> itemUnitId,
                                                  std::optional<std::int64_t> partyId,
                                                  double qty);
    // body: the product form's item body.
    // idempotencyKey: the submission's (empty: a new one for this call).
    QCoro::Task<rest::Item> createItem(Json body, QString idempotencyKey = {});
    QCoro::Task<rest::Item> updateItem(std::int64_t id, Json body, QString idempotencyKey = {});
    // The server flips the active state and returns the item.
    QCoro::Task<rest::Item> toggleItem(std::int64_t id);
    // The new picture's address (HTTPS for every public host), none when the reply has none.
    QCoro::Task<std::optional<QString>> uploadItemImage(std::int64_t id, QString filePath);
    QCoro::Task<void> deleteItemImage(std::int64_t id);

    // Item groups.
    QCoro::Task<std::vector<rest::ItemGroup>> groups();
    // No id: create; an id: replace that group.
    // idempotencyKey: the submission's (empty: a new one for this call).
    QCoro::Task<void> saveGroup(Json body, std::optional<std::int64_t> id, QString idempotencyKey = {});
    QCoro::Task<void> deleteGroup(std::int64_t id);
    QCoro::Task<std::optional<QString>> uploadGroupImage(std::int64_t id, QString filePath);
    QCoro::Task<void> deleteGroupImage(std::int64_t id);

    // Units, brands, variant attributes and taxes.
    QCoro::Task<std::vector<rest::Unit>> units();
    // idempotencyKey: the submission's (empty: a new one for this call).
    QCoro::Task<void> saveUnit(QString code, std::int64_t decimalPlaces,
                               std::optional<std::int64_t> id, QString name, QString idempotencyKey = {});
    QCoro::Task<void> deleteUnit(std::int64_t id);
    // The server creates its default units.
    QCoro::Task<void> seedDefaultUnits();
    QCoro::Task<std::vector<rest::Brand>> brands();
    // idempotencyKey: the form's submission key; empty: a new key for this call.
    QCoro::Task<void> saveBrand(std::optional<std::int64_t> id, bool active, QString name,
                                QString idempotencyKey = {});
    QCoro::Task<void> deleteBrand(std::int64_t id);
    QCoro::Task<std::vector<rest::VariantAttribute>> variantAttributes();
    // The attributes as the reply lists them.
    // idempotencyKey: the submission's (empty: a new one for this call).
    QCoro::Task<std::vector<rest::VariantAttribute>> saveVariantAttribute(
        std::optional<std::int64_t> id, QString name, QStringList values, QString idempotencyKey = {});
    QCoro::Task<void> deleteVariantAttribute(std::int64_t id);
    QCoro::Task<rest::TaxCatalog> taxes();

    // Price lists and quick items.
    QCoro::Task<std::vector<rest::PriceList>> priceLists();
    // idempotencyKey: the submission's (empty: a new one for this call).
    QCoro::Task<rest::PriceList> savePriceList(Json body, std::optional<std::int64_t> id, QString idempotencyKey = {});
    QCoro::Task<Paginated<rest::PriceListItem>> priceListItems(std::int64_t listId, int page,
                                                               QString q, bool unpricedOnly);
    // rows: objects {"item_id", "min_qty", "price"} as the price list screen makes them.
    // The number of rows written.
    QCoro::Task<std::int64_t> upsertPriceListItems(std::int64_t listId, Json rows);
    // Copies the prices of another list; the number of rows written.
    QCoro::Task<std::int64_t> fillPriceList(std::int64_t listId, std::int64_t sourceId);
    QCoro::Task<std::vector<rest::QuickItem>> quickItems(std::optional<std::int64_t> userId = {});
    // itemIds in board order.
    QCoro::Task<void> saveQuickItems(std::vector<std::int64_t> itemIds,
                                     std::optional<std::int64_t> userId = {});

    // Promotions.
    // active: none lists all; typeCode: none lists every type.
    QCoro::Task<Paginated<rest::Promotion>> promotions(std::optional<bool> active, int page,
                                                       QString q,
                                                       std::optional<std::int64_t> typeCode = {});
    QCoro::Task<rest::Promotion> promotion(std::int64_t id);
    // body: the keys of Promotion::toPayload.
    // idempotencyKey: the submission's (empty: a new one for this call).
    QCoro::Task<rest::Promotion> savePromotion(Json body, std::optional<std::int64_t> id, QString idempotencyKey = {});
    // Re-sends the promotion's payload with "is_active" inverted.
    QCoro::Task<rest::Promotion> togglePromotion(rest::Promotion promotion);
    QCoro::Task<void> deletePromotion(std::int64_t id);

    // Restaurant item options and option templates.
    QCoro::Task<std::vector<rest::OptionGroup>> itemOptions(std::int64_t itemId);
    // Sends the item's whole list of groups; returns the groups as stored.
    QCoro::Task<std::vector<rest::OptionGroup>> saveItemOptions(
        std::int64_t itemId, std::vector<rest::OptionGroup> groups);
    QCoro::Task<std::vector<rest::OptionTemplate>> optionTemplates();
    // idempotencyKey: the form's submission key; empty: a new key for this call.
    QCoro::Task<rest::OptionTemplate> saveOptionTemplate(rest::OptionTemplate optionTemplate,
                                                         std::optional<std::int64_t> id,
                                                         QString idempotencyKey = {});
    QCoro::Task<void> deleteOptionTemplate(std::int64_t id);
    // Copies the template onto the listed items, or onto the items of a group; the number of
    // groups added.
    QCoro::Task<std::int64_t> applyOptionTemplate(std::int64_t id,
                                                  std::vector<std::int64_t> itemIds,
                                                  std::optional<std::int64_t> groupId = {});
    // Pushes the template's current content to the items made from it; the number updated.
    QCoro::Task<std::int64_t> syncOptionTemplate(std::int64_t id);

private:
    // POST on the collection without an id, PUT on the record with one; an empty key: a new
    // key for the call.
    QCoro::Task<Json> _save(QString collection, std::optional<std::int64_t> id, Json body,
                            QString idempotencyKey = {});
    QCoro::Task<std::optional<QString>> _upload(QString path, QString filePath);

    std::shared_ptr<V2Api> _api;
};

}  // namespace kelu
