/*
 * Checks the manual document numbers that SequenceService hands out from the sequences table of a
 * real database file. A number is a prefix, made of a letter for the type and a mark from the
 * stored device UUID, followed by a zero-padded counter. SetUp stores the UUID before the first
 * number is asked for, since the prefix is fixed when the row of a type is created. The tests then
 * cover separate counters, rows already stored, a reopened file, many calls at once and a rollback
 * by the caller.
 */
#include "data/services/device_services_fixture.h"

#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/services/sequence_service.h"

#include <QSet>

namespace kelu {

namespace {

class SequenceServiceTest : public DeviceServicesFixture {
protected:
    // The first four characters of this UUID, in capitals, give the mark 3F2A seen in the numbers
    // below.
    void SetUp() override {
        DeviceServicesFixture::SetUp();
        finish(storage->savePrefString(QStringLiteral("device_uuid"),
                                       QStringLiteral("3f2a9c1e-7b4d-4c2a-9f00-1234567890ab")));
        open();
    }

    // (Re)opens the database on the same file, as a restart of the program does.
    void open() {
        // The service is dropped first because it shares ownership of the database; while it held
        // its share, resetting db would not destroy the old AppDatabase before the same file is
        // opened again.
        service.reset();
        db.reset();
        db = std::make_shared<AppDatabase>(DatabaseWorker::forFile(dir.filePath(QStringLiteral("kelu.db"))));
        service = std::make_unique<SequenceService>(db, storage);
    }

    QString next(const QString &type) { return valueOf(service->nextManualNumber(type)); }

    std::shared_ptr<AppDatabase> db;
    std::unique_ptr<SequenceService> service;
};

TEST_F(SequenceServiceTest, PrefixesCountersAndTheStoredRow) {
    EXPECT_EQ(next(QStringLiteral("sales")), QStringLiteral("S3F2A-0001"));
    EXPECT_EQ(next(QStringLiteral("sales")), QStringLiteral("S3F2A-0002"));
    // 2 numbers before and 98 here make 100, so the next sales number is 0101, even with other
    // types numbered in between.
    for (int i = 0; i < 98; ++i) next(QStringLiteral("sales"));
    EXPECT_EQ(next(QStringLiteral("returns")), QStringLiteral("R3F2A-0001"));
    EXPECT_EQ(next(QStringLiteral("receipts")), QStringLiteral("C3F2A-0001"));
    // A type without a letter of its own gets S like sales, but counts in its own row and so
    // starts at 0001 again.
    EXPECT_EQ(next(QStringLiteral("quotes")), QStringLiteral("S3F2A-0001"));
    EXPECT_EQ(next(QStringLiteral("sales")), QStringLiteral("S3F2A-0101"));

    const auto row = valueOf(db->run([](DbConnection &c) {
        QString text;
        c.query(QStringLiteral("SELECT prefix || '|' || next_number || '|' || padding FROM sequences "
                               "WHERE type = 'returns'"),
                {}, [&](DbStatement &s) { text = s.text(0); });
        return text;
    }));
    // The row holds the number to give next, not the last one given: after R3F2A-0001 it is 2.
    EXPECT_EQ(row, QStringLiteral("R3F2A-|2|4"));
}

TEST_F(SequenceServiceTest, StoredPaddingAndWideCounters) {
    // The rows are written before the first call, so the service has to use their prefix, counter
    // and padding instead of its defaults.
    valueOf(db->run([](DbConnection &c) {
        c.execute(QStringLiteral("INSERT INTO sequences (type, prefix, next_number, padding) VALUES "
                                 "('sales', 'S3F2A-', 123, 6), ('returns', 'R3F2A-', 100000, 4), "
                                 "('receipts', '', 7, 4)"));
        return 0;
    }));
    EXPECT_EQ(next(QStringLiteral("sales")), QStringLiteral("S3F2A-000123"));
    // The padding is a least width: 100000 has six digits and is not cut to four.
    EXPECT_EQ(next(QStringLiteral("returns")), QStringLiteral("R3F2A-100000"));
    // An empty stored prefix stays empty.
    EXPECT_EQ(next(QStringLiteral("receipts")), QStringLiteral("0007"));
}

TEST_F(SequenceServiceTest, DeviceMarks) {
    struct Case {
        const char *name;
        QString uuid;
        QString expected;
    };
    // Dashes are removed before up to four characters are taken, so "ab-cdef" gives ABCD and "a-b"
    // just AB. Without a UUID the letter and the dash remain.
    const std::vector<Case> cases = {
        {"full uuid", QStringLiteral("3f2a9c1e-0000"), QStringLiteral("S3F2A-")},
        {"dash early", QStringLiteral("ab-cdef"), QStringLiteral("SABCD-")},
        {"short", QStringLiteral("a-b"), QStringLiteral("SAB-")},
        {"none", QString(), QStringLiteral("S-")},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SequenceService::defaultPrefix(QStringLiteral("sales"), row.uuid), row.expected);
    }
    finish(storage->removePref(QStringLiteral("device_uuid")));
    // This is the first sales number of the test, so the row is created now, with the UUID already
    // gone.
    EXPECT_EQ(next(QStringLiteral("sales")), QStringLiteral("S-0001"));
    // The service does not make a UUID of its own.
    EXPECT_FALSE(storage->prefString(QStringLiteral("device_uuid")).has_value());
}

TEST_F(SequenceServiceTest, NoNumberIsHandedOutTwiceAcrossARestartOrAtOnce) {
    QSet<QString> seen;
    for (int i = 0; i < 5; ++i) seen.insert(next(QStringLiteral("sales")));

    open();  // the program starts again on the same file
    // A later change of the UUID does not change the prefix of an existing row.
    finish(storage->savePrefString(QStringLiteral("device_uuid"), QStringLiteral("ffff0000")));

    // Many at once: each call is one transaction, so none repeats.
    std::vector<QCoro::Task<QString>> running;
    // All twenty calls are made before the first result is waited for, so they compete for the
    // same row.
    for (int i = 0; i < 20; ++i) running.push_back(service->nextManualNumber(QStringLiteral("sales")));
    for (auto &task : running) {
        const QString number = valueOf(std::move(task));
        // The stored UUID now begins with ffff, yet the old mark must remain, because the prefix
        // comes from the row.
        EXPECT_TRUE(number.startsWith(QStringLiteral("S3F2A-"))) << number.toStdString();
        EXPECT_FALSE(seen.contains(number)) << number.toStdString();
        seen.insert(number);
    }
    // 5 numbers before the restart and 20 after it are 25 different ones, and 0025 is among them:
    // the counter went on from the file.
    EXPECT_EQ(seen.size(), 25);
    EXPECT_TRUE(seen.contains(QStringLiteral("S3F2A-0025")));
}

TEST_F(SequenceServiceTest, ANestedCallRollsBackWithItsCaller) {
    next(QStringLiteral("receipts"));
    // The UUID is read here and passed in, since the overload used inside the transaction works on
    // a bare connection and has no storage.
    const QString uuid = storage->prefString(QStringLiteral("device_uuid")).value_or(QString());
    auto failing = db->run([uuid](DbConnection &c) {
        return c.transaction([&]() -> int {
            // This takes 0002 inside the caller's transaction. The throw undoes the caller's work
            // and the counter together, so the next call gets 0002 and not 0003.
            SequenceService::nextManualNumber(c, QStringLiteral("receipts"), uuid);
            throw std::runtime_error("the checkout failed");
        });
    });
    EXPECT_TRUE(waitOutcome(std::move(failing)).otherError.has_value());
    // The failed checkout's number is given back with its transaction.
    EXPECT_EQ(next(QStringLiteral("receipts")), QStringLiteral("C3F2A-0002"));
}

}  // namespace

}  // namespace kelu
