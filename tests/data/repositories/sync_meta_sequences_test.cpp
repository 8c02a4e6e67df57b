/*
 * Exercises the document numbering and the key/value sync metadata against the database that the
 * DbTest fixture provides. Work goes to db().run or db().transaction as a lambda that receives the
 * connection, and await turns its result into a plain value. The numbering tests draw numbers in a
 * fixed order, because a successful draw moves the counter of its series and the next expectation
 * counts on it. The metadata test does its work in one lambda and checks the collected results
 * afterwards.
 */
#include "data/db/db_test_support.h"
#include "data/db/tables/sequences.h"
#include "data/db/tables/sync_meta.h"
#include "support/wait_outcome.h"

#include <QUuid>

#include <stdexcept>

namespace kelu {

namespace {

class SyncMetaSequencesTest : public DbTest {
protected:
    // The lambda copies both texts, so it does not depend on the caller's references. The default
    // device begins with ab12, which upper-cased gives the AB12 of the expected prefixes.
    QString next(const QString &type, const QString &device = QStringLiteral("ab12cd34-0000-4000-8000-000000000000")) {
        return await(db().run([type, device](DbConnection &c) { return db::nextSequenceNumber(c, type, device); }));
    }
    std::optional<Sequence> row(const QString &type) {
        return await(db().run([type](DbConnection &c) {
            const auto &t = AppDatabase::sequences();
            return t.selectOne(c, t.type.eq(type));
        }));
    }
};

TEST_F(SyncMetaSequencesTest, EachSeriesCountsOnItsOwnWithTheDevicePrefix) {
    EXPECT_EQ(next(QStringLiteral("sales")), QStringLiteral("SAB12-0001"));
    const auto stored = row(QStringLiteral("sales"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->prefix, QStringLiteral("SAB12-"));
    // The row holds the number to hand out next, not the last one used: after 0001 it is 2.
    EXPECT_EQ(stored->nextNumber, 2);
    EXPECT_EQ(stored->padding, 4);
    // A later device id does not change the prefix of an existing series.
    EXPECT_EQ(next(QStringLiteral("sales"), QStringLiteral("ffff")), QStringLiteral("SAB12-0002"));
    EXPECT_EQ(next(QStringLiteral("receipts")), QStringLiteral("CAB12-0001"));
    EXPECT_EQ(next(QStringLiteral("returns")), QStringLiteral("RAB12-0001"));
    // The empty device changes nothing here, since the prefix comes from the row that the draw
    // before stored.
    EXPECT_EQ(next(QStringLiteral("returns"), QString()), QStringLiteral("RAB12-0002"));
    EXPECT_EQ(db::defaultSequencePrefix(QStringLiteral("sales"), QString()), QStringLiteral("S-"));
    // Dashes are dropped before the device part is cut to four characters, so a-b-c-d-e gives ABCD
    // and not A-B-.
    EXPECT_EQ(db::defaultSequencePrefix(QStringLiteral("receipts"), QStringLiteral("a-b-c-d-e")), QStringLiteral("CABCD-"));
}

TEST_F(SyncMetaSequencesTest, LongNumbersAreNotCutAndFailuresUseNoNumber) {
    await(db().run([](DbConnection &c) {
        // The counter starts beyond its padding: 12345 has five digits against a width of 4 and
        // must come out whole.
        c.execute(QStringLiteral("INSERT INTO sequences (type, prefix, next_number, padding) VALUES ('sales', 'P-', 12345, 4)"));
    }));
    EXPECT_EQ(next(QStringLiteral("sales")), QStringLiteral("P-12345"));

    // The numbering inside a transaction that then fails: the number is not used up.
    const auto failed = waitOutcome(db().transaction([](DbConnection &c) {
        db::nextSequenceNumber(c, QStringLiteral("sales"), QString());
        // Thrown after the draw, so the raised counter has to be rolled back; the next number is
        // 12346, not 12347.
        throw std::runtime_error("document not saved");
        return 0;
    }));
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(next(QStringLiteral("sales")), QStringLiteral("P-12346"));
    // Another series takes the sales letter for its prefix.
    EXPECT_EQ(next(QStringLiteral("orders")), QStringLiteral("SAB12-0001"));
}

TEST_F(SyncMetaSequencesTest, KeysHoldOneValueAndReadOrCreateKeepsTheFirst) {
    const auto result = await(db().run([](DbConnection &c) {
        db::writeSyncMeta(c, QStringLiteral("catalog_version"), QStringLiteral("1"));
        db::writeSyncMeta(c, QStringLiteral("catalog_version"), QStringLiteral("2"));
        // Not a whole number, so the integer read gives 0, the same as for a missing key, and not
        // 12.
        db::writeSyncMeta(c, QStringLiteral("rst.qr.cursor"), QStringLiteral("12x"));
        db::writeSyncMeta(c, QStringLiteral("nulled"), std::nullopt);
        const auto make = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); };
        // Each call of make would give another UUID, so two equal results show that the second
        // call returned the stored value.
        const QString epoch = db::syncMetaValueOrCreate(c, QStringLiteral("rst.hub_epoch"), make);
        const QString again = db::syncMetaValueOrCreate(c, QStringLiteral("rst.hub_epoch"), make);
        // Values in braces are evaluated from left to right, so the delete at the end runs after
        // the reads of catalog_version.
        return std::tuple{AppDatabase::syncMeta().count(c, AppDatabase::syncMeta().key.eq(QStringLiteral("catalog_version"))),
                          db::syncMetaValue(c, QStringLiteral("catalog_version")),
                          db::syncMetaInteger(c, QStringLiteral("rst.qr.cursor")),
                          db::syncMetaInteger(c, QStringLiteral("missing")),
                          db::syncMetaValue(c, QStringLiteral("nulled")), epoch == again && !epoch.isEmpty(),
                          db::deleteSyncMeta(c, {QStringLiteral("catalog_version"), QStringLiteral("absent")})};
    }));
    const auto &[rows, version, cursor, missing, nulled, stable, deleted] = result;
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(version, QStringLiteral("2"));
    EXPECT_EQ(cursor, 0);
    EXPECT_EQ(missing, 0);
    EXPECT_FALSE(nulled.has_value());
    EXPECT_TRUE(stable);
    EXPECT_EQ(deleted, 1);
}

} // namespace

}  // namespace kelu
