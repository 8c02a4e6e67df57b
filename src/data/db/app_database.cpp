/*
 * Joins the database worker to the notifier that tells watchers which tables changed. Construction
 * gives the worker its opener, run at the first job, and a sink for the names of changed tables.
 * The sink passes those names to the notifier's thread through a queued call, so publishing there
 * happens outside the job that made the change. The rest publishes changes by hand and gives
 * access to the shared table descriptions.
 */
#include "data/db/app_database.h"

#include "data/db/database_location.h"
#include "data/db/migration.h"
#include "data/db/tables/customers.h"
#include "data/db/tables/held_orders.h"
#include "data/db/tables/price_types.h"
#include "data/db/tables/print_templates.h"
#include "data/db/tables/product_groups.h"
#include "data/db/tables/product_prices.h"
#include "data/db/tables/products.h"
#include "data/db/tables/promotion_items.h"
#include "data/db/tables/promotions.h"
#include "data/db/tables/quick_products.h"
#include "data/db/tables/sale_invoices.h"
#include "data/db/tables/sale_receipts.h"
#include "data/db/tables/sequences.h"
#include "data/db/tables/sync_meta.h"

#include <QPointer>

namespace kelu {

std::unique_ptr<DatabaseWorker> AppDatabase::open() {
    // The folders are read here, on the UI thread; the choice and any copying run on the worker.
    const DatabaseLocation location = DatabaseLocation::forThisProgram();
    // The location is captured by value because the worker uses the closure after this function
    // has returned.
    return std::make_unique<DatabaseWorker>([location] { return location.resolve(); });
}

// The ordinary database: the opener is the migration, and the other constructor does the wiring.
AppDatabase::AppDatabase(std::unique_ptr<DatabaseWorker> connection)
    : AppDatabase(std::move(connection), [](DbConnection &c) { runMigration(c); }) {}

AppDatabase::AppDatabase(std::unique_ptr<DatabaseWorker> connection, std::function<void(DbConnection &)> opener)
    : _worker(std::move(connection)) {
    _worker->setOpener(std::move(opener));
    // The queued call may run after the notifier is gone; the QPointer then reads null, and the
    // check inside the closure skips the publish.
    QPointer<TableChangeNotifier> notifier(&_notifier);
    _worker->setChangeSink([notifier](QSet<QString> tables) {
        QMetaObject::invokeMethod(
            notifier.data(),
            [notifier, tables = std::move(tables)] {
                if (notifier) notifier->publish(tables);
            },
            Qt::QueuedConnection);
    });
}

// Members are destroyed in reverse order, which already puts _worker first; the explicit reset
// keeps that order even if the declarations are moved.
AppDatabase::~AppDatabase() {
    // The worker finishes what was queued before the notifier goes.
    _worker.reset();
}

// Publishes directly on the calling thread, without the sink's queued call, so call it on the UI
// thread, where the notifier lives.
void AppDatabase::markTablesChanged(const QSet<QString> &tables) { _notifier.publish(tables); }

void AppDatabase::markAllTablesChanged() {
    QSet<QString> tables;
    // Changes are announced by entityName, so a watch must name its tables the same way.
    for (const db::TableInfo *table : allTables()) tables.insert(QString::fromLatin1(table->entityName));
    _notifier.publish(tables);
}

// Each accessor returns a reference to a shared instance that callers do not own. They are static
// and touch neither the worker nor the file.
const ProductGroupsTable &AppDatabase::productGroups() { return ProductGroupsTable::instance(); }
const CustomersTable &AppDatabase::customers() { return CustomersTable::instance(); }
const PriceTypesTable &AppDatabase::priceTypes() { return PriceTypesTable::instance(); }
const ProductsTable &AppDatabase::products() { return ProductsTable::instance(); }
const ProductPricesTable &AppDatabase::productPrices() { return ProductPricesTable::instance(); }
const QuickProductsTable &AppDatabase::quickProducts() { return QuickProductsTable::instance(); }
const SequencesTable &AppDatabase::sequences() { return SequencesTable::instance(); }
const SaleInvoicesTable &AppDatabase::saleInvoices() { return SaleInvoicesTable::instance(); }
const SaleReceiptsTable &AppDatabase::saleReceipts() { return SaleReceiptsTable::instance(); }
const PromotionsTable &AppDatabase::promotions() { return PromotionsTable::instance(); }
const PromotionItemsTable &AppDatabase::promotionItems() { return PromotionItemsTable::instance(); }
const PrintTemplatesTable &AppDatabase::printTemplates() { return PrintTemplatesTable::instance(); }
const HeldOrdersTable &AppDatabase::heldOrders() { return HeldOrdersTable::instance(); }
const SyncMetaTable &AppDatabase::syncMeta() { return SyncMetaTable::instance(); }

}  // namespace kelu
