// The till's hot repository calls on a catalog of 100,000 products with 2 prices each: a scan
// (main barcode, further barcode), a text search of a 3-letter fragment, a price in a price
// list, storing a 500-product page through upsertFromApi beside raw sqlite3 inserts of the same
// columns, and saving a 20-line sale with 3 tenders. "Storage" runs the synchronous code on the
// connection; "Repository" adds the job's round trip through the worker and the event loop.
// Aims: a barcode lookup under 1 ms, a search under 50 ms.
#include "base/json/json_utils.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/tables/sync_meta.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/product_storage.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/sale_storage.h"
#include "data/repositories/tender_receipts.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace kelu {

namespace {

// Times product and sale calls against one shared database file, which is filled the first time a
// benchmark asks for it and then kept for the whole run. The storage benchmarks send their
// complete timing loop to the connection as a single job, while the repository ones wait for a
// separate coroutine in every iteration, so the difference between a pair is the cost of the
// hand-over. The read benchmarks are registered ahead of the writing ones, whose new products and
// sales stay in the file. Inputs are computed from a row number, so a lookup can name a row that
// is known to exist.
constexpr int kProducts = 100'000;
// Sets both the length of page() and the item counts reported by the upsert benchmarks, so their
// products per second stay right when it changes.
constexpr int kPage = 500;

// QCoreApplication keeps references to argc and argv for its whole life, which is why they are
// static here and not locals that end with the call.
QCoreApplication &application() {
    static int argc = 1;
    static char name[] = "bench_repositories";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Picked by i % 8, so the divisor has to follow the number of words. "Cheese" alone contains
// "hee", which puts that fragment into 12,500 of the 100,000 English names.
const char *const kWords[] = {"Apple", "Banana", "Cheese", "Dates", "Eggs", "Flour", "Grapes", "Honey"};

// Pads the number to nine digits, so barcodes have one length and differ for different products:
// 42 gives 729000000042.
QString barcodeOf(int i) { return QStringLiteral("729%1").arg(i, 9, 10, QLatin1Char('0')); }

// One database file with the catalog, made once for the whole program.
struct Catalog {
    // Declared before db so that it is destroyed after it: the database is closed before its
    // directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db;

    Catalog() {
        // waitFor runs an event loop, which needs the application object. Creating it inside this
        // constructor also means that it outlives the static catalog, since statics are destroyed
        // in reverse order of completion.
        application();
        db = std::make_unique<AppDatabase>(DatabaseWorker::forFile(dir.filePath(QStringLiteral("db.sqlite"))));
        QCoro::waitFor(db->run([](DbConnection &c) {
            // One transaction for 100,000 products and 200,000 price rows; without it each insert
            // would be a commit of its own and the setup would take far longer.
            c.transaction([&] {
                for (int i = 0; i < kProducts; ++i) {
                    const QString id = QStringLiteral("p%1").arg(i);
                    // Cycles through 500 prices from 1.0 to 50.9 in steps of 0.1; product 4242
                    // gets 1.0 + 242 / 10 = 25.2.
                    const double price = 1.0 + (i % 500) / 10.0;
                    // The product's own JSON gives list 2 at nine tenths of the sale price,
                    // whereas product_prices below stores the full price: 22.68 against 25.2 for
                    // p4242. The further barcodes of product 42 are ALT42 and 42-2.
                    c.execute(QStringLiteral("INSERT INTO products (id, name, name_en, name_he, barcode, alt_barcodes, "
                                             "sale_price, group_id, prices_json) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              {id, QStringLiteral("منتج %1").arg(i),
                               QStringLiteral("Item %1 %2").arg(i).arg(QLatin1String(kWords[i % 8])),
                               QStringLiteral("פריט %1").arg(i), barcodeOf(i),
                               QStringLiteral("[\"ALT%1\",\"%2-2\"]").arg(i).arg(i), price, std::int64_t(i % 40),
                               QStringLiteral("[{\"price_list_id\":1,\"price\":%1},{\"price_list_id\":2,\"price\":%2}]")
                                   .arg(price)
                                   .arg(price * 0.9)});
                    // Rows exist for lists 1 and 2 alone, so a lookup for list 3 or 9 finds
                    // nothing in this table.
                    for (std::int64_t list : {1, 2})
                        c.execute(QStringLiteral("INSERT INTO product_prices (product_id, price_id, sale_price) VALUES (?, ?, ?)"),
                                  {id, list, price});
                }
                // List 3 has a parent and a percentage but no price on any product, which is what
                // forces the parent path in the price benchmark. List 9 is left out here
                // altogether.
                db::writeSyncMeta(c, QStringLiteral("v2_price_lists"),
                                  QStringLiteral("[{\"id\":1,\"is_primary\":true},{\"id\":2},"
                                                 "{\"id\":3,\"parent_id\":2,\"parent_adjustment_percent\":10}]"));
            });
            // Runs after the rows are committed, because ANALYZE records statistics of the data
            // present at that moment for the query planner to use.
            c.executeScript(QStringLiteral("ANALYZE"));
        }));
    }

    // Blocks until the job has finished, so a job may capture the caller's locals, such as the
    // benchmark state, by reference.
    template <typename F> auto onConnection(F fn) { return QCoro::waitFor(db->run(std::move(fn))); }
};

// Built on first use. The benchmarks call this before their loop starts, so filling the catalog is
// not part of a measured time.
Catalog &catalog() {
    static Catalog instance;
    return instance;
}

// Scans spread over the catalog, so the lookups do not all hit the same cached pages.
QString scanned(std::int64_t n) { return barcodeOf(int((n * 7919) % kProducts)); }

void BM_BarcodeMain_Storage(benchmark::State &state) {
    Catalog &cat = catalog();
    cat.onConnection([&state](DbConnection &c) {
        // Counts scans across iterations. The step 7919 shares no factor with 100,000, so all
        // products are visited before one repeats: 0, 7919, 15838, and at n = 13, 102947 wraps to
        // 2947.
        std::int64_t n = 0;
        for (auto _ : state) {
            auto found = ProductStorage::byBarcode(c, scanned(n++));
            if (!found.product) state.SkipWithError("not found");
            benchmark::DoNotOptimize(found);
        }
        return 0;
    });
}
// The loop runs inside the job, so the CPU time measured belongs to the thread that does the
// lookups.
BENCHMARK(BM_BarcodeMain_Storage)->Unit(benchmark::kMicrosecond);

void BM_BarcodeMain_Repository(benchmark::State &state) {
    Catalog &cat = catalog();
    ProductRepository repo(*cat.db);
    std::int64_t n = 0;
    for (auto _ : state) {
        auto found = QCoro::waitFor(repo.byBarcode(scanned(n++)));
        if (!found) state.SkipWithError("not found");
        benchmark::DoNotOptimize(found);
    }
}
// The calling thread mostly waits for the worker, and waiting uses no CPU time; wall time is what
// shows the full round trip.
BENCHMARK(BM_BarcodeMain_Repository)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A further barcode: no main barcode matches, so the list of further barcodes is searched.
void BM_BarcodeFurther_Storage(benchmark::State &state) {
    Catalog &cat = catalog();
    cat.onConnection([&state](DbConnection &c) {
        std::int64_t n = 0;
        for (auto _ : state) {
            // ALT0 to ALT99999 all exist in the catalog, so each scan must find a product.
            auto found = ProductStorage::byBarcode(c, QStringLiteral("ALT%1").arg((n++ * 7919) % kProducts));
            if (!found.product) state.SkipWithError("not found");
            benchmark::DoNotOptimize(found);
        }
        return 0;
    });
}
BENCHMARK(BM_BarcodeFurther_Storage)->Unit(benchmark::kMillisecond);

// range(0): 0 a fragment of many names (the 50 results come early), 1 one that no name holds
// (the whole table is read: the worst case).
void BM_SearchFragment_Storage(benchmark::State &state) {
    Catalog &cat = catalog();
    // Both fragments have three letters, so the two cases differ in how many names match and not
    // in the length of the text.
    const QString fragment = state.range(0) == 0 ? QStringLiteral("hee") : QStringLiteral("qzx");
    cat.onConnection([&state, fragment](DbConnection &c) {
        for (auto _ : state) benchmark::DoNotOptimize(ProductStorage::search(c, fragment));
        return 0;
    });
}
BENCHMARK(BM_SearchFragment_Storage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SearchFragment_Repository(benchmark::State &state) {
    Catalog &cat = catalog();
    ProductRepository repo(*cat.db);
    for (auto _ : state) benchmark::DoNotOptimize(QCoro::waitFor(repo.search(QStringLiteral("qzx"))));
}
BENCHMARK(BM_SearchFragment_Repository)->Unit(benchmark::kMillisecond)->UseRealTime();

// range(0): the price list. 2 comes from the product's own price rows, 3 from its parent list
// 2, 9 from neither (the "product_prices" row is looked up, then the sale price).
void BM_PriceFor_Storage(benchmark::State &state) {
    Catalog &cat = catalog();
    const std::int64_t list = state.range(0);
    cat.onConnection([&state, list](DbConnection &c) {
        // The dereference relies on p4242 being in the catalog, so kProducts must stay above 4242.
        // The product and the lists are read before the loop, leaving the price decision alone in
        // the timing.
        const Product product = *ProductStorage::byId(c, QStringLiteral("p4242"));
        const std::vector<PosPriceList> lists = ProductStorage::priceLists(c);
        for (auto _ : state) benchmark::DoNotOptimize(ProductStorage::priceFor(c, product, list, &lists));
        return 0;
    });
}
BENCHMARK(BM_PriceFor_Storage)->Arg(2)->Arg(3)->Arg(9)->Unit(benchmark::kMicrosecond);

// As a caller without the lists: they are read from the sync metadata each time.
void BM_PriceFor_Repository(benchmark::State &state) {
    Catalog &cat = catalog();
    ProductRepository repo(*cat.db);
    const Product product = *QCoro::waitFor(repo.byId(QStringLiteral("p4242")));
    for (auto _ : state) benchmark::DoNotOptimize(QCoro::waitFor(repo.priceFor(product, 2)));
}
BENCHMARK(BM_PriceFor_Repository)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The ids start with "new" and the barcodes with 990, so the page never touches the catalog's own
// products. The ids are the same on every pass, so rows stored once are met again by later passes
// and by the other upsert benchmarks.
const std::vector<Json> &page() {
    static const std::vector<Json> items = [] {
        std::vector<Json> out;
        for (int i = 0; i < kPage; ++i)
            out.push_back(Json{{"id", "new" + std::to_string(i)},
                               {"name", "منتج جديد " + std::to_string(i)},
                               {"barcode", "990" + std::to_string(100000 + i)},
                               {"group_id", i % 40},
                               {"sale_price", "12.50"}});
        return out;
    }();
    return items;
}

// Each product its own job and statement, as the product-definition sheet stores one.
void BM_UpsertFromApiPage_Repository(benchmark::State &state) {
    Catalog &cat = catalog();
    ProductRepository repo(*cat.db);
    for (auto _ : state)
        for (const Json &item : page()) benchmark::DoNotOptimize(QCoro::waitFor(repo.upsertFromApi(item)));
    state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(BM_UpsertFromApiPage_Repository)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpsertFromApiPage_StorageOneTransaction(benchmark::State &state) {
    Catalog &cat = catalog();
    cat.onConnection([&state](DbConnection &c) {
        for (auto _ : state)
            c.transaction([&] {
                // The 500 products share one commit per iteration, in contrast to the repository
                // variant above.
                for (const Json &item : page()) benchmark::DoNotOptimize(ProductStorage::upsertFromApi(c, item));
            });
        return 0;
    });
    state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(BM_UpsertFromApiPage_StorageOneTransaction)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same eleven columns with a raw sqlite3 statement (no read back); range(0) 1 runs the page
// in one transaction, 0 commits every statement on its own like the repository.
void BM_RawUpsertPage(benchmark::State &state) {
    Catalog &cat = catalog();
    const bool oneTransaction = state.range(0) == 1;
    cat.onConnection([&state, oneTransaction](DbConnection &c) {
        // The raw statement uses the same connection, and so the same file, schema and connection
        // settings as the code it is compared with.
        sqlite3 *h = c.handle();
        sqlite3_stmt *s = nullptr;
        // Prepared once and reused for all rows, so parsing the SQL is not timed. Five of the
        // columns are literal NULLs, so the bind numbers count the six placeholders and not the
        // columns: barcode is the fifth column but parameter 3.
        sqlite3_prepare_v2(h,
                           "INSERT INTO products (id, name, name_en, name_he, barcode, unit, sale_price, min_sale_price, "
                           "quantity, group_id, synced_at) VALUES (?, ?, NULL, NULL, ?, NULL, ?, NULL, NULL, ?, ?) "
                           "ON CONFLICT (id) DO UPDATE SET name = excluded.name, name_en = excluded.name_en, "
                           "name_he = excluded.name_he, barcode = excluded.barcode, unit = excluded.unit, "
                           "sale_price = excluded.sale_price, min_sale_price = excluded.min_sale_price, "
                           "quantity = excluded.quantity, group_id = excluded.group_id, synced_at = excluded.synced_at",
                           -1, &s, nullptr);
        for (auto _ : state) {
            // IMMEDIATE takes the write lock at once instead of at the first insert. Without this
            // BEGIN, SQLite commits after each statement.
            if (oneTransaction) sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (const Json &item : page()) {
                const std::string id = item["id"].get<std::string>();
                const std::string name = item["name"].get<std::string>();
                const std::string barcode = item["barcode"].get<std::string>();
                // SQLITE_TRANSIENT makes SQLite copy the text. Bindings survive a reset, while
                // these strings end with the loop body.
                sqlite3_bind_text(s, 1, id.c_str(), int(id.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(s, 2, name.c_str(), int(name.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(s, 3, barcode.c_str(), int(barcode.size()), SQLITE_TRANSIENT);
                // The number that the page carries as the text "12.50"; parsing it is not part of
                // the raw cost.
                sqlite3_bind_double(s, 4, 12.5);
                sqlite3_bind_int64(s, 5, item["group_id"].get<std::int64_t>());
                sqlite3_bind_int64(s, 6, 1'760'000'000);
                if (sqlite3_step(s) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(h));
                // A statement that has been stepped must be reset before new values can be bound
                // to it.
                sqlite3_reset(s);
            }
            if (oneTransaction) sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        }
        // The connection lives on after this benchmark, and a statement left open would stop
        // sqlite3_close from closing it.
        sqlite3_finalize(s);
        return 0;
    });
    state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(BM_RawUpsertPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Builds a new sale and replaces the contents of receipts with the rows for its tenders. The
// random uuid makes each call a different sale, although the manual number is constant. The lines
// use products p0, p97 and so on to p1843, all in the catalog.
SaleInvoicesCompanion twentyLineSale(std::vector<SaleReceiptsCompanion> &receipts) {
    Json lines = Json::array();
    for (int i = 0; i < 20; ++i)
        lines.push_back(Json{{"product_id", "p" + std::to_string(i * 97)}, {"unit_id", nullptr}, {"qty", 1 + i % 3},
                             {"price", "4.50"}, {"discount_percent", "0"}, {"discount_amount", "0"}, {"name", "منتج"}});
    // The tenders add up to the sale's total: 100.00 + 50.00 + 30.50 = 180.5. Change the amounts
    // and the totals below together.
    std::vector<PosPayment> tenders(3);
    tenders[0].method = "cash", tenders[0].amount = "100.00";
    tenders[1].method = "card", tenders[1].amount = "50.00";
    tenders[2].method = "cheque", tenders[2].amount = "30.50";
    SaleInvoicesCompanion sale = SaleInvoicesCompanion::insert(QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                               QDateTime::currentDateTime());
    sale.manualNumber = QStringLiteral("SAB12-0001");
    sale.grandTotal = 180.5;
    sale.subtotal = 180.5;
    sale.itemsJson = QString::fromStdString(lines.dump());
    sale.paymentsJson = QString::fromStdString(PosPayment::encode(tenders));
    // Called once the sale's fields are set, with one number for each of the three tenders.
    receipts = tenderReceipts(sale, tenders, {QStringLiteral("C-1"), QStringLiteral("C-2"), QStringLiteral("C-3")});
    return sale;
}

void BM_SaveSale20Lines3Tenders_Repository(benchmark::State &state) {
    Catalog &cat = catalog();
    SaleRepository repo(*cat.db);
    for (auto _ : state) {
        // Making the uuid, the JSON and the receipts is preparation, so the clock stops for it and
        // the save alone is timed.
        state.PauseTiming();
        std::vector<SaleReceiptsCompanion> receipts;
        SaleInvoicesCompanion sale = twentyLineSale(receipts);
        state.ResumeTiming();
        QCoro::waitFor(repo.saveSale(std::move(sale), std::move(receipts)));
    }
}
BENCHMARK(BM_SaveSale20Lines3Tenders_Repository)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SaveSale20Lines3Tenders_Storage(benchmark::State &state) {
    Catalog &cat = catalog();
    cat.onConnection([&state](DbConnection &c) {
        for (auto _ : state) {
            state.PauseTiming();
            std::vector<SaleReceiptsCompanion> receipts;
            SaleInvoicesCompanion sale = twentyLineSale(receipts);
            state.ResumeTiming();
            // Saved sales are not removed, so the tables grow as the iterations go on.
            SaleStorage::saveSale(c, sale, receipts);
        }
        return 0;
    });
}
BENCHMARK(BM_SaveSale20Lines3Tenders_Storage)->Unit(benchmark::kMicrosecond);

} // namespace

}  // namespace kelu
