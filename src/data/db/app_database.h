// AppDatabase: the program's one local database. Built once at start-up with the connection
// that open() returns, it lives until the process ends and is never closed.
//
// Work reaches the database as jobs: closures that run synchronously on the database worker
// with the connection and return a value, which the posting (UI) thread gets back as a
// QCoro::Task. Jobs run one at a time in the order they were posted; a transaction is one job,
// so nothing interleaves with it, and a transaction opened inside it (DbConnection::transaction)
// is a savepoint. Storage code is plain synchronous code over DbConnection; repositories wrap it
// in run() or transaction(). A job must touch only what it was handed.
#pragma once

#include "data/db/database_worker.h"
#include "data/db/db_job.h"
#include "data/db/query_watch.h"
#include "data/db/schema.h"
#include "data/db/table_change_notifier.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace kelu {

class ProductGroupsTable;
class CustomersTable;
class PriceTypesTable;
class ProductsTable;
class ProductPricesTable;
class QuickProductsTable;
class SequencesTable;
class SaleInvoicesTable;
class SaleReceiptsTable;
class PromotionsTable;
class PromotionItemsTable;
class PrintTemplatesTable;
class HeldOrdersTable;
class SyncMetaTable;
// The restaurant's tables (data/db/tables/restaurant/).
class RstAreasTable;
class RstTablesTable;
class RstTableSeatsTable;
class RstStationsTable;
class RstProductStationsTable;
class RstGroupStationsTable;
class RstSettingsTable;
class ProductOptionGroupsTable;
class ProductOptionValuesTable;
class RstStaffTable;
class RstDevicesTable;
class RstSessionsTable;
class RstSessionTablesTable;
class RstTableGroupsTable;
class RstOrdersTable;
class RstOrderItemsTable;
class RstOrderItemOptionsTable;
class RstKitchenTicketsTable;
class RstKitchenTicketItemsTable;
class RstPrintJobsTable;
class RstBillsTable;
class RstBillPartsTable;
class RstBillPartItemsTable;
class RstPaymentsTable;
class RstPaymentAllocationsTable;
class RstDeliveryOrdersTable;
class RstReservationsTable;
class RstQrRequestsTable;
class RstQrRequestItemsTable;
class RstEventsTable;
class RstOutboxTable;
class RstCommandLogTable;
class RstCountersTable;
class RstUnavailableProductsTable;

class AppDatabase {
public:
    static constexpr int schemaVersion = db::kSchemaVersion;

    // The program's connection: a worker that chooses the file (portable or per-user, carrying
    // an older file over where that applies) as soon as it starts. Nothing waits for it.
    static std::unique_ptr<DatabaseWorker> open();

    // Takes the connection; the file is opened, created or upgraded at the first job.
    explicit AppDatabase(std::unique_ptr<DatabaseWorker> connection);
    // A file of the program's own that holds only some of the tables (a download's staging
    // file): `opener` readies it at the first job, in place of the schema steps.
    AppDatabase(std::unique_ptr<DatabaseWorker> connection, std::function<void(DbConnection &)> opener);
    ~AppDatabase();
    AppDatabase(const AppDatabase &) = delete;
    AppDatabase &operator=(const AppDatabase &) = delete;

    // Table accessors: one shared description per table, made on first use. Usable on any thread.
    static const ProductGroupsTable &productGroups();
    static const CustomersTable &customers();
    static const PriceTypesTable &priceTypes();
    static const ProductsTable &products();
    static const ProductPricesTable &productPrices();
    static const QuickProductsTable &quickProducts();
    static const SequencesTable &sequences();
    static const SaleInvoicesTable &saleInvoices();
    static const SaleReceiptsTable &saleReceipts();
    static const PromotionsTable &promotions();
    static const PromotionItemsTable &promotionItems();
    static const PrintTemplatesTable &printTemplates();
    static const HeldOrdersTable &heldOrders();
    static const SyncMetaTable &syncMeta();
    // The restaurant's tables, in schema order (defined in tables/restaurant/restaurant_accessors.cpp).
    static const RstAreasTable &rstAreas();
    static const RstTablesTable &rstTables();
    static const RstTableSeatsTable &rstTableSeats();
    static const RstStationsTable &rstStations();
    static const RstProductStationsTable &rstProductStations();
    static const RstGroupStationsTable &rstGroupStations();
    static const RstSettingsTable &rstSettings();
    static const ProductOptionGroupsTable &productOptionGroups();
    static const ProductOptionValuesTable &productOptionValues();
    static const RstStaffTable &rstStaff();
    static const RstDevicesTable &rstDevices();
    static const RstSessionsTable &rstSessions();
    static const RstSessionTablesTable &rstSessionTables();
    static const RstTableGroupsTable &rstTableGroups();
    static const RstOrdersTable &rstOrders();
    static const RstOrderItemsTable &rstOrderItems();
    static const RstOrderItemOptionsTable &rstOrderItemOptions();
    static const RstKitchenTicketsTable &rstKitchenTickets();
    static const RstKitchenTicketItemsTable &rstKitchenTicketItems();
    static const RstPrintJobsTable &rstPrintJobs();
    static const RstBillsTable &rstBills();
    static const RstBillPartsTable &rstBillParts();
    static const RstBillPartItemsTable &rstBillPartItems();
    static const RstPaymentsTable &rstPayments();
    static const RstPaymentAllocationsTable &rstPaymentAllocations();
    static const RstDeliveryOrdersTable &rstDeliveryOrders();
    static const RstReservationsTable &rstReservations();
    static const RstQrRequestsTable &rstQrRequests();
    static const RstQrRequestItemsTable &rstQrRequestItems();
    static const RstEventsTable &rstEvents();
    static const RstOutboxTable &rstOutbox();
    static const RstCommandLogTable &rstCommandLog();
    static const RstCountersTable &rstCounters();
    static const RstUnavailableProductsTable &rstUnavailableProducts();

    static const std::vector<db::SchemaEntity> &allSchemaEntities() { return db::allSchemaEntities(); }
    static const std::vector<const db::TableInfo *> &allTables() { return db::allTables(); }

    // Posts `fn(DbConnection &)` as one job; the task completes with its result or its exception.
    // In a coroutine, a closure that captures anything with a destructor is made as a named local
    // before the co_await: g++ 12 frees one made inside the co_await expression twice, whatever
    // run() does with it (docs/ARCHITECTURE.md).
    template <typename F>
    auto run(F fn) -> QCoro::Task<std::invoke_result_t<F &, DbConnection &>> {
        using R = std::invoke_result_t<F &, DbConnection &>;
        if constexpr (std::is_void_v<R>) {
            co_await DbJobAwaiter<F>(*_worker, &_notifier, std::move(fn));
        } else {
            co_return co_await DbJobAwaiter<F>(*_worker, &_notifier, std::move(fn));
        }
    }

    // Posts `fn(DbConnection &)` as one job inside one transaction: committed when it returns,
    // rolled back when it throws (the exception then reaches the awaiting caller).
    template <typename F>
    auto transaction(F fn) -> QCoro::Task<std::invoke_result_t<F &, DbConnection &>> {
        return run([fn = std::move(fn)](DbConnection &c) mutable { return c.transaction([&] { return fn(c); }); });
    }

    // A query that runs now and again after every commit touching one of `tables`.
    template <typename R>
    std::unique_ptr<QueryWatch<R>> watch(QSet<QString> tables, std::function<R(DbConnection &)> query,
                                         QObject *parent = nullptr) {
        return std::make_unique<QueryWatch<R>>(
            _notifier, std::move(tables), [this, query = std::move(query)] { return run(query); }, parent);
    }

    // Tells every watcher of these tables that they changed (after raw replacements of table
    // contents that the connection did not see as writes); markAllTablesChanged for all tables.
    void markTablesChanged(const QSet<QString> &tables);
    void markAllTablesChanged();

    TableChangeNotifier &tableChanges() { return _notifier; }

private:
    TableChangeNotifier _notifier; // lives on the UI thread; also resumes the awaiting coroutines
    std::unique_ptr<DatabaseWorker> _worker;
};

}  // namespace kelu
