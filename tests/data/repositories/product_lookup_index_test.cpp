// The name search and the further-barcode lookup answer through the kept index exactly what their
// own conditions over the whole table answer. Inside a transaction the lookups read the table
// themselves, so each case is asked both ways on the same file.
#include "catalog_fixture.h"

#include "data/repositories/product_storage.h"

namespace kelu {

namespace {

// What one text finds: the ids of the name search in the order returned, and the id of the product
// the barcode lookup gives, if there is one.
struct Answers {
    std::vector<QString> search;
    std::optional<QString> barcode;
};

// Runs both lookups on the connection it is given. Whether they may use the index depends on the
// caller, by having a transaction open or not.
Answers ask(DbConnection &c, const QString &text, int limit) {
    Answers out;
    out.search = idsOf(ProductStorage::search(c, text, limit));
    if (auto found = ProductStorage::byBarcode(c, text).product) out.barcode = found->id;
    return out;
}

// Both ways: through the index, and by the conditions alone (inside a transaction).
std::pair<Answers, Answers> bothWays(AppDatabase &db, const QString &text, int limit) {
    // Both passes run in one task on one connection with no write between them, so a difference
    // can only come from the way of reading.
    return await(db.run([text, limit](DbConnection &c) {
        Answers indexed = ask(c, text, limit);
        Answers scanned = c.transaction([&] { return ask(c, text, limit); });
        return std::make_pair(indexed, scanned);
    }));
}

// A catalog of awkward names and barcode lists, stored before each test.
class ProductLookupIndexTest : public DbTest {
protected:
    // The base class goes first, because the rows below are stored through db().
    void SetUp() override {
        DbTest::SetUp();
        std::vector<ProductsCompanion> rows;
        // Arguments left out are passed on as empty optionals, so each product below spells out
        // only what it is there to test.
        const auto add = [&](const char *id, const QString &name, std::optional<QString> en = std::nullopt,
                             std::optional<QString> he = std::nullopt, std::optional<QString> barcode = std::nullopt,
                             std::optional<QString> further = std::nullopt, std::optional<QString> parent = std::nullopt) {
            ProductsCompanion row = productRow(QString::fromLatin1(id), name, std::move(barcode));
            row.nameEn.emplace(std::move(en));
            row.nameHe.emplace(std::move(he));
            row.altBarcodes.emplace(std::move(further));
            row.parentId.emplace(std::move(parent));
            rows.push_back(std::move(row));
        };
        // The second further barcode is A"B, which the stored JSON holds with a backslash before
        // the quote. Looking for the typed text in the raw column would miss it.
        add("cola", QStringLiteral("مشروب غازي"), QStringLiteral("COLA Zero"), QStringLiteral("קולה"), QStringLiteral("5000112"),
            QStringLiteral("[\"5000113\",\"A\\\"B\"]"));
        // A child of cola: the name search leaves it out though its name matches.
        add("cola-can", QStringLiteral("cola can"), std::nullopt, std::nullopt, QStringLiteral("5000114"),
            QStringLiteral("[\"5000115\"]"), QStringLiteral("cola"));
        // Accented letters in both cases. Case is ignored for ASCII letters only, so "éclair" does
        // not find "Éclair".
        add("cafe", QStringLiteral("Café Éclair"), QStringLiteral("CAFÉ"), std::nullopt, QStringLiteral("123"));
        add("cafe2", QStringLiteral("café au lait"), std::nullopt, std::nullopt, QStringLiteral("1234"),
            QStringLiteral("[\"123\",\"\\u0041BC\",\"12\\/3\"]"));
        // The list mixes a bare number, a text and a nested list, so both ways must agree on which
        // elements count as barcodes.
        add("milk", QStringLiteral("حليب طازج"), std::nullopt, QStringLiteral("חלב טרי"), QStringLiteral("729001"),
            QStringLiteral("[729002, \"729003\", [\"729004\"]]"));
        // "%" and "_" are wildcards in an SQL LIKE pattern; here they are ordinary characters of a
        // name.
        add("pct", QStringLiteral("50% off pack"), QStringLiteral("Half_price"), std::nullopt, QStringLiteral("50"));
        // The list decodes to x\y, with a single backslash.
        add("slash", QStringLiteral("back\\slash"), std::nullopt, std::nullopt, std::nullopt, QStringLiteral("[\"x\\\\y\"]"));
        // The closing bracket is missing, so this list is not valid JSON. It must not make a
        // lookup fail for the other products.
        add("broken", QStringLiteral("list"), std::nullopt, std::nullopt, std::nullopt, QStringLiteral("[\"555\""));
        // With this row 123 is the main barcode of one product and a further barcode of two
        // others.
        add("same-further", QStringLiteral("other"), std::nullopt, std::nullopt, std::nullopt, QStringLiteral("[\"123\"]"));
        // "Zero" is a barcode here and part of a name in cola. Asking for both "zero" and "Zero"
        // sets the exact barcode match apart from the name match that ignores case.
        add("barcode-only", QStringLiteral("nothing"), std::nullopt, std::nullopt, QStringLiteral("Zero"));
        // Sixty products sharing a word, more than the largest limit asked for below, so that the
        // cut is exercised. The two-digit ids make the stored order easy to read off.
        for (int i = 0; i < 60; ++i)
            add(QStringLiteral("item%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData(),
                QStringLiteral("Item %1 منتج").arg(i), std::nullopt, std::nullopt, QStringLiteral("9%1").arg(i));
        storeProducts(db(), rows);
        // Texts the program never writes but a file may hold: not UTF-8, U+FFFF, a NUL inside.
        execSql(db(), QStringLiteral("INSERT INTO products (id, name, name_en) VALUES "
                                     "('bad', CAST(X'C3' AS TEXT) || 'abc', CAST(X'A9' AS TEXT)), "
                                     "('ffff', CAST(X'EFBFBF' AS TEXT) || 'end', NULL), "
                                     "('nul', 'zz' || char(0) || 'yy', NULL), "
                                     "('blob', X'6F6B', NULL)"));
    }
};

TEST_F(ProductLookupIndexTest, AnswersAsTheConditionsOverTheWholeTable) {
    // Besides plain hits, the list has parts of codes, other letter case, wildcards, the
    // replacement character that invalid bytes may turn into, blank text and a null string.
    const QString queries[] = {
        QStringLiteral("cola"), QStringLiteral("COLA"), QStringLiteral("  CoLa "), QStringLiteral("zero"),
        QStringLiteral("Zero"), QStringLiteral("مشروب"), QStringLiteral("غازي"), QStringLiteral("קולה"),
        QStringLiteral("חלב"), QStringLiteral("café"), QStringLiteral("CAFÉ"), QStringLiteral("Café"),
        QStringLiteral("éclair"), QStringLiteral("Éclair"), QStringLiteral("ÉCLAIR"), QStringLiteral("caf"),
        QStringLiteral("123"), QStringLiteral("1234"), QStringLiteral("12"), QStringLiteral("5000112"),
        QStringLiteral("5000113"), QStringLiteral("5000114"), QStringLiteral("5000115"), QStringLiteral("A\"B"),
        QStringLiteral("a\"b"), QStringLiteral("ABC"), QStringLiteral("12/3"), QStringLiteral("729001"),
        QStringLiteral("729002"), QStringLiteral("729003"), QStringLiteral("729004"), QStringLiteral("555"),
        QStringLiteral("50"), QStringLiteral("50%"), QStringLiteral("%"), QStringLiteral("_"),
        QStringLiteral("half_"), QStringLiteral("\\"), QStringLiteral("x\\y"), QStringLiteral("Item"),
        QStringLiteral("item 5"), QStringLiteral("منتج"), QStringLiteral("9"), QStringLiteral("95"),
        QStringLiteral("abc"), QStringLiteral("©"), QStringLiteral("\uFFFD"), QStringLiteral("\uFFFDend"),
        QStringLiteral("end"), QStringLiteral("zz"), QStringLiteral("yy"), QStringLiteral("ok"), QStringLiteral("OK"),
        QStringLiteral("6000000000001"), QStringLiteral("   "), QString(),
    };
    for (const QString &query : queries) {
        // Limits 1 and 2 cut a list short, so rows found in another order would show as different
        // ids.
        for (const int limit : {1, 2, 50}) {
            SCOPED_TRACE(query.toStdString() + " limit " + std::to_string(limit));
            const auto [indexed, scanned] = bothWays(db(), query, limit);
            // Lists are compared with their order, not as sets.
            EXPECT_EQ(indexed.search, scanned.search);
            EXPECT_EQ(indexed.barcode, scanned.barcode);
        }
    }
    // The cases show what they cover: a search longer than its limit keeps the scan's order, a
    // code nobody holds finds nothing, a further barcode held by two products finds the first.
    const auto [items, itemsScanned] = bothWays(db(), QStringLiteral("item"), 50);
    // All sixty items match, and the fifty kept are the first stored, item00 to item49.
    ASSERT_EQ(items.search.size(), 50u);
    EXPECT_EQ(items.search.front(), QStringLiteral("item00"));
    EXPECT_EQ(items.search.back(), QStringLiteral("item49"));
    EXPECT_TRUE(bothWays(db(), QStringLiteral("6000000000001"), 50).first.search.empty());
    // cola is found through its English name "COLA Zero", while "cola can" is left out as a child.
    EXPECT_EQ(bothWays(db(), QStringLiteral("cola"), 50).first.search, std::vector<QString>{QStringLiteral("cola")});
    EXPECT_EQ(bothWays(db(), QStringLiteral("éclair"), 50).first.search, std::vector<QString>{});
    EXPECT_EQ(bothWays(db(), QStringLiteral("729003"), 50).first.barcode, QStringLiteral("milk"));
}

// The product is changed in turn by a store, a direct UPDATE, a rollback, another connection and a
// clearing of the catalog. Lookups between these steps would show an index that lags behind.
TEST_F(ProductLookupIndexTest, FollowsEveryChangeOfTheTable) {
    // Both helpers keep the first answer of the pair, the one asked outside a transaction.
    const auto searchIds = [&](const QString &text) { return bothWays(db(), text, 50).first.search; };
    const auto barcodeId = [&](const QString &code) { return bothWays(db(), code, 50).first.barcode; };
    // Asking before the first write means that the later answers must follow a change and cannot
    // be a first reading of the finished table.
    ASSERT_TRUE(searchIds(QStringLiteral("tahini")).empty());
    ASSERT_FALSE(barcodeId(QStringLiteral("880")).has_value());

    // A new product, then a change of its names and further barcodes.
    ProductsCompanion tahini = productRow(QStringLiteral("tahini"), QStringLiteral("Tahini"));
    tahini.altBarcodes.emplace(QStringLiteral("[\"880\"]"));
    storeProducts(db(), {tahini});
    EXPECT_EQ(searchIds(QStringLiteral("tahini")), std::vector<QString>{QStringLiteral("tahini")});
    EXPECT_EQ(barcodeId(QStringLiteral("880")), QStringLiteral("tahini"));
    // Name and code change together: the old ones must stop matching as well as the new ones
    // start.
    execSql(db(), QStringLiteral("UPDATE products SET name = 'Halva', alt_barcodes = '[\"881\"]' WHERE id = 'tahini'"));
    EXPECT_TRUE(searchIds(QStringLiteral("tahini")).empty());
    EXPECT_EQ(searchIds(QStringLiteral("halva")), std::vector<QString>{QStringLiteral("tahini")});
    EXPECT_FALSE(barcodeId(QStringLiteral("880")).has_value());
    EXPECT_EQ(barcodeId(QStringLiteral("881")), QStringLiteral("tahini"));

    // A write rolled back after the index was read inside it leaves the table as it was.
    await(db().run([](DbConnection &c) {
        // The exception leaves the transaction, which undoes the write, and is caught inside the
        // task so that await does not throw.
        try {
            c.transaction([&] {
                c.execute(QStringLiteral("UPDATE products SET name = 'Sesame' WHERE id = 'tahini'"));
                // The uncommitted name is visible here, on the connection that wrote it.
                EXPECT_EQ(idsOf(ProductStorage::search(c, QStringLiteral("sesame"))).size(), 1u);
                throw std::runtime_error("undone");
            });
        } catch (const std::runtime_error &) {
        }
    }));
    EXPECT_TRUE(searchIds(QStringLiteral("sesame")).empty());
    EXPECT_EQ(searchIds(QStringLiteral("halva")), std::vector<QString>{QStringLiteral("tahini")});

    // Another connection's commit to the file.
    {
        // A second connection to the same file, open only for this block. Its write does not pass
        // through db(), so the change has to be noticed from the database itself.
        RawDb other(path());
        other.exec("UPDATE products SET name = 'Sesame paste' WHERE id = 'tahini'");
    }
    EXPECT_EQ(searchIds(QStringLiteral("sesame")), std::vector<QString>{QStringLiteral("tahini")});

    // The whole catalog emptied.
    await(db().run([](DbConnection &c) { ProductStorage::clearCatalog(c); }));
    // Both the product just renamed and the sixty items from SetUp must be gone.
    EXPECT_TRUE(searchIds(QStringLiteral("sesame")).empty());
    EXPECT_TRUE(searchIds(QStringLiteral("item")).empty());
    EXPECT_FALSE(barcodeId(QStringLiteral("881")).has_value());
}

}  // namespace

}  // namespace kelu
