/*
 * Turns catalog calls into REST requests and the JSON replies into typed models. Plain listing,
 * loading, saving and deleting go through the shared collection constants, which receive the V2Api
 * with each call; endpoints of another shape call the V2Api directly, with paths from
 * collectionPath, a collection's path or the V2 helpers. Direct replies are then read as a list,
 * one record, a count or a page. Nothing is cached here, so a list changed by a save or delete has
 * to be loaded again. The awaited calls use this object's V2Api, so keep the CatalogApi alive
 * until its tasks end.
 */
#include "data/api/catalog/catalog_api.h"

#include "core/utils/secure_url.h"
#include "data/api/endpoint_support.h"
#include "data/api/rest_collection.h"
#include "data/v2/v2.h"
#include "data/v2/v2_api.h"

namespace kelu {

using namespace endpoint;

namespace {

// The name comes without a leading slash and may hold several segments: "units/defaults" gives
// "/units/defaults".
QString collectionPath(const char *collection) {
    return QLatin1Char('/') + QLatin1String(collection);
}

// These constants are shared by every CatalogApi in the process. The type argument picks the model
// that replies become; the name is the collection's path without a leading slash.
const RestCollectionOf<rest::Item> kCatalogItems(QStringLiteral("items"));
const RestCollectionOf<rest::ItemGroup> kItemGroups(QStringLiteral("item-groups"));
const RestCollectionOf<rest::Unit> kUnits(QStringLiteral("units"));
const RestCollectionOf<rest::Brand> kBrands(QStringLiteral("brands"));
const RestCollectionOf<rest::VariantAttribute> kVariantAttributes(QStringLiteral("variant-attributes"));
const RestCollectionOf<rest::PriceList> kPriceLists(QStringLiteral("price-lists"));
const RestCollectionOf<rest::Promotion> kPromotions(QStringLiteral("promotions"));
const RestCollectionOf<rest::OptionTemplate> kOptionTemplates(QStringLiteral("rst/option-templates"));

// Starting from an array makes an empty vector give [] and not null. Order and duplicates are
// kept: 4, 9, 4 gives [4,9,4].
Json idList(const std::vector<std::int64_t> &ids) {
    Json list = Json::array();
    for (std::int64_t id : ids) list.push_back(id);
    return list;
}

}  // namespace

CatalogApi::CatalogApi(std::shared_ptr<V2Api> api) : _api(std::move(api)) {}

QCoro::Task<Json> CatalogApi::_save(QString collection, std::optional<std::int64_t> id,
                                    Json body, QString idempotencyKey) {
    const RestCollection named(std::move(collection));
    co_return co_await named.saveData(*_api, std::move(body), id, std::move(idempotencyKey));
}

// Common to item and group pictures. The strings are taken by value so that the coroutine owns
// them while the request is pending. The returned link has been through secureUrl: plain HTTP
// becomes HTTPS unless the host is a local development one, and a missing link stays none.
QCoro::Task<std::optional<QString>> CatalogApi::_upload(QString path, QString filePath) {
    const Json data = co_await _api->postFile(std::move(path), std::move(filePath));
    const std::optional<std::string> url = secureUrl(asStringOrNull(jsonField(data, "image_url")));
    co_return url ? std::optional<QString>(QString::fromStdString(*url)) : std::nullopt;
}

// Items.

QCoro::Task<Paginated<rest::Item>> CatalogApi::items(int page, ItemListQuery query) {
    // The filter keys are set even when the query leaves them open. The sort is fixed, so that
    // successive pages follow one order; changing it affects every caller.
    Json params = Json::object();
    params["q"] = text(query.q);
    params["group_id"] = number(query.groupId);
    params["sort"] = "name:asc";
    params["page"] = page;
    params["per_page"] = kItemsPerPage;
    params["brand_id"] = number(query.brandId);
    params["type"] = text(query.type);
    params["parent_id"] = number(query.parentId);
    co_return co_await kCatalogItems.page(*_api, std::move(params));
}

QCoro::Task<rest::Item> CatalogApi::item(std::int64_t id) {
    co_return co_await kCatalogItems.get(*_api, id);
}

QCoro::Task<std::vector<rest::Item>> CatalogApi::searchItems(QString searchText) {
    // The nested braces build an object with one key, {"q": ...}, not an array. The path is the
    // one lookupBarcode uses; here the key is "q" and the reply is read as a list.
    const Json params = {{"q", searchText.toStdString()}};
    co_return many<rest::Item>(co_await _api->get(collectionPath("items/lookup"), params));
}

QCoro::Task<rest::ItemLookupHit> CatalogApi::lookupBarcode(QString barcode,
                                                           std::optional<std::int64_t> partyId,
                                                           std::optional<double> qty) {
    // Asks the same endpoint as searchItems, but with "barcode", and reads the reply as a single
    // hit.
    Json params = Json::object();
    params["barcode"] = barcode.toStdString();
    params["party_id"] = number(partyId);
    // An absent quantity is an explicit null, which keeps it distinct from a quantity of 0.
    params["qty"] = qty ? Json(*qty) : Json();
    co_return one<rest::ItemLookupHit>(
        co_await _api->get(collectionPath("items/lookup"), std::move(params)));
}

QCoro::Task<rest::ResolvedPrice> CatalogApi::resolvePrice(std::int64_t itemId,
                                                          std::optional<std::int64_t> itemUnitId,
                                                          std::optional<std::int64_t> partyId,
                                                          double qty) {
    Json params = Json::object();
    params["item_id"] = itemId;
    params["item_unit_id"] = number(itemUnitId);
    // A double: the query carries its shortest text with a fraction ("1.0").
    params["qty"] = qty;
    params["party_id"] = number(partyId);
    // Channel and type are fixed, so this method asks for sales prices in the admin channel only.
    // Another kind of price needs a new parameter here.
    params["channel"] = "admin";
    params["type"] = "sales";
    co_return one<rest::ResolvedPrice>(
        co_await _api->get(collectionPath("prices/resolve"), std::move(params)));
}

QCoro::Task<rest::Item> CatalogApi::createItem(Json body, QString idempotencyKey) {
    // The missing id is the only difference from updateItem: both use the same save, and the id
    // tells it which record is meant.
    co_return co_await kCatalogItems.save(*_api, std::move(body), std::nullopt, std::move(idempotencyKey));
}

QCoro::Task<rest::Item> CatalogApi::updateItem(std::int64_t id, Json body, QString idempotencyKey) {
    co_return co_await kCatalogItems.save(*_api, std::move(body), id, std::move(idempotencyKey));
}

QCoro::Task<rest::Item> CatalogApi::toggleItem(std::int64_t id) {
    // The request names the action but no wanted state, so read the resulting state from the
    // returned item.
    co_return co_await kCatalogItems.act(*_api, id, QStringLiteral("toggle"));
}

QCoro::Task<std::optional<QString>> CatalogApi::uploadItemImage(std::int64_t id,
                                                                QString filePath) {
    co_return co_await _upload(V2::itemImage(id), std::move(filePath));
}

QCoro::Task<void> CatalogApi::deleteItemImage(std::int64_t id) {
    // Same path as uploadItemImage, with another verb; a change to one path helper moves both.
    co_await _api->del(V2::itemImage(id));
}

// Item groups.

QCoro::Task<std::vector<rest::ItemGroup>> CatalogApi::groups() {
    co_return co_await kItemGroups.list(*_api);
}

QCoro::Task<void> CatalogApi::saveGroup(Json body, std::optional<std::int64_t> id, QString idempotencyKey) {
    // The reply is dropped, so a caller that needs the stored group, such as a new one's id, has
    // to load groups() again.
    co_await kItemGroups.saveData(*_api, std::move(body), id, std::move(idempotencyKey));
}

QCoro::Task<void> CatalogApi::deleteGroup(std::int64_t id) {
    co_await kItemGroups.remove(*_api, id);
}

QCoro::Task<std::optional<QString>> CatalogApi::uploadGroupImage(std::int64_t id,
                                                                 QString filePath) {
    co_return co_await _upload(V2::groupImage(id), std::move(filePath));
}

QCoro::Task<void> CatalogApi::deleteGroupImage(std::int64_t id) {
    co_await _api->del(V2::groupImage(id));
}

// Units, brands, variant attributes and taxes.

QCoro::Task<std::vector<rest::Unit>> CatalogApi::units() {
    co_return co_await kUnits.list(*_api);
}

QCoro::Task<void> CatalogApi::saveUnit(QString code, std::int64_t decimalPlaces,
                                       std::optional<std::int64_t> id, QString name, QString idempotencyKey) {
    // All three fields go out on every save. An edit must therefore pass the unchanged values too,
    // not just the one that differs.
    Json body = Json::object();
    body["code"] = code.toStdString();
    body["name"] = name.toStdString();
    body["decimal_places"] = decimalPlaces;
    co_await kUnits.saveData(*_api, std::move(body), id, std::move(idempotencyKey));
}

QCoro::Task<void> CatalogApi::deleteUnit(std::int64_t id) {
    co_await kUnits.remove(*_api, id);
}

QCoro::Task<void> CatalogApi::seedDefaultUnits() {
    // Sends no body and drops the reply; the resulting units come from a later units() call.
    co_await _api->post(collectionPath("units/defaults"));
}

QCoro::Task<std::vector<rest::Brand>> CatalogApi::brands() {
    co_return co_await kBrands.list(*_api);
}

QCoro::Task<void> CatalogApi::saveBrand(std::optional<std::int64_t> id, bool active,
                                        QString name, QString idempotencyKey) {
    // Name and active flag travel together, so renaming a brand also sends the flag passed in:
    // give its present state to leave it as it is.
    Json body = Json::object();
    body["name"] = name.toStdString();
    body["is_active"] = active;
    co_await kBrands.saveData(*_api, std::move(body), id, std::move(idempotencyKey));
}

QCoro::Task<void> CatalogApi::deleteBrand(std::int64_t id) {
    co_await kBrands.remove(*_api, id);
}

QCoro::Task<std::vector<rest::VariantAttribute>> CatalogApi::variantAttributes() {
    co_return co_await kVariantAttributes.list(*_api);
}

QCoro::Task<std::vector<rest::VariantAttribute>> CatalogApi::saveVariantAttribute(
    std::optional<std::int64_t> id, QString name, QStringList values, QString idempotencyKey) {
    // Values keep the order of the list, and an empty list is sent as [] and not left out.
    Json valueList = Json::array();
    for (const QString &value : values) valueList.push_back(value.toStdString());
    Json body = Json::object();
    body["name"] = name.toStdString();
    body["values"] = std::move(valueList);
    // Unlike the other saves here, the reply is read as a list of attributes, so the caller can
    // show it without calling variantAttributes().
    co_return many<rest::VariantAttribute>(co_await kVariantAttributes.saveData(*_api, std::move(body), id, std::move(idempotencyKey)));
}

QCoro::Task<void> CatalogApi::deleteVariantAttribute(std::int64_t id) {
    co_await kVariantAttributes.remove(*_api, id);
}

QCoro::Task<rest::TaxCatalog> CatalogApi::taxes() {
    // Read as one object, not as a list like the other catalog tables.
    co_return one<rest::TaxCatalog>(co_await _api->get(collectionPath("taxes")));
}

// Price lists and quick items.

QCoro::Task<std::vector<rest::PriceList>> CatalogApi::priceLists() {
    co_return co_await kPriceLists.list(*_api);
}

QCoro::Task<rest::PriceList> CatalogApi::savePriceList(Json body, std::optional<std::int64_t> id,
                                                       QString idempotencyKey) {
    co_return co_await kPriceLists.save(*_api, std::move(body), id, std::move(idempotencyKey));
}

QCoro::Task<Paginated<rest::PriceListItem>> CatalogApi::priceListItems(std::int64_t listId,
                                                                       int page, QString q,
                                                                       bool unpricedOnly) {
    Json params = Json::object();
    params["q"] = q.toStdString();
    // The filter is either 1 or null; false is not sent as 0.
    params["unpriced"] = unpricedOnly ? Json(1) : Json();
    params["page"] = page;
    params["per_page"] = kPriceListItemsPerPage;
    // The whole envelope is needed because "pagination" lies beside "data", and fromBody reads
    // both. If the reply has three rows and no pagination, the page reports 3 per page, 3 in total
    // and page 1 of 1.
    const Json envelope = co_await _api->getEnvelope(kPriceLists.path(listId, QStringLiteral("items")), std::move(params));
    co_return Paginated<rest::PriceListItem>::fromBody(envelope, rest::PriceListItem::fromJson);
}

QCoro::Task<std::int64_t> CatalogApi::upsertPriceListItems(std::int64_t listId, Json rows) {
    // The rows go out as the caller built them, wrapped under "rows", to the same path that
    // priceListItems reads. The result is the server's "written" count, not the number of rows
    // sent.
    Json body = Json::object();
    body["rows"] = std::move(rows);
    const Json data = co_await _api->put(kPriceLists.path(listId, QStringLiteral("items")), std::move(body));
    co_return count(data, "written");
}

QCoro::Task<std::int64_t> CatalogApi::fillPriceList(std::int64_t listId, std::int64_t sourceId) {
    // The two ids are easily swapped: the list being filled is in the path, the list it is filled
    // from is in the body.
    const Json body = {{"source_id", sourceId}};
    co_return count(co_await _api->post(V2::priceListFill(listId), body), "written");
}

QCoro::Task<std::vector<rest::QuickItem>> CatalogApi::quickItems(
    std::optional<std::int64_t> userId) {
    const Json params = {{"user_id", number(userId)}};
    co_return many<rest::QuickItem>(co_await _api->get(collectionPath("quick-items"), params));
}

QCoro::Task<void> CatalogApi::saveQuickItems(std::vector<std::int64_t> itemIds,
                                             std::optional<std::int64_t> userId) {
    Json body = Json::object();
    // Without a user the key is left out of the body altogether, whereas quickItems always sets it
    // in its parameters. Items 4 and 9 without a user give {"items":[4,9]}.
    if (userId) body["user_id"] = *userId;
    body["items"] = idList(itemIds);
    co_await _api->post(collectionPath("quick-items"), std::move(body));
}

// Promotions.

QCoro::Task<Paginated<rest::Promotion>> CatalogApi::promotions(std::optional<bool> active,
                                                               int page, QString q,
                                                               std::optional<std::int64_t> typeCode) {
    Json params = Json::object();
    params["q"] = q.toStdString();
    params["type"] = number(typeCode);
    // Three states: true and false are sent as the words "true" and "false", not as JSON booleans,
    // and no choice is null, so that "inactive only" stays distinct from "no filter".
    params["is_active"] = active ? Json(*active ? "true" : "false") : Json();
    params["page"] = page;
    params["per_page"] = kPromotionsPerPage;
    co_return co_await kPromotions.page(*_api, std::move(params));
}

QCoro::Task<rest::Promotion> CatalogApi::promotion(std::int64_t id) {
    co_return co_await kPromotions.get(*_api, id);
}

QCoro::Task<rest::Promotion> CatalogApi::savePromotion(Json body, std::optional<std::int64_t> id,
                                                       QString idempotencyKey) {
    co_return co_await kPromotions.save(*_api, std::move(body), id, std::move(idempotencyKey));
}

QCoro::Task<rest::Promotion> CatalogApi::togglePromotion(rest::Promotion promotion) {
    // The new state is the opposite of the one in the promotion passed in, and its other payload
    // fields are sent along with it. Pass a recently loaded promotion, or older values are written
    // back. The flag is set after toPayload so that it replaces whatever the payload holds.
    Json body = promotion.toPayload();
    body["is_active"] = !promotion.isActive;
    // No idempotency key is given, so the default of savePromotion's declaration applies.
    co_return co_await savePromotion(std::move(body), promotion.id);
}

QCoro::Task<void> CatalogApi::deletePromotion(std::int64_t id) {
    co_await kPromotions.remove(*_api, id);
}

// Restaurant item options and option templates.

QCoro::Task<std::vector<rest::OptionGroup>> CatalogApi::itemOptions(std::int64_t itemId) {
    co_return many<rest::OptionGroup>(co_await _api->get(V2::itemOptions(itemId)));
}

QCoro::Task<std::vector<rest::OptionGroup>> CatalogApi::saveItemOptions(
    std::int64_t itemId, std::vector<rest::OptionGroup> groups) {
    // All groups go out in one request, in the order given; no groups give {"groups":[]}. The
    // reply is read back as groups, so use the returned ones from then on.
    Json groupList = Json::array();
    for (const rest::OptionGroup &group : groups) groupList.push_back(group.toJson());
    const Json body = {{"groups", std::move(groupList)}};
    co_return many<rest::OptionGroup>(co_await _api->put(V2::itemOptions(itemId), body));
}

QCoro::Task<std::vector<rest::OptionTemplate>> CatalogApi::optionTemplates() {
    co_return co_await kOptionTemplates.list(*_api);
}

QCoro::Task<rest::OptionTemplate> CatalogApi::saveOptionTemplate(
    rest::OptionTemplate optionTemplate, std::optional<std::int64_t> id, QString idempotencyKey) {
    // The id comes from the argument and not from the template object; pass none to save it as a
    // new template.
    co_return co_await kOptionTemplates.save(*_api, optionTemplate.toJson(), id, std::move(idempotencyKey));
}

QCoro::Task<void> CatalogApi::deleteOptionTemplate(std::int64_t id) {
    co_await kOptionTemplates.remove(*_api, id);
}

QCoro::Task<std::int64_t> CatalogApi::applyOptionTemplate(std::int64_t id,
                                                          std::vector<std::int64_t> itemIds,
                                                          std::optional<std::int64_t> groupId) {
    Json body = Json::object();
    // Both targets are set in the body, even when one is unused: with no items, "item_ids" is []
    // and the group id alone names the target.
    body["item_ids"] = idList(itemIds);
    body["group_id"] = number(groupId);
    const Json data = co_await kOptionTemplates.actData(*_api, id, QStringLiteral("apply"), std::move(body));
    // The result is the server's "added" count, which need not equal the number of ids sent.
    co_return count(data, "added");
}

QCoro::Task<std::int64_t> CatalogApi::syncOptionTemplate(std::int64_t id) {
    // Takes no targets and sends no body, unlike applyOptionTemplate, and its count is under
    // "updated", not "added".
    const Json data = co_await kOptionTemplates.actData(*_api, id, QStringLiteral("sync"));
    co_return count(data, "updated");
}

}  // namespace kelu
