/*
 * Posts a product draft to the server and reshapes the reply into the object for the local
 * catalog. bodyOf builds the request, and refusalMessage decides whether an ApiException becomes a
 * message for the cashier or travels on unchanged.
 */
#include "data/services/product_service.h"

#include "core/l10n/product_texts.h"
#include "data/network/api_exception.h"
#include "data/services/product_define_exception.h"
#include "data/v2/v2_api.h"

namespace kelu {

ProductService::ProductService(std::shared_ptr<V2Api> v2) : _v2(std::move(v2)) {}

// The name is sent even when empty, whereas an empty sku or barcode is left out. Price and group
// are tested for presence, so a price of 0 is still sent.
Json ProductService::bodyOf(const ProductDraft &draft) {
    Json body = Json::object();
    if (draft.sku && !draft.sku->isEmpty()) body["sku"] = draft.sku->toStdString();
    body["name"] = draft.name.toStdString();
    if (!draft.barcode.isEmpty()) body["barcode"] = draft.barcode.toStdString();
    if (draft.groupId) body["group_id"] = *draft.groupId;
    if (draft.price) body["price"] = *draft.price;
    return body;
}

// The order sets the priority: status 403, then the barcode code under any status, then the field
// errors of a 422. Barcode has its own loop so that it wins even when sku is listed first.
std::optional<QString> ProductService::refusalMessage(const ApiException &error) {
    if (error.statusCode() == 403) return ProductTexts::noPermissionDefine();
    if (error.code() == QStringLiteral("ERR_BARCODE_TAKEN")) return ProductTexts::barcodeInUse();
    if (error.statusCode() != 422) return std::nullopt;
    for (const auto &[field, messages] : error.fieldErrors()) {
        if (field == QStringLiteral("barcode")) return ProductTexts::barcodeInUse();
    }
    for (const auto &[field, messages] : error.fieldErrors()) {
        if (field == QStringLiteral("sku") && !messages.isEmpty()) return messages.first();
    }
    // A 422 that names neither field still gets a message, the server's general one.
    return error.message();
}

QCoro::Task<Json> ProductService::createProduct(ProductDraft draft) {
    Json body = bodyOf(draft);
    V2PostOptions options;
    options.device = true;
    Json data;
    try {
        data = co_await _v2->post(QStringLiteral("/pos/items"), std::move(body), options);
    } catch (const ApiException &error) {
        if (const std::optional<QString> message = refusalMessage(error)) {
            throw ProductDefineException(*message);
        }
        throw;
    }
    // Not a refusal of the cashier's input: passed on as it is.
    if (!data.is_object()) throw ApiException(RequestFailure::unexpected);

    Json product = Json::object();
    product["id"] = asString(jsonField(data, "id"));
    product["name"] = jsonField(data, "name");
    product["barcode"] = jsonField(data, "barcode");
    // Taken from the draft, not from the reply; null when no group was chosen.
    product["group_id"] = draft.groupId ? Json(*draft.groupId) : Json();
    const Json &price = jsonField(data, "price");
    // A null or unreadable price is stored as 0.0, so the field is always a number.
    product["sale_price"] =
        price.is_null() ? 0.0 : parseDecimalText(asString(price)).value_or(0.0);
    co_return product;
}

}  // namespace kelu
