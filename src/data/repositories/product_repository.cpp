/*
 * The asynchronous face of ProductStorage: methods post a job to the database, and the job calls
 * the storage function of the same name on the connection it is given. Arguments are taken by
 * value and moved or copied into the job, so nothing in it refers to the caller's data. Where the
 * answer is known without the database, a finished task is returned and no job is posted.
 * byBarcode is the one coroutine here, because it has work left to do after its job.
 */
#include "data/repositories/product_repository.h"

#include "core/logging/app_logger.h"
#include "data/db/app_database.h"
#include "data/repositories/product_storage.h"
#include "data/repositories/ready_task.h"

#include <nlohmann/json.hpp>

namespace kelu {

QCoro::Task<std::vector<ProductGroup>> ProductRepository::groups() {
    return _db.run([](DbConnection &c) { return ProductStorage::groups(c); });
}

QCoro::Task<std::vector<Product>> ProductRepository::productsByGroup(std::int64_t groupId) {
    return _db.run([groupId](DbConnection &c) { return ProductStorage::productsByGroup(c, groupId); });
}

QCoro::Task<std::vector<Product>> ProductRepository::quickProducts() {
    return _db.run([](DbConnection &c) { return ProductStorage::quickProducts(c); });
}

QCoro::Task<std::vector<Product>> ProductRepository::search(QString query, int limit) {
    // A blank query gives an empty list, not the whole catalog, and costs no job.
    if (query.trimmed().isEmpty()) return readyTask(std::vector<Product>{});
    return _db.run([query = std::move(query), limit](DbConnection &c) { return ProductStorage::search(c, query, limit); });
}

QCoro::Task<std::optional<Product>> ProductRepository::byBarcode(QString code) {
    if (code.trimmed().isEmpty()) co_return std::nullopt;
    // The code is copied into the job, not moved, because the warning below still needs it.
    auto job = _db.run([code](DbConnection &c) { return ProductStorage::byBarcode(c, code); });
    ProductStorage::BarcodeLookup found = co_await std::move(job);
    // The list names the other products with the same main barcode; the lookup has already settled
    // on found.product, which must be set whenever the list is not empty.
    if (!found.sharingMainBarcode.empty()) {
        // Logged here, on the caller's thread: the logger's sinks are not shared with the worker.
        nlohmann::ordered_json others = nlohmann::ordered_json::array();
        for (const QString &id : found.sharingMainBarcode) others.push_back(id.toStdString());
        nlohmann::ordered_json data = nlohmann::ordered_json::object();
        data["barcode"] = code.trimmed().toStdString();
        data["chosen_product_id"] = found.product->id.toStdString();
        data["other_product_ids"] = std::move(others);
        LogDetails details;
        details.data = std::move(data);
        AppLogger::instance().warn(LogCategory::app, "several products carry the same main barcode",
                                   std::move(details));
    }
    // Moved out only now, since the warning above reads the chosen product's id.
    std::optional<Product> product = std::move(found.product);
    co_return product;
}

QCoro::Task<std::optional<Product>> ProductRepository::byId(QString id) {
    return _db.run([id = std::move(id)](DbConnection &c) { return ProductStorage::byId(c, id); });
}

QCoro::Task<std::map<QString, Product>> ProductRepository::byIds(std::vector<QString> ids) {
    // A job is worth posting only if at least one id is not empty; an empty list ends here too.
    // Once one id counts, the list is passed on whole, empty ids included.
    bool any = false;
    for (const QString &id : ids) any = any || !id.isEmpty();
    if (!any) return readyTask(std::map<QString, Product>{});
    return _db.run([ids = std::move(ids)](DbConnection &c) { return ProductStorage::byIds(c, ids); });
}

QCoro::Task<EffectivePrice> ProductRepository::priceFor(Product product, std::optional<std::int64_t> priceListId,
                                                        std::optional<std::vector<PosPriceList>> lists) {
    // Without a price list the product's own sale price is the answer, taken from the row passed
    // in and not read again from the table.
    if (!priceListId) return readyTask(EffectivePrice{product.salePrice});
    return _db.run([product = std::move(product), priceListId, lists = std::move(lists)](DbConnection &c) {
        // The pointer leads into the job's own copy of the lists and is good for the length of
        // this call; null says that the caller gave none, which differs from giving an empty list.
        return ProductStorage::priceFor(c, product, priceListId, lists ? &*lists : nullptr);
    });
}

QCoro::Task<std::map<QString, double>> ProductRepository::pricesFor(std::vector<Product> products,
                                                                    std::optional<std::int64_t> priceListId) {
    if (!priceListId) {
        std::map<QString, double> out;
        // One entry per product id: if a product is passed twice, the later one's price stands.
        for (const Product &p : products) out.insert_or_assign(p.id, p.salePrice);
        return readyTask(std::move(out));
    }
    return _db.run([products = std::move(products), priceListId](DbConnection &c) {
        return ProductStorage::pricesFor(c, products, priceListId);
    });
}

QCoro::Task<std::vector<PosPriceList>> ProductRepository::priceLists() {
    return _db.run([](DbConnection &c) { return ProductStorage::priceLists(c); });
}

QCoro::Task<Product> ProductRepository::upsertFromApi(nlohmann::ordered_json item) {
    // The job owns the item and passes it on by reference; the task yields the product that the
    // storage function returns.
    return _db.run([item = std::move(item)](DbConnection &c) { return ProductStorage::upsertFromApi(c, item); });
}

QCoro::Task<void> ProductRepository::clearCatalog() {
    return _db.run([](DbConnection &c) { ProductStorage::clearCatalog(c); });
}

QCoro::Task<std::vector<Customer>> ProductRepository::searchCustomers(QString query) {
    // Unlike the product search, a blank query is passed on, and the storage function decides what
    // it yields.
    return _db.run([query = std::move(query)](DbConnection &c) { return ProductStorage::searchCustomers(c, query); });
}

QCoro::Task<std::optional<Customer>> ProductRepository::customerById(std::int64_t id) {
    return _db.run([id](DbConnection &c) { return ProductStorage::customerById(c, id); });
}

QCoro::Task<void> ProductRepository::upsertCustomer(CustomersCompanion change) {
    // The change is moved into the job, so the caller need not keep it until the task is done.
    return _db.run([change = std::move(change)](DbConnection &c) { ProductStorage::upsertCustomer(c, change); });
}

}  // namespace kelu
