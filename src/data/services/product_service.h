// ProductService: defines a product at the till when a scanned barcode is not in the catalog —
// one call to the server, its refusals turned into messages the cashier can act on.
#pragma once

#include "base/json/json_utils.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace kelu {

class ApiException;
class V2Api;

// The arguments of ProductService::createProduct.
struct ProductDraft {
    QString barcode;
    std::optional<std::int64_t> groupId;
    QString name;
    std::optional<double> price;
    std::optional<QString> sku;
};

class ProductService {
public:
    explicit ProductService(std::shared_ptr<V2Api> v2);

    // POST /pos/items; answers the product object for the local catalog ("id", "name",
    // "barcode", "group_id", "sale_price"). A refusal the cashier can act on fails with
    // ProductDefineException; any other ApiException is passed on unchanged.
    QCoro::Task<Json> createProduct(ProductDraft draft);

    // The body sent for a draft.
    static Json bodyOf(const ProductDraft &draft);
    // The cashier's message for a refusal, or none when the refusal is passed on.
    static std::optional<QString> refusalMessage(const ApiException &error);

private:
    std::shared_ptr<V2Api> _v2;
};

}  // namespace kelu
