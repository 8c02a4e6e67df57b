// The generated table family over a real file: integrity checks before any SQL, defaults,
// absent versus present-NULL, upserts, partial updates, date-times as whole seconds, reading by
// column name, record equality and text forms.
#include "db_test_support.h"

#include "data/db/tables/held_orders.h"
#include "data/db/tables/price_types.h"
#include "data/db/tables/product_prices.h"
#include "data/db/tables/products.h"
#include "data/db/tables/sequences.h"
#include "data/db/tables/sync_meta.h"

#include <QTimeZone>

namespace kelu {

using TableRecords = DbTest;

namespace {

// These short names return references to the shared table descriptions and make no copies.
const SyncMetaTable &syncMeta() { return AppDatabase::syncMeta(); }
const SequencesTable &sequences() { return AppDatabase::sequences(); }
const ProductsTable &products() { return AppDatabase::products(); }

// Runs a write that must be refused and returns the error text for closer checks. An error of
// another kind is reported, but its text is still returned. An exception that is not a DbError
// passes through to the caller.
std::string invalidDataMessage(const std::function<void()> &write) {
    try {
        write();
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::InvalidData);
        return e.what();
    }
    // ADD_FAILURE records the failure and goes on. FAIL would return without a value, which a
    // function that returns a string does not allow.
    ADD_FAILURE() << "the write should have been refused";
    return {};
}

} // namespace

TEST_F(TableRecords, RequiredColumnsAreCheckedBeforeAnySqlRuns) {
    // The three refused writes and the count share one callback, so the count sees the tables just
    // as those writes left them.
    const auto outcome = await(db().run([](DbConnection &c) {
        std::vector<std::string> messages;
        messages.push_back(invalidDataMessage([&] { syncMeta().insert(c, SyncMetaCompanion{}); }));
        // Only one half of the two-column key is given. The message must name the missing half and
        // stay silent about the other.
        messages.push_back(invalidDataMessage(
            [&] { AppDatabase::productPrices().insert(c, ProductPricesCompanion{.productId = QStringLiteral("p1")}); }));
        // A default-made QDateTime is invalid. It is present, so it must be refused as a bad value
        // and not be stored as NULL.
        messages.push_back(invalidDataMessage([&] {
            products().insert(c, ProductsCompanion::insert(QStringLiteral("p1"), {.syncedAt = QDateTime()}));
        }));
        // The three counts are added up. As none can be negative, a sum of 0 means that no table
        // got a row.
        return std::make_pair(messages, syncMeta().count(c) + products().count(c) + AppDatabase::productPrices().count(c));
    }));
    const auto &[messages, rows] = outcome;
    EXPECT_NE(messages[0].find("key: a required value is missing"), std::string::npos) << messages[0];
    // The message also shows the change record that was refused, with unset fields written as
    // absent.
    EXPECT_NE(messages[0].find("SyncMetaCompanion(key: Value.absent()"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("priceId: a required value is missing"), std::string::npos) << messages[1];
    EXPECT_EQ(messages[1].find("productId: a required"), std::string::npos) << messages[1];
    EXPECT_NE(messages[2].find("invalid date-time"), std::string::npos) << messages[2];
    EXPECT_EQ(rows, 0);
}

TEST_F(TableRecords, AbsentColumnsTakeTheirDefaultsOrNull) {
    // Each insert gives only the required key, so whatever else is read back comes from the table
    // definition.
    const auto [meta, sequence, product] = await(db().run([](DbConnection &c) {
        syncMeta().insert(c, SyncMetaCompanion::insert(QStringLiteral("k")));
        sequences().insert(c, SequencesCompanion::insert(QStringLiteral("sales")));
        products().insert(c, ProductsCompanion::insert(QStringLiteral("p1")));
        return std::make_tuple(*syncMeta().selectOne(c, syncMeta().key.eq(QStringLiteral("k"))),
                               *sequences().selectOne(c, sequences().type.eq(QStringLiteral("sales"))),
                               *products().selectOne(c, products().id.eq(QStringLiteral("p1"))));
    }));
    EXPECT_FALSE(meta.value);
    // Qt treats a null and an empty QString as equal, so this matches the stored empty text.
    EXPECT_EQ(sequence.prefix, QString());
    EXPECT_EQ(sequence.nextNumber, 1);
    EXPECT_EQ(sequence.padding, 4);
    EXPECT_EQ(product.name, QString());
    EXPECT_EQ(product.salePrice, 0.0);
    EXPECT_FALSE(product.isParent);
    EXPECT_FALSE(product.canBonas);
    // The one flag here whose default is true. A default lost on the way would read as false.
    EXPECT_TRUE(product.trackStock);
    EXPECT_EQ(product.taxRate, 0.0);
    EXPECT_EQ(product.unitsJson, QStringLiteral("[]"));
    EXPECT_EQ(product.pricesJson, QStringLiteral("[]"));
    // The optionals are joined with "or", so a single one that holds a value fails the line.
    EXPECT_FALSE(product.nameEn || product.barcode || product.minSalePrice || product.groupId || product.syncedAt);
}

TEST_F(TableRecords, UpdatesAndUpsertsTouchOnlyPresentColumns) {
    const auto result = await(db().run([](DbConnection &c) {
        sequences().insert(c, SequencesCompanion::insert(QStringLiteral("sales"), {.prefix = QStringLiteral("S-")}));
        // Only the number is present in this change. The prefix S- and the padding of 4 must come
        // through the update unchanged.
        sequences().update(c, SequencesCompanion{.nextNumber = 7}, sequences().type.eq(QStringLiteral("sales")));

        syncMeta().upsert(c, SyncMetaCompanion::insert(QStringLiteral("catalog_version"), {.value = QStringLiteral("1")}));
        // The key already exists, so this becomes an update: one row must remain, with the value
        // 2.
        syncMeta().upsert(c, SyncMetaCompanion::insert(QStringLiteral("catalog_version"), {.value = QStringLiteral("2")}));

        products().upsert(c, ProductsCompanion::insert(QStringLiteral("p1"), {.name = QStringLiteral("Tea"),
                                                                               .minSalePrice = 1.5}));
        // The second upsert of p1 names only the price. Replacing the whole row would reset the
        // name to empty text and the minimum price to NULL.
        products().upsert(c, ProductsCompanion::insert(QStringLiteral("p1"), {.salePrice = 3.0})); // keeps min
        products().upsert(c, ProductsCompanion::insert(QStringLiteral("p2"), {.minSalePrice = 2.0}));
        // A NULL that is present is written, while an absent field is left alone. So this clears
        // the 2.0 that the line above stored, unlike the case of p1.
        products().upsert(c, ProductsCompanion::insert(QStringLiteral("p2"), {.minSalePrice = db::sqlNull<double>()}));
        return std::make_tuple(*sequences().selectOne(c, sequences().type.eq(QStringLiteral("sales"))),
                               syncMeta().select(c), products().select(c, {}, {products().id.asc()}));
    }));
    const auto &[sequence, meta, rows] = result;
    EXPECT_EQ(sequence.prefix, QStringLiteral("S-"));
    EXPECT_EQ(sequence.nextNumber, 7);
    EXPECT_EQ(sequence.padding, 4);
    ASSERT_EQ(meta.size(), 1u);
    EXPECT_EQ(meta.front().value, QStringLiteral("2"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, QStringLiteral("Tea"));
    EXPECT_EQ(rows[0].salePrice, 3.0);
    EXPECT_EQ(rows[0].minSalePrice, 1.5);
    EXPECT_FALSE(rows[1].minSalePrice);
}

TEST_F(TableRecords, KeysBooleansAndAutoIncrement) {
    const auto [typeId, heldIds, boolResult] = await(db().run([](DbConnection &c) {
        // The id is left out. SQLite uses a single INTEGER primary key as the row's own number and
        // gives 1 in an empty table, and insert returns it.
        const std::int64_t typeId = AppDatabase::priceTypes().insert(c, PriceTypesCompanion{.name = QStringLiteral("a")});
        const auto &held = AppDatabase::heldOrders();
        const QDateTime now = QDateTime::currentDateTime();
        const std::int64_t first = held.insert(c, HeldOrdersCompanion::insert(now));
        // The table is empty again at this point. Without AUTOINCREMENT SQLite would start over
        // and give the second cart the id of the deleted one.
        held.deleteWhere(c, held.id.eq(first));
        const std::int64_t second = held.insert(c, HeldOrdersCompanion::insert(now));
        int rc = 0;
        try {
            // Written as raw SQL so that the value 2 reaches the CHECK constraint in the table
            // itself.
            c.execute(QStringLiteral("INSERT INTO products (id, is_parent) VALUES ('x', 2)"));
        } catch (const DbError &e) {
            // The low byte is SQLite's primary error code, the higher bits tell the variant. A
            // failed CHECK may come as 275, and 275 & 0xff is 19, which is SQLITE_CONSTRAINT. If
            // nothing is thrown, `rc` stays 0 and the check below fails.
            rc = e.engineCode() & 0xff;
        }
        return std::make_tuple(typeId, std::make_pair(first, second), rc);
    }));
    EXPECT_EQ(typeId, 1);
    EXPECT_EQ(heldIds.second, heldIds.first + 1); // an id is never given out again
    EXPECT_EQ(boolResult, SQLITE_CONSTRAINT);
}

TEST_F(TableRecords, DateTimesAreWholeSecondsReadAsLocalTime) {
    // The 900 milliseconds tell cutting from rounding: 12:00:00 must come back, where rounding
    // would give 12:00:01.
    const QDateTime written(QDate(2026, 3, 14), QTime(12, 0, 0, 900));
    const QDateTime utcWritten = QDateTime(QDate(2026, 3, 14), QTime(9, 30, 15, 999), Qt::UTC);
    const auto rows = await(db().run([=](DbConnection &c) {
        products().insert(c, ProductsCompanion::insert(QStringLiteral("a"), {.syncedAt = written}));
        products().insert(c, ProductsCompanion::insert(QStringLiteral("b"), {.syncedAt = utcWritten}));
        return products().select(c, {}, {products().id.asc()});
    }));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(*rows[0].syncedAt, QDateTime(QDate(2026, 3, 14), QTime(12, 0, 0)));
    EXPECT_EQ(rows[0].syncedAt->timeSpec(), Qt::LocalTime);
    // The UTC value comes back as local time, so the instant is compared and not the clock
    // reading, which depends on the machine's time zone.
    EXPECT_EQ(rows[1].syncedAt->toSecsSinceEpoch(), utcWritten.toSecsSinceEpoch());
    EXPECT_EQ(rows[1].syncedAt->timeSpec(), Qt::LocalTime);
    const auto stored = await(db().run([](DbConnection &c) {
        return c.queryValue(QStringLiteral("SELECT synced_at FROM products WHERE id = 'a'"));
    }));
    // Reads the column without the table class, to show that it holds an integer count of seconds.
    // std::get throws if the stored value has another type.
    EXPECT_EQ(std::get<std::int64_t>(stored), written.toSecsSinceEpoch());
}

TEST_F(TableRecords, RowsAreReadByColumnNameWhateverTheOrder) {
    const auto rows = await(db().run([](DbConnection &c) {
        sequences().insert(c, SequencesCompanion::insert(QStringLiteral("receipts"),
                                                         {.prefix = QStringLiteral("C-"), .nextNumber = 9, .padding = 6}));
        std::vector<Sequence> out;
        // The columns are shuffled and one is unknown to the table. Reading by position would take
        // the padding of 6 for the type.
        c.query(QStringLiteral("SELECT padding, next_number, type, 'x' AS extra, prefix FROM sequences"), {},
                [&](DbStatement &row) { out.push_back(sequences().map(row)); });
        // A join reads each table under its prefix.
        c.query(QStringLiteral("SELECT s.padding AS \"s.padding\", s.type AS \"s.type\", s.prefix AS \"s.prefix\", "
                               "s.next_number AS \"s.next_number\" FROM sequences AS s"),
                {}, [&](DbStatement &row) { out.push_back(sequences().map(row, QStringLiteral("s"))); });
        return out;
    }));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Sequence{QStringLiteral("receipts"), QStringLiteral("C-"), 9, 6}));
    // Both ways of reading must give the same record, so the prefix changes only where the columns
    // are looked up.
    EXPECT_EQ(rows[1], rows[0]);
    // A missing column must raise an error and not be filled with a default. The row from the
    // first callback is still stored, which matters because the mapping runs only when there is a
    // row.
    EXPECT_THROW(await(db().run([](DbConnection &c) {
                     c.query(QStringLiteral("SELECT type FROM sequences"), {},
                             [&](DbStatement &row) { sequences().map(row); });
                 })),
                 DbError);
}

TEST_F(TableRecords, RowRecordsAreValuesWithATextForm) {
    const Sequence a{QStringLiteral("sales"), QStringLiteral("S-"), 2, 4};
    Sequence b = a;
    EXPECT_EQ(a, b);
    // Equal records must have equal hashes, or a hash container would not find them again.
    EXPECT_EQ(qHash(a), qHash(b));
    b.nextNumber = 3;
    EXPECT_NE(a, b);
    EXPECT_EQ(a.toString(), QStringLiteral("Sequence(type: sales, prefix: S-, nextNumber: 2, padding: 4)"));

    const SyncMetaData empty{QStringLiteral("k"), std::nullopt};
    EXPECT_EQ(empty.toString(), QStringLiteral("SyncMetaData(key: k, value: null)"));
    // With true, NULL fields are left out and only the key remains. With false, the NULL is kept
    // as a column of its own, giving 2.
    EXPECT_EQ(empty.toColumns(true).size(), 1u);
    EXPECT_EQ(empty.toColumns(false).size(), 2u);

    const auto change = SequencesCompanion::insert(QStringLiteral("sales"), {.nextNumber = 5});
    EXPECT_EQ(change.toString(), QStringLiteral("SequencesCompanion(type: Value(sales), prefix: Value.absent(), "
                                                "nextNumber: Value(5), padding: Value.absent(), rowid: Value.absent())"));
    const auto columns = change.toColumns();
    // Only present fields become columns, in the order of the table: "type" first, then
    // "next_number", with the absent prefix between them skipped.
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[1].first, QStringLiteral("next_number"));
    // Tables keyed by one INTEGER column have no rowid field.
    EXPECT_FALSE(HeldOrdersCompanion::kHasRowid);
    // A key of two columns does not stand for the row number, so this table has a separate rowid
    // that a change record may set.
    EXPECT_TRUE(ProductPricesCompanion::kHasRowid);
}

TEST_F(TableRecords, DescriptionsAndAliases) {
    const auto &t = sequences();
    EXPECT_EQ(&t, &AppDatabase::sequences()); // one description per table, kept
    const auto alias = t.createAlias(QStringLiteral("s2"));
    EXPECT_EQ(alias.aliasedName(), QStringLiteral("s2"));
    // Columns of an alias carry the alias as their qualifier, which lets one table appear twice in
    // a statement.
    EXPECT_EQ(alias.nextNumber.qualifiedName(), QStringLiteral("\"s2\".\"next_number\""));
    EXPECT_FALSE(alias == t);
    // Equality goes by the name as well as the table: an alias that has the table's own name
    // counts as the same.
    EXPECT_TRUE(t.createAlias(QStringLiteral("sequences")) == t);
    ASSERT_EQ(t.$primaryKey().size(), 1u);
    EXPECT_STREQ(t.$primaryKey().front().name(), "type");
    // The alias is captured by value, so the callback works on its own copy. The default row
    // satisfies both conditions: its number is 1, and its prefix is empty text, which is not NULL.
    const auto rows = await(db().run([alias](DbConnection &c) {
        AppDatabase::sequences().insert(c, SequencesCompanion::insert(QStringLiteral("sales")));
        return alias.select(c, alias.nextNumber.ge(1) && !alias.prefix.isNull());
    }));
    EXPECT_EQ(rows.size(), 1u);
}

TEST_F(TableRecords, AWholeRowWritesBackThroughItsChangeRecord) {
    const auto [copied, problems] = await(db().run([](DbConnection &c) {
        products().insert(c, ProductsCompanion::insert(QStringLiteral("p1"), {.name = QStringLiteral("Tea"),
                                                                               .minSalePrice = 1.5}));
        // The row is read once and written twice under new ids, so the copies can differ from p1
        // only by what the conversion changes.
        Product row = *products().selectOne(c, products().id.eq(QStringLiteral("p1")));
        row.id = QStringLiteral("p2");
        // Without the argument, NULL fields are written as present NULLs. The other form below
        // must lead to the same stored row.
        products().insert(c, row.toCompanion());
        // NULLs left absent take the column's default, here NULL again.
        row.id = QStringLiteral("p3");
        products().insert(c, row.toCompanion(true));
        return std::make_pair(products().select(c, {}, {products().id.asc()}),
                              products().validateIntegrity(row, true).size());
    }));
    ASSERT_EQ(copied.size(), 3u);
    for (const auto &row : copied) {
        EXPECT_EQ(row.name, QStringLiteral("Tea"));
        EXPECT_EQ(row.minSalePrice, 1.5);
        EXPECT_FALSE(row.barcode);
    }
    // A row that was read from the table must pass its own integrity check, or writing it back
    // would be refused.
    EXPECT_EQ(problems, 0u);
}

}  // namespace kelu
