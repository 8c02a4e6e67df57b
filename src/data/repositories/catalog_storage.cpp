/*
 * Writes catalog data into the local tables by two routes. applyReply takes a parsed reply, maps
 * one part after another through CatalogMapping and hands the rows to the write functions, all
 * within one transaction. writeStreamedItems takes the raw envelope instead: a reader thread turns
 * elements into products, a bounded queue carries them over, and the calling thread writes them
 * through CatalogProductWriter. The connection is used on the calling thread alone. After a
 * streamed write, applyReply stores the rest from the returned envelope, so both belong in the
 * same outer transaction.
 */
#include "data/repositories/catalog_storage.h"

#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/repositories/catalog_item_reader.h"
#include "data/repositories/catalog_product_writer.h"

#include "base/stream/hand_off_queue.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace kelu {

namespace {

using Clock = std::chrono::steady_clock;

// Adds the time a piece of work took to one of the counters.
template <typename F> auto timed(std::chrono::nanoseconds *into, F &&fn) {
    // The time is added by a destructor, so it counts even when `fn` throws and the result of `fn`
    // passes through untouched. With a null counter the work simply runs untimed.
    const auto start = Clock::now();
    struct Add {
        std::chrono::nanoseconds *into;
        Clock::time_point start;
        ~Add() {
            if (into) *into += Clock::now() - start;
        }
    } add{into, start};
    return fn();
}

// Deletes the rows of `table` whose integer `id` column is not among `keep`.
void pruneIntegerIds(DbConnection &c, const char *table, const std::set<std::int64_t> &keep) {
    // The ids are collected first and deleted once the query has ended, so no row goes from under
    // the running SELECT. With 1, 2 and 3 stored and 1 and 3 in `keep`, only 2 is deleted.
    std::vector<std::int64_t> stale;
    c.query(QStringLiteral("SELECT id FROM \"%1\"").arg(QLatin1String(table)), {},
            [&](DbStatement &row) {
                const std::int64_t id = row.int64(0);
                if (!keep.count(id)) stale.push_back(id);
            });
    const QString sql = QStringLiteral("DELETE FROM \"%1\" WHERE id = ?").arg(QLatin1String(table));
    for (std::int64_t id : stale) c.execute(sql, {db::SqlValue(id)});
    // The table is marked only when a row was stale, so a prune that finds nothing reports no
    // change.
    if (!stale.empty()) c.markChanged(table);
}

} // namespace

// Opens no transaction: the caller's must cover both this and the writes that follow, or a failure
// in between would leave the tables empty.
void CatalogStorage::clearForFullDownload(DbConnection &c, bool products, bool customers) {
    if (products) {
        c.execute(QStringLiteral("DELETE FROM product_prices"));
        c.execute(QStringLiteral("DELETE FROM products"));
        c.markChanged("product_prices");
        c.markChanged("products");
    }
    if (customers) {
        c.execute(QStringLiteral("DELETE FROM customers"));
        c.markChanged("customers");
    }
}

void CatalogStorage::writeGroups(DbConnection &c, const std::vector<ProductGroupsCompanion> &rows) {
    // With no rows the keep set would be empty and the prune below would delete every stored
    // group.
    if (rows.empty()) return;
    std::set<std::int64_t> ids;
    // Every row must have its id set, since it is read here without a check.
    for (const auto &row : rows) ids.insert(*row.id);
    pruneIntegerIds(c, "product_groups", ids);
    const auto &table = AppDatabase::productGroups();
    for (const auto &row : rows) table.upsert(c, row);
}

void CatalogStorage::writeItems(DbConnection &c, const CatalogItemRows &rows, const QDateTime &now) {
    // The writer puts several products into one statement, so finish has to follow the last write.
    CatalogProductWriter writer(c, now);
    for (const auto &row : rows.products) writer.write(row);
    writer.finish();
}

// Rows not in the list stay as they are; on a full download the table was emptied before this
// runs.
void CatalogStorage::writeCustomers(DbConnection &c, const std::vector<CustomersCompanion> &rows) {
    const auto &table = AppDatabase::customers();
    for (const auto &row : rows) table.upsert(c, row);
}

void CatalogStorage::applyRemovals(DbConnection &c, const CatalogRemovals &removals) {
    if (removals.empty()) return;
    // Within applyReply this nests in the transaction already open; called alone, it makes a
    // product disappear together with its prices and quick products or not at all.
    c.transaction([&] {
        for (const QString &id : removals.products) {
            const std::vector<db::SqlValue> args{db::SqlValue(id)};
            c.execute(QStringLiteral("DELETE FROM products WHERE id = ?"), args);
            c.execute(QStringLiteral("DELETE FROM product_prices WHERE product_id = ?"), args);
            c.execute(QStringLiteral("DELETE FROM quick_products WHERE product_id = ?"), args);
        }
        for (std::int64_t id : removals.customers)
            c.execute(QStringLiteral("DELETE FROM customers WHERE id = ?"), {db::SqlValue(id)});
        // The marks follow the received lists, not the rows deleted: an id that is not stored
        // still marks its tables.
        if (!removals.products.empty()) {
            c.markChanged("products");
            c.markChanged("product_prices");
            c.markChanged("quick_products");
        }
        if (!removals.customers.empty()) c.markChanged("customers");
    });
}

void CatalogStorage::replaceQuickProducts(DbConnection &c, const std::vector<QuickProductsCompanion> &rows) {
    c.transaction([&] {
        // Runs for an empty list too, which therefore empties the table, unlike writeGroups and
        // writePrintTemplates.
        c.execute(QStringLiteral("DELETE FROM quick_products"));
        c.markChanged("quick_products");
        const auto &table = AppDatabase::quickProducts();
        for (const auto &row : rows) table.insert(c, row);
    });
}

void CatalogStorage::replacePromotions(DbConnection &c, const CatalogPromotionRows &rows) {
    c.transaction([&] {
        // The items go before their promotions and come back after them, so at no step does an
        // item stand without its promotion.
        c.execute(QStringLiteral("DELETE FROM promotion_items"));
        c.execute(QStringLiteral("DELETE FROM promotions"));
        c.markChanged("promotion_items");
        c.markChanged("promotions");
        const auto &promotions = AppDatabase::promotions();
        for (const auto &row : rows.promotions) promotions.insert(c, row);
        const auto &items = AppDatabase::promotionItems();
        for (const auto &row : rows.items) items.insert(c, row);
    });
}

void CatalogStorage::writePrintTemplates(DbConnection &c, const std::vector<PrintTemplatesCompanion> &rows) {
    if (rows.empty()) return;
    c.transaction([&] {
        const auto &table = AppDatabase::printTemplates();
        // The ids are gathered while the rows are written and the prune comes last; the
        // transaction keeps the state in between from being committed.
        std::set<std::int64_t> ids;
        for (const auto &row : rows) {
            table.upsert(c, row);
            ids.insert(*row.id);
        }
        pruneIntegerIds(c, "print_templates", ids);
    });
}

StreamedEnvelope CatalogStorage::writeStreamedItems(DbConnection &c, StreamedEnvelope::Source envelope, bool full,
                                                   const QDateTime &now, Timings *timings,
                                                   const std::function<void()> &abandonSource) {
    std::chrono::nanoseconds *mapping = timings ? &timings->mapping : nullptr;
    std::chrono::nanoseconds *sqlite = timings ? &timings->sqlite : nullptr;
    CatalogProductWriter writer(c, now);

    // Reading the text and writing the rows overlap, on two threads: a reader reads the body (or
    // waits for it to arrive), splits off each element's text and reads it in place into a row,
    // and this thread writes the rows. Nothing of the list is held beyond the queue's few hundred
    // rows.
    // Each product is made once and handed between the threads as it is: only the pointer moves.
    struct Mapped {
        // An element with listStart set carries no product: it marks the place in the queue where
        // the list begins.
        bool listStart = false;
        std::unique_ptr<CatalogProduct> product;
    };
    struct Stop {};  // the writer gave up: the reader ends without reading further
    HandOffQueue<Mapped> mapped(256, 64);
    // Written products go back to the reader, which reads the next ones into them: their long
    // texts are allocated once on its thread, not made there and freed on this one. The spare
    // ones are as many as are on their way at most.
    struct Spare {
        // Guards the shared list only. Both threads move pointers in or out under it and fill or
        // write the products outside it.
        std::mutex mutex;
        std::vector<std::unique_ptr<CatalogProduct>> products;
    } spare;
    // `read` and `readingTime` are written by the reader thread and looked at here only after
    // join, so they need no lock.
    StreamedEnvelope read;
    std::chrono::nanoseconds readingTime{0};
    std::thread reader([&] {
        try {
            // The reader's private stock, refilled only when used up: after taking three spare
            // products, the next three elements need no lock.
            std::vector<std::unique_ptr<CatalogProduct>> mine;
            read = StreamedEnvelope::readTexts(
                envelope, "items",
                [&] {
                    // The marker travels through the same queue as the products, so the tables are
                    // emptied on the writing thread and before the list's first product is
                    // written.
                    if (!mapped.push(Mapped{true, nullptr})) throw Stop{};
                },
                [&](std::string_view item) {
                    if (mine.empty()) {
                        std::lock_guard lock(spare.mutex);
                        mine.swap(spare.products);
                    }
                    std::unique_ptr<CatalogProduct> product;
                    if (mine.empty()) {
                        product = std::make_unique<CatalogProduct>();
                    } else {
                        product = std::move(mine.back());
                        mine.pop_back();
                    }
                    // Only the reading of the element is timed, not the wait for the body or for
                    // room in the queue. A reused product is read over in place.
                    const bool found = timed(&readingTime, [&] { return CatalogItemReader::product(item, *product); });
                    // An element that yields no product is not queued; its object stays in stock
                    // for the next one.
                    if (!found) {
                        mine.push_back(std::move(product));
                        return;
                    }
                    if (!mapped.push(Mapped{false, std::move(product)})) throw Stop{};
                });
            // Tells the writing thread that no more elements come, which lets its loop end.
            mapped.close();
        } catch (const Stop &) {
        } catch (...) {
            // An exception leaving the thread's function would terminate the program, so it is
            // handed over through the queue. Stop needs no handing over: the writing thread is
            // already failing with an exception of its own.
            mapped.fail(std::current_exception());
        }
    });

    try {
        std::vector<Mapped> batch;
        std::vector<std::unique_ptr<CatalogProduct>> spent;
        // The writer puts the products it is done with into `spent`, from where they return to the
        // reader.
        writer.handBackTo(&spent);
        while (mapped.takeAll(batch)) {
            timed(sqlite, [&] {
                for (Mapped &element : batch) {
                    // Only products and prices are emptied here; customers are left to applyReply,
                    // which knows whether the reply holds their list.
                    if (!element.listStart) writer.write(std::move(element.product));
                    else if (full) clearForFullDownload(c, true, false);
                }
            });
            if (!spent.empty()) {
                std::lock_guard lock(spare.mutex);
                // If the reader has taken all spare products, the whole list changes hands by a
                // swap; otherwise the pointers are appended, and the emptied ones left behind are
                // cleared below.
                if (spare.products.empty()) spare.products.swap(spent);
                else std::move(spent.begin(), spent.end(), std::back_inserter(spare.products));
                spent.clear();
            }
        }
        // Finishing may still hand products back, so it comes while `spent` is attached.
        timed(sqlite, [&] { writer.finish(); });
        // `spent` ends with this block while the writer lives on, so the pointer is withdrawn
        // first.
        writer.handBackTo(nullptr);
    } catch (...) {
        writer.handBackTo(nullptr);
        // The order matters: cancel releases a reader waiting for room in the queue, abandonSource
        // one waiting for the body, and only then can join return. Without the join, destroying
        // the running thread object would terminate the program.
        mapped.cancel();
        if (abandonSource) abandonSource();  // a reader waiting for more of the body wakes
        reader.join();
        throw;
    }
    // From here on the reader's results may be read.
    reader.join();
    if (mapping) *mapping += readingTime;
    return read;
}

std::int64_t CatalogStorage::applyReply(DbConnection &c, const Json &reply, bool full, const QDateTime &now,
                                        Timings *timings) {
    std::chrono::nanoseconds *mapping = timings ? &timings->mapping : nullptr;
    std::chrono::nanoseconds *sqlite = timings ? &timings->sqlite : nullptr;
    const Json &items = jsonField(reply, "items");
    const Json &customers = jsonField(reply, "customers");

    // One transaction around all parts: an exception from any of them undoes the emptying and the
    // parts already written.
    return c.transaction([&]() -> std::int64_t {
        // After a streamed write the reply has no "items", so the products just written are not
        // emptied again; customers are still emptied when their list is there.
        if (full) timed(sqlite, [&] { clearForFullDownload(c, items.is_array(), customers.is_array()); });

        auto groups = timed(mapping, [&] { return CatalogMapping::groups(jsonField(reply, "groups"), now); });
        timed(sqlite, [&] { writeGroups(c, groups); });

        auto itemRows = timed(mapping, [&] { return CatalogMapping::items(items); });
        timed(sqlite, [&] { writeItems(c, itemRows, now); });

        auto customerRows = timed(mapping, [&] { return CatalogMapping::customers(customers, now); });
        timed(sqlite, [&] { writeCustomers(c, customerRows); });

        // Removals come after items and customers, so an id both sent and removed in one reply
        // ends up removed.
        auto removals = timed(mapping, [&] { return CatalogMapping::removals(jsonField(reply, "removed")); });
        timed(sqlite, [&] { applyRemovals(c, removals); });

        const Json &quick = jsonField(reply, "quick_products");
        // The check tells a missing list from an empty one: without the key the table stays, with
        // [] it is emptied. The promotions below work the same way.
        if (quick.is_array()) {
            auto rows = timed(mapping, [&] { return CatalogMapping::quickProducts(quick); });
            timed(sqlite, [&] { replaceQuickProducts(c, rows); });
        }

        const Json &promotions = jsonField(reply, "promotions");
        if (promotions.is_array()) {
            auto rows = timed(mapping, [&] { return CatalogMapping::promotions(promotions, now); });
            timed(sqlite, [&] { replacePromotions(c, rows); });
        }

        auto templates =
            timed(mapping, [&] { return CatalogMapping::printTemplates(jsonField(reply, "print_templates"), now); });
        timed(sqlite, [&] { writePrintTemplates(c, templates); });

        // Counts the elements received, not the rows written; a reply without the list, as after a
        // streamed write, gives 0.
        return items.is_array() ? std::int64_t(items.size()) : 0;
    });
}

}  // namespace kelu
