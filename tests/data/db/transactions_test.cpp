// The one connection: jobs in the order issued, transactions that nothing interleaves with,
// savepoints for nested transactions, and watches that re-run only after a commit.
#include "db_test_support.h"

#include "data/db/tables/sequences.h"
#include "data/db/tables/sync_meta.h"
#include "support/pump_until.h"

#include <QThread>

#include <atomic>
#include <mutex>

namespace kelu {

using Transactions = DbTest;

namespace {

void putMeta(DbConnection &c, const char *key) {
    AppDatabase::syncMeta().upsert(c, SyncMetaCompanion::insert(QString::fromLatin1(key), {.value = QStringLiteral("v")}));
}

std::vector<QString> metaKeys(DbConnection &c) {
    std::vector<QString> keys;
    for (const auto &row : AppDatabase::syncMeta().select(c, {}, {AppDatabase::syncMeta().key.asc()}))
        keys.push_back(row.key);
    return keys;
}

struct Boom : std::runtime_error {
    Boom() : std::runtime_error("boom") {}
};

} // namespace

TEST_F(Transactions, ANestedFailureRollsBackOnlyToItsSavepoint) {
    const auto keys = await(db().transaction([](DbConnection &c) {
        putMeta(c, "a");
        try {
            c.transaction([&] {
                putMeta(c, "b");
                c.transaction([&] { putMeta(c, "b2"); }); // kept until its parent fails
                throw Boom();
            });
        } catch (const Boom &) {
        }
        c.transaction([&] { putMeta(c, "c"); });
        EXPECT_EQ(c.transactionDepth(), 1);
        return metaKeys(c);
    }));
    EXPECT_EQ(keys, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("c")}));
    // The failure of the outer transaction undoes the nested one's committed writes too.
    EXPECT_THROW(await(db().transaction([](DbConnection &c) {
                     c.transaction([&] { putMeta(c, "d"); });
                     throw Boom();
                 })),
                 Boom);
    EXPECT_EQ(await(db().run(metaKeys)), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("c")}));
}

TEST_F(Transactions, JobsRunInTheOrderIssuedAndWaitForARunningTransaction) {
    std::atomic<bool> release{false};
    struct ReleaseOnExit {
        std::atomic<bool> &flag;
        ~ReleaseOnExit() { flag = true; } // a failed check must not leave the worker spinning
    } releaseOnExit{release};
    std::atomic<bool> transactionStarted{false};
    std::mutex mutex;
    std::vector<int> order;
    auto note = [&](int i) {
        std::lock_guard lock(mutex);
        order.push_back(i);
    };
    bool readDone = false;
    auto transaction = db().transaction([&](DbConnection &c) {
        transactionStarted = true;
        note(0);
        putMeta(c, "inside");
        while (!release) QThread::msleep(1);
        putMeta(c, "late");
    });
    // A named closure: the coroutine reads its captures after it resumes, so the closure must
    // outlive the task.
    auto reader = [&]() -> QCoro::Task<std::vector<QString>> {
        auto keys = co_await db().run([&](DbConnection &c) {
            note(1);
            return metaKeys(c);
        });
        readDone = true;
        co_return keys;
    };
    auto read = reader();
    std::vector<QCoro::Task<void>> more;
    for (int i = 2; i < 40; ++i) more.push_back(db().run([&, i](DbConnection &) { note(i); }));

    ASSERT_TRUE(pumpUntil([&] { return transactionStarted.load(); }));
    pumpEvents(40);
    EXPECT_FALSE(readDone); // issued while the transaction runs: it waits
    release = true;
    await(std::move(transaction));
    const auto keys = await(std::move(read));
    for (auto &task : more) await(std::move(task));
    // The read saw the whole committed transaction, never a part of it.
    EXPECT_EQ(keys, (std::vector<QString>{QStringLiteral("inside"), QStringLiteral("late")}));
    std::vector<int> expected(40);
    for (int i = 0; i < 40; ++i) expected[std::size_t(i)] = i;
    EXPECT_EQ(order, expected);
}

TEST_F(Transactions, StatementsIssuedBeforeTheFileIsOpenCompleteInOrder) {
    // Nothing has opened the file yet; the first job opens it, the rest queue behind it.
    std::vector<QCoro::Task<std::int64_t>> tasks;
    for (int i = 0; i < 5; ++i)
        tasks.push_back(db().run([i](DbConnection &c) {
            putMeta(c, QByteArray::number(i).constData());
            return AppDatabase::syncMeta().count(c);
        }));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(await(std::move(tasks[std::size_t(i)])), i + 1);
}

TEST_F(Transactions, AWatchReRunsAfterACommitToItsTablesOnly) {
    auto watch = db().watch<std::int64_t>({QStringLiteral("sync_meta")},
                                          [](DbConnection &c) { return AppDatabase::syncMeta().count(c); });
    // Waits for the runs expected, then lets a job pass behind everything issued so far (the
    // notices of the last commit and any re-run they started) and checks that no further run came.
    auto settle = [&](int expected) {
        EXPECT_TRUE(pumpUntil([&] { return watch->runs() >= expected; }));
        await(db().run([](DbConnection &) {}));
        QCoreApplication::processEvents();
        await(db().run([](DbConnection &) {}));
        QCoreApplication::processEvents();
        EXPECT_EQ(watch->runs(), expected);
    };
    settle(1);
    EXPECT_EQ(watch->value(), 0);

    await(db().transaction([](DbConnection &c) { putMeta(c, "a"); }));
    settle(2);
    EXPECT_EQ(watch->value(), 1);

    // A rolled-back transaction tells nobody.
    EXPECT_THROW(await(db().transaction([](DbConnection &c) {
                     putMeta(c, "b");
                     throw Boom();
                 })),
                 Boom);
    settle(2);
    // Nor does a savepoint rolled back inside a transaction that commits elsewhere.
    await(db().transaction([](DbConnection &c) {
        AppDatabase::sequences().insert(c, SequencesCompanion::insert(QStringLiteral("sales")));
        try {
            c.transaction([&] {
                putMeta(c, "c");
                throw Boom();
            });
        } catch (const Boom &) {
        }
    }));
    settle(2);

    // A raw statement outside a transaction is seen by the connection itself.
    await(db().run([](DbConnection &c) {
        c.execute(QStringLiteral("INSERT INTO sync_meta (key) VALUES ('raw')"));
    }));
    settle(3);
    EXPECT_EQ(watch->value(), 2);

    // Contents replaced behind the layer's back are announced by hand.
    db().markAllTablesChanged();
    settle(4);
}

TEST_F(Transactions, AJobThatLeavesARawTransactionOpenFailsAndIsRolledBack) {
    EXPECT_THROW(await(db().run([](DbConnection &c) {
                     c.executeScript(QStringLiteral("BEGIN"));
                     putMeta(c, "left-open");
                 })),
                 DbError);
    EXPECT_TRUE(await(db().run(metaKeys)).empty());
}

}  // namespace kelu
