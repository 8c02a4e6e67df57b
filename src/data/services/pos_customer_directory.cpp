/*
 * Turns local customer rows into the till's customer type and adds new customers through the
 * server. Searches and lookups go to the product repository and pass through fromRow. Creation
 * posts first, stores the server's answer locally, then reads the row back, so a created customer
 * takes the same conversion as a found one. The credit check adds the unsynced credit from the
 * sale repository to the customer's balance.
 */
#include "data/services/pos_customer_directory.h"

#include "core/models/cashier.h"
#include "core/services/storage_service.h"
#include "data/network/api_exception.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/v2/v2_api.h"

#include <QDateTime>

namespace kelu {

namespace {

std::optional<double> numberOf(const QString &text) {
    return parseDecimalText(text.toStdString());
}

QString textOf(const Json &value) { return QString::fromStdString(asString(value)); }

std::optional<QString> textOrNone(const Json &value) {
    if (value.is_null()) return std::nullopt;
    return textOf(value);
}

ApiException unexpectedAnswer() { return ApiException(RequestFailure::unexpected); }

// The customers row of the server's answer; `sentName` stands in for a missing name.
CustomersCompanion customerRowOf(const Json &answer, std::int64_t id, const QString &sentName) {
    CustomersCompanion row;
    row.id = id;
    row.code = textOf(jsonField(answer, "code"));
    row.name = jsonHas(answer, "name") ? textOf(jsonField(answer, "name")) : sentName;
    // emplace sets the outer optional even when the inner one is empty, so a null from the server
    // is held as the column's value and not as a column left unset.
    row.mobile.emplace(textOrNone(jsonField(answer, "mobile")));
    row.currency.emplace(textOrNone(jsonField(answer, "currency")));
    row.priceListId.emplace(readInteger(jsonField(answer, "price_list_id"), IntegerPolicy::truncating));
    row.creditLimit.emplace(textOrNone(jsonField(answer, "credit_limit")));
    // A missing and a null policy are treated alike. With "allow", creditVerdict neither blocks
    // nor warns, whatever the limit.
    row.creditPolicy = jsonHas(answer, "credit_policy") && !jsonField(answer, "credit_policy").is_null()
                           ? textOf(jsonField(answer, "credit_policy"))
                           : QStringLiteral("allow");
    row.balance = jsonHas(answer, "balance") && !jsonField(answer, "balance").is_null()
                      ? textOf(jsonField(answer, "balance"))
                      : QStringLiteral("0");
    row.syncedAt.emplace(QDateTime::currentDateTime());
    return row;
}

}  // namespace

PosCustomerDirectory::PosCustomerDirectory(std::shared_ptr<ProductRepository> products,
                                           std::shared_ptr<SaleRepository> sales,
                                           std::shared_ptr<StorageService> storage, std::shared_ptr<V2Api> api)
    : _products(std::move(products)), _sales(std::move(sales)), _storage(std::move(storage)), _api(std::move(api)) {}

PosCustomer PosCustomerDirectory::fromRow(const Customer &row) {
    PosCustomer customer;
    customer.partyId = row.id;
    customer.customerName = row.name.toStdString();
    customer.code = row.code.toStdString();
    if (row.mobile) customer.mobile = row.mobile->toStdString();
    customer.priceListId = row.priceListId;
    if (row.creditLimit) customer.creditLimit = numberOf(*row.creditLimit);
    customer.creditPolicy = row.creditPolicy.toStdString();
    customer.balance = numberOf(row.balance).value_or(0.0);
    return customer;
}

QCoro::Task<std::vector<PosCustomer>> PosCustomerDirectory::searchCustomers(QString query) {
    const std::vector<Customer> rows = co_await _products->searchCustomers(std::move(query));
    std::vector<PosCustomer> out;
    out.reserve(rows.size());
    for (const Customer &row : rows) out.push_back(fromRow(row));
    co_return out;
}

QCoro::Task<std::optional<PosCustomer>> PosCustomerDirectory::customerById(std::int64_t id) {
    const std::optional<Customer> row = co_await _products->customerById(id);
    if (!row) co_return std::nullopt;
    co_return fromRow(*row);
}

bool PosCustomerDirectory::canCreateCustomer() const {
    if (!_api) return false;
    const std::optional<Cashier> cashier = _storage->cashier();
    return cashier && cashier->canCreateCustomer;
}

QCoro::Task<PosCustomer> PosCustomerDirectory::createCustomer(QString name, QString mobile) {
    if (!_api) throw unexpectedAnswer();
    Json body = Json::object();
    body["name"] = name.toStdString();
    // An empty mobile is left out of the body, not sent as empty text.
    if (!mobile.isEmpty()) body["mobile"] = mobile.toStdString();
    std::optional<Json> request = std::move(body);
    V2PostOptions options;
    options.device = true;
    QString path = QStringLiteral("/pos/customers");
    const Json answer = co_await _api->post(std::move(path), std::move(request), std::move(options));
    // Both shape checks come before the local write, so an answer without a numeric id stores
    // nothing.
    if (!answer.is_object()) throw unexpectedAnswer();
    const Json &id = jsonField(answer, "id");
    if (!id.is_number()) throw unexpectedAnswer();
    const std::int64_t customerId = readInteger(id, IntegerPolicy::truncating).value_or(0);
    CustomersCompanion row = customerRowOf(answer, customerId, name);
    co_await _products->upsertCustomer(std::move(row));
    const std::optional<Customer> stored = co_await _products->customerById(customerId);
    if (!stored) throw unexpectedAnswer();
    co_return fromRow(*stored);
}

QCoro::Task<CreditVerdict> PosCustomerDirectory::creditVerdict(std::optional<PosCustomer> customer, double amount) {
    if (!customer) co_return CreditVerdict::ok;
    // Awaited ahead of the limit test, so a failure of this query reaches the caller even for a
    // customer without a limit.
    const double unsynced = co_await _sales->unsyncedCreditOf(customer->partyId);
    // The negated comparison also sends an amount that is not a number to ok.
    if (!customer->creditLimit || !(amount > 0.005)) co_return CreditVerdict::ok;
    // With a limit of 100, a balance of 80 and 15 unsynced, an amount of 5 gives 100, which is ok;
    // an amount of 6 gives 101, above 100.005, and the policy decides. The 0.005 keeps rounding
    // residue in the doubles from turning an exact fit into an excess.
    const double exposure = customer->balance + unsynced + amount;
    if (!(exposure > *customer->creditLimit + 0.005)) co_return CreditVerdict::ok;
    if (customer->creditPolicy == "block") co_return CreditVerdict::block;
    if (customer->creditPolicy == "warn") co_return CreditVerdict::warn;
    // Any other policy text, "allow" included, gives ok despite the excess.
    co_return CreditVerdict::ok;
}

}  // namespace kelu
