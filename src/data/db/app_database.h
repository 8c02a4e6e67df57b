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

class $ProductGroupsTable;
class $CustomersTable;
class $PriceTypesTable;
class $ProductsTable;
class $ProductPricesTable;
class $QuickProductsTable;
class $SequencesTable;
class $SaleInvoicesTable;
class $SaleReceiptsTable;
class $PromotionsTable;
class $PromotionItemsTable;
class $PrintTemplatesTable;
class $HeldOrdersTable;
class $SyncMetaTable;

class AppDatabase {
public:
    static constexpr int schemaVersion = db::kSchemaVersion;

    // The program's connection: a worker that chooses the file (portable or per-user, carrying
    // an older file over where that applies) as soon as it starts. Nothing waits for it.
    static std::unique_ptr<DatabaseWorker> open();

    // Takes the connection; the file is opened, created or upgraded at the first job.
    explicit AppDatabase(std::unique_ptr<DatabaseWorker> connection);
    ~AppDatabase();
    AppDatabase(const AppDatabase &) = delete;
    AppDatabase &operator=(const AppDatabase &) = delete;

    // Table accessors: one shared description per table, made on first use. Usable on any thread.
    static const $ProductGroupsTable &productGroups();
    static const $CustomersTable &customers();
    static const $PriceTypesTable &priceTypes();
    static const $ProductsTable &products();
    static const $ProductPricesTable &productPrices();
    static const $QuickProductsTable &quickProducts();
    static const $SequencesTable &sequences();
    static const $SaleInvoicesTable &saleInvoices();
    static const $SaleReceiptsTable &saleReceipts();
    static const $PromotionsTable &promotions();
    static const $PromotionItemsTable &promotionItems();
    static const $PrintTemplatesTable &printTemplates();
    static const $HeldOrdersTable &heldOrders();
    static const $SyncMetaTable &syncMeta();

    static const std::vector<db::SchemaEntity> &allSchemaEntities() { return db::allSchemaEntities(); }
    static const std::vector<const db::TableInfo *> &allTables() { return db::allTables(); }

    // Posts `fn(DbConnection &)` as one job; the task completes with its result or its exception.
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
