// A disk that fails under a commit. Each case runs through two stacks of file layers, the engine
// over the log-gathering layer and the engine over the platform's layer alone, with a layer of
// the tests at the top (it sees the engine's own calls) and one at the bottom (it sees what
// reaches the disk). A failure aimed at one of the engine's writes to the log is given where that
// write's bytes reach the disk. Both stacks must tell the caller the same, both must get on with
// the next commits of either connection, and a copy of the files taken as a crash would leave
// them must hold exactly the commits that were reported done. The same for a failing sync or
// lock, and for the power failing right after any write.
#include "data/db/wal_gathering_vfs.h"

#include "fault_vfs.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kelu {

namespace {

namespace fs = std::filesystem;

// One connection of the engine through a named layer, with extended result codes.
class Connection {
public:
    Connection(const std::string &path, const char *vfs) {
        if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path;
        sqlite3_extended_result_codes(_db, 1);
    }
    ~Connection() { sqlite3_close_v2(_db); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    int exec(const std::string &sql) { return sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr); }
    // A statement that fails leaves no transaction open behind it.
    int commit(const std::string &sql) {
        const int rc = exec(sql);
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(_db)) exec("ROLLBACK");
        return rc;
    }
    // The result code and the first column of the first row.
    std::string query(const std::string &sql) {
        sqlite3_stmt *stmt = nullptr;
        int rc = sqlite3_prepare_v2(_db, sql.c_str(), -1, &stmt, nullptr);
        std::string value;
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                if (const unsigned char *text = sqlite3_column_text(stmt, 0)) value = reinterpret_cast<const char *>(text);
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(stmt);
        return std::to_string(rc) + ":" + value;
    }

private:
    sqlite3 *_db = nullptr;
};

// The layers of one stack; the gathering layer, when there is one, between the two of the tests.
// The syncs that reach the disk are counted and may fail, but go no further.
struct Stack {
    explicit Stack(bool gathering) : top(gathering ? walGatheringVfsOver(disk.name()) : disk.name()) {}
    FaultVfs disk{nullptr, FaultVfs::Syncs::answered};
    FaultVfs top;
    const char *name() const { return top.name(); }
};

Stack &plainStack() {
    static Stack *stack = new Stack(false);  // registered layers live as long as the process
    return *stack;
}
Stack &gatheringStack() {
    static Stack *stack = new Stack(true);
    return *stack;
}

// The platform's layer for reading back what a crash left; its syncs are answered, as they add
// nothing to the files read.
const char *readBackLayer() {
    static FaultVfs *layer = new FaultVfs(nullptr, FaultVfs::Syncs::answered);
    return layer->name();
}

struct Layered {
    const char *label;
    Stack &(*stack)();
};
const Layered kStacks[] = {{"plain", plainStack}, {"gathering", gatheringStack}};

// The files as a crash leaves them (the database and its log, no shared index), opened over the
// platform's layer: the integrity check, then each step's row count as "step:rows,…".
std::string afterCrash(const std::string &from, const std::string &folder) {
    fs::create_directories(folder);
    for (const char *suffix : {"", "-wal"}) {
        std::error_code error;
        if (fs::exists(from + suffix))
            fs::copy_file(from + suffix, folder + "/db.sqlite" + suffix, fs::copy_options::overwrite_existing, error);
    }
    Connection reopened(folder + "/db.sqlite", readBackLayer());
    return reopened.query("PRAGMA integrity_check") + " " +
           reopened.query("SELECT group_concat(step || ':' || n) FROM (SELECT step, count(*) AS n FROM t GROUP BY step ORDER BY step)");
}

std::string fresh(const std::string &folder, Connection &db) {
    db.exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA wal_autocheckpoint = 0;"
            "CREATE TABLE t (id INTEGER PRIMARY KEY, step INTEGER NOT NULL, v BLOB)");
    db.exec("INSERT INTO t (step, v) VALUES (1, x'01'); PRAGMA wal_checkpoint(TRUNCATE)");
    return folder;
}

// The commit under test.
struct Shape {
    std::string label;
    std::string sql;
    int rows;
    bool smallCache = false;
};

Shape blobOfPages(int pages) {
    // One row whose value fills `pages` overflow pages of 4 KiB.
    return {std::to_string(pages) + " pages", "INSERT INTO t (step, v) VALUES (2, zeroblob(" + std::to_string(pages * 4092) + "))", 1};
}

// Rows through a cache of ten pages: the transaction writes pages into the log before its
// commit and writes some of them again, in place, at the commit.
Shape rewrittenInPlace() {
    return {"pages rewritten in place",
            "BEGIN;"
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 300)"
            " INSERT INTO t (step, v) SELECT 2, randomblob(600) FROM c;"
            "UPDATE t SET v = randomblob(500) WHERE step = 2 AND id % 7 = 0;"
            "COMMIT",
            300, true};
}

struct Outcome {
    int commit = -1;     // the commit that meets the fault
    std::string seen;    // what the other connection reads next
    int next = -1;       // the same connection's next commit
    int other = -1;      // the other connection's commit
    std::string files;   // what a crash would leave
    bool operator==(const Outcome &o) const {
        return commit == o.commit && seen == o.seen && next == o.next && other == o.other && files == o.files;
    }
};

std::ostream &operator<<(std::ostream &out, const Outcome &o) {
    return out << "{commit " << o.commit << ", seen " << o.seen << ", next " << o.next << ", other " << o.other
               << ", files " << o.files << "}";
}

// One commit of `shape` on a fresh file, with `arm` called just before it; the log writes the
// engine made for it are handed back through `engineWrites`.
Outcome runCommit(Stack &stack, const Shape &shape, const std::function<void(Stack &)> &arm, int *engineWrites = nullptr) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("db.sqlite")).toStdString();
    Outcome out;
    {
        Connection a(path, stack.name());
        fresh(path, a);
        if (shape.smallCache) a.exec("PRAGMA cache_size = 10");
        Connection b(path, stack.name());
        b.query("SELECT count(*) FROM t");
        arm(stack);
        out.commit = a.commit(shape.sql);
        if (engineWrites) *engineWrites = stack.top.count(FaultVfs::Call::LogWrite);
        stack.top.clear();
        stack.disk.clear();
        out.seen = b.query("SELECT count(*) || '/' || coalesce(sum(length(v)), 0) FROM t");
        out.next = a.commit("INSERT INTO t (step, v) VALUES (3, x'03')");
        out.other = b.commit("INSERT INTO t (step, v) VALUES (4, x'04')");
        out.files = afterCrash(path, dir.filePath(QStringLiteral("crash")).toStdString());
    }
    // Exactly the commits that were reported done.
    std::string expected = "0:ok 0:1:1";
    if (out.commit == SQLITE_OK) expected += ",2:" + std::to_string(shape.rows);
    if (out.next == SQLITE_OK) expected += ",3:1";
    if (out.other == SQLITE_OK) expected += ",4:1";
    EXPECT_EQ(out.files, expected);
    EXPECT_EQ(out.next, SQLITE_OK) << "the connection that met the fault cannot commit again";
    EXPECT_EQ(out.other, SQLITE_OK) << "another connection cannot commit after the fault";
    return out;
}

// The engine's writes to fail in turn: all of a small commit's; of a large one the first and the
// last few and some in between.
std::vector<int> writesToFail(int total, int between) {
    std::set<int> chosen;
    if (total <= 40) {
        for (int n = 1; n <= total; ++n) chosen.insert(n);
    } else {
        for (int n = 1; n <= 3; ++n) chosen.insert(n);
        for (int n = total - 3; n <= total; ++n) chosen.insert(n);
        for (int i = 1; i < between; ++i) chosen.insert(total * i / between);
    }
    return {chosen.begin(), chosen.end()};
}

void sweep(const std::vector<Shape> &shapes, int between) {
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.label);
        int total = 0;
        const Outcome clean = runCommit(plainStack(), shape, [](Stack &s) { s.top.clear(); }, &total);
        ASSERT_EQ(clean.commit, SQLITE_OK);
        ASSERT_GT(total, 0);
        for (const int n : writesToFail(total, between)) {
            // Both kinds of failure, taken in turn.
            const int code = n % 2 ? SQLITE_FULL : SQLITE_IOERR_WRITE;
            SCOPED_TRACE("the engine's log write " + std::to_string(n) + " of " + std::to_string(total) + " fails with " +
                         std::to_string(code));
            const auto arm = [n, code](Stack &s) { s.top.failWhereItLands(n, s.disk, code); };
            const Outcome plain = runCommit(plainStack(), shape, arm);
            const Outcome gathering = runCommit(gatheringStack(), shape, arm);
            EXPECT_EQ(plain.commit, code);
            EXPECT_EQ(gathering, plain);
        }
    }
}

TEST(WalFaultSweepTest, SmallCommitsFailingAtEveryWriteOfTheLog) {
    std::vector<Shape> shapes;
    for (int pages = 1; pages <= 12; ++pages) shapes.push_back(blobOfPages(pages));
    shapes.push_back(rewrittenInPlace());
    sweep(shapes, 24);
}

// Around each 4 MiB that the gathering layer holds back at most, and at the largest size.
TEST(WalFaultSweepTest, LargeCommitsFailingAtTheirFirstLastAndSomeWritesBetween) {
    std::vector<Shape> shapes;
    for (int pages = 1012; pages <= 1024; ++pages) shapes.push_back(blobOfPages(pages));
    for (int pages = 2030; pages <= 2042; ++pages) shapes.push_back(blobOfPages(pages));
    sweep(shapes, 1);
    sweep({blobOfPages(3000)}, 6);
}

// A run of commits and copies back on two connections; each step's result code.
struct Script {
    std::string path;
    std::vector<int> results;
    std::vector<int> committedBeforeCut;  // steps reported done before the power failed
};

const char *const kSteps[] = {
    "INSERT INTO t (step, v) VALUES (2, zeroblob(100))",
    "INSERT INTO t (step, v) VALUES (3, zeroblob(40 * 4092))",
    "PRAGMA wal_checkpoint",
    "INSERT INTO t (step, v) VALUES (4, zeroblob(300 * 4092))",
    "PRAGMA wal_checkpoint(TRUNCATE)",
    "INSERT INTO t (step, v) VALUES (5, x'05')",
    "BEGIN; WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 20)"
    " INSERT INTO t (step, v) SELECT 6, randomblob(3000) FROM c; COMMIT",
};
constexpr int kStepCount = int(std::size(kSteps));
// The row each step adds, when it is a commit (step numbers as in the table).
int stepOf(int index) {
    const int steps[] = {2, 3, 0, 4, 0, 5, 6};
    return steps[index];
}
int rowsOf(int step) { return step == 6 ? 20 : 1; }

Script runScript(Stack &stack, const std::string &folder, const std::function<void(Stack &)> &arm) {
    Script script;
    fs::create_directories(folder);
    script.path = folder + "/db.sqlite";
    Connection a(script.path, stack.name());
    fresh(folder, a);
    Connection b(script.path, stack.name());
    b.query("SELECT count(*) FROM t");
    arm(stack);
    for (int i = 0; i < kStepCount; ++i) {
        Connection &db = i % 2 ? b : a;
        script.results.push_back(db.commit(kSteps[i]));
        if (script.results.back() == SQLITE_OK && stepOf(i) && !stack.disk.fired()) script.committedBeforeCut.push_back(stepOf(i));
    }
    return script;
}

std::string rowsOfSteps(const std::vector<int> &steps) {
    std::string out = "1:1";
    for (const int step : steps) out += "," + std::to_string(step) + ":" + std::to_string(rowsOf(step));
    return out;
}

TEST(WalFaultSweepTest, AFailingSyncOrLockIsHeardAlikeAndLosesNoReportedCommit) {
    struct Kind {
        const char *label;
        FaultVfs::Call call;
        int code;
    };
    for (const Kind kind : {Kind{"sync", FaultVfs::Call::Sync, SQLITE_IOERR_FSYNC}, Kind{"lock", FaultVfs::Call::Lock, SQLITE_IOERR_LOCK},
                            Kind{"sync on a full disk", FaultVfs::Call::Sync, SQLITE_FULL}}) {
        SCOPED_TRACE(kind.label);
        int total = 0;
        {
            QTemporaryDir dir;
            runScript(plainStack(), dir.path().toStdString(), [](Stack &s) { s.disk.clear(); });
            total = plainStack().disk.count(kind.call);
        }
        ASSERT_GT(total, 0);
        for (int n = 1; n <= total; ++n) {
            SCOPED_TRACE(std::string(kind.label) + " " + std::to_string(n) + " of " + std::to_string(total));
            std::vector<int> results[2];
            std::string files[2];
            for (int s = 0; s < 2; ++s) {
                QTemporaryDir dir;
                Stack &stack = kStacks[s].stack();
                const Script script = runScript(stack, dir.path().toStdString(), [&](Stack &st) { st.disk.failNth(kind.call, n, kind.code); });
                stack.disk.clear();
                results[s] = script.results;
                std::vector<int> done;
                for (int i = 0; i < kStepCount; ++i)
                    if (script.results[i] == SQLITE_OK && stepOf(i)) done.push_back(stepOf(i));
                files[s] = afterCrash(script.path, dir.filePath(QStringLiteral("crash")).toStdString());
                EXPECT_EQ(files[s], "0:ok 0:" + rowsOfSteps(done)) << kStacks[s].label;
            }
            EXPECT_EQ(results[1], results[0]);
            EXPECT_EQ(files[1], files[0]);
        }
    }
}

TEST(WalFaultSweepTest, APowerCutAfterAnyWriteLeavesTheCommitsReportedBeforeIt) {
    for (const Layered &layered : kStacks) {
        SCOPED_TRACE(layered.label);
        Stack &stack = layered.stack();
        int total = 0;
        {
            QTemporaryDir dir;
            runScript(stack, dir.path().toStdString(), [](Stack &s) { s.disk.clear(); });
            total = stack.disk.count(FaultVfs::Call::Write);
        }
        ASSERT_GT(total, 0);
        // Every write of the gathering stack; of the plain one (three times as many), every third.
        const int stride = std::max(1, total / 400);
        for (int n = 1; n <= total; n += stride) {
            SCOPED_TRACE("the power fails after write " + std::to_string(n) + " of " + std::to_string(total));
            QTemporaryDir dir;
            const std::string cut = dir.filePath(QStringLiteral("cut")).toStdString();
            const Script script = runScript(stack, dir.filePath(QStringLiteral("live")).toStdString(), [&](Stack &s) { s.disk.cutPowerAfter(n, cut); });
            ASSERT_TRUE(stack.disk.fired());
            stack.disk.clear();
            for (const int rc : script.results) EXPECT_EQ(rc, SQLITE_OK);
            // What survives is every commit reported before the cut, and then some of the later ones
            // in their order, each whole.
            Connection reopened(cut + "/db.sqlite", readBackLayer());
            EXPECT_EQ(reopened.query("PRAGMA integrity_check"), "0:ok");
            const std::string present =
                reopened.query("SELECT group_concat(step || ':' || n) FROM (SELECT step, count(*) AS n FROM t GROUP BY step ORDER BY step)");
            std::vector<int> prefix = script.committedBeforeCut;
            std::vector<std::string> allowed{"0:" + rowsOfSteps(prefix)};
            for (int i = 0; i < kStepCount; ++i) {
                const int step = stepOf(i);
                if (!step || std::find(prefix.begin(), prefix.end(), step) != prefix.end()) continue;
                if (!prefix.empty() && step < prefix.back()) continue;
                prefix.push_back(step);
                allowed.push_back("0:" + rowsOfSteps(prefix));
            }
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), present), allowed.end()) << present;
        }
    }
}

}  // namespace

}  // namespace kelu
