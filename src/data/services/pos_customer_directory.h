// PosCustomerDirectory: the till's view of customers. It searches the local customers table,
// creates a customer on the server and keeps it locally, and judges an amount about to go on a
// customer's account against the customer's credit limit. It keeps no state of its own; one is
// made whenever one is needed.
#pragma once

#include "data/db/tables/customers.h"
#include "domain/pos/pos_customer.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kelu {

class ProductRepository;
class SaleRepository;
class StorageService;
class V2Api;

class PosCustomerDirectory {
public:
    // `api` may be null: customers can then only be found, not created.
    PosCustomerDirectory(std::shared_ptr<ProductRepository> products, std::shared_ptr<SaleRepository> sales,
                         std::shared_ptr<StorageService> storage, std::shared_ptr<V2Api> api);

    // At most 50 customers ordered by name whose name, mobile or code holds the query; a blank
    // query lists the first 50.
    QCoro::Task<std::vector<PosCustomer>> searchCustomers(QString query);
    QCoro::Task<std::optional<PosCustomer>> customerById(std::int64_t id);

    // False without a cloud client; otherwise the signed-in cashier's right (false without one).
    bool canCreateCustomer() const;
    // POSTs the customer to "/pos/customers" as a device call, stores the answer locally and
    // gives the stored customer. Throws ApiException for a failed request, an answer that is no
    // object or has no numeric id, and a customer that cannot be read back.
    QCoro::Task<PosCustomer> createCustomer(QString name, QString mobile);

    // block or warn (by the customer's credit policy) when the balance, the credit not yet
    // uploaded and the amount together exceed the credit limit; ok without a customer, without
    // a limit, or for an amount of half a cent or less.
    QCoro::Task<CreditVerdict> creditVerdict(std::optional<PosCustomer> customer, double amount);

    // The customers row as the till uses it: an empty or non-numeric credit limit is none, a
    // non-numeric balance 0.
    static PosCustomer fromRow(const Customer &row);

private:
    std::shared_ptr<ProductRepository> _products;
    std::shared_ptr<SaleRepository> _sales;
    std::shared_ptr<StorageService> _storage;
    std::shared_ptr<V2Api> _api;
};

}  // namespace kelu
