/*
 * Checks the path of a record to disk: FileLogSink turns it into one JSON line, masks secrets,
 * rotates full files and appends to app.log. The fixture gives each test a fresh temporary folder,
 * and the log folder lies two levels below it, so the sink has to create it. Most tests write a
 * record with a fixed time straight to the sink and compare the file's bytes; one goes through
 * AppLogger, where the time is the clock's. Failures to write are expected to stay inside the
 * sink.
 */
#include "core/logging/app_logger.h"
#include "core/logging/credential_mask.h"
#include "core/logging/file_log_sink.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kelu {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// Binary mode keeps line ends as they are on disk, so exact comparisons hold. A file that cannot
// be opened gives an empty string.
std::string readFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stream closes on return, so the bytes are in the file before a sink looks at its size.
void writeFile(const fs::path &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

LogRecord record(LogLevel level, std::string msg) {
    using namespace std::chrono;
    // The fixed time 2026-05-06, 7 hours and 8 milliseconds, appears in the lines as
    // 2026-05-06T07:00:00.008Z.
    return LogRecord(sys_days{year{2026} / 5 / 6} + hours{7} + milliseconds{8}, level,
                     LogCategory::orders, std::move(msg));
}

class FileLogSinkTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(_tmp.isValid()); }
    // Neither "nested" nor "logs" exists at the start, so tests that prepare files themselves have
    // to create both first.
    fs::path dir() const { return fs::path(_tmp.path().toStdString()) / "nested" / "logs"; }
    fs::path file(const char *name) const { return dir() / name; }

    QTemporaryDir _tmp;
};

} // namespace

TEST_F(FileLogSinkTest, AppendsInfoAndAboveAsLinesAndNeverDebug) {
    FileLogSink sink(dir());
    sink.write(record(LogLevel::debug, "d"));
    EXPECT_FALSE(fs::exists(dir())) << "a debug record must not even create the folder";
    sink.write(record(LogLevel::info, "i"));
    sink.write(record(LogLevel::warn, "w"));
    sink.write(record(LogLevel::error, "e"));
    sink.write(record(LogLevel::debug, "d2"));
    // The comparison is exact, so it also pins the key order, the three-digit milliseconds, the
    // newline after each record and the absence of keys for details that were not given.
    EXPECT_EQ(readFile(file("app.log")),
              "{\"ts\":\"2026-05-06T07:00:00.008Z\",\"level\":\"info\",\"cat\":\"orders\",\"msg\":\"i\"}\n"
              "{\"ts\":\"2026-05-06T07:00:00.008Z\",\"level\":\"warn\",\"cat\":\"orders\",\"msg\":\"w\"}\n"
              "{\"ts\":\"2026-05-06T07:00:00.008Z\",\"level\":\"error\",\"cat\":\"orders\",\"msg\":\"e\"}\n");
}

TEST_F(FileLogSinkTest, RotatesBeforeTheAppendOnlyOnceTheFileHasReachedTheLimit) {
    // Repeats the sink's default limit of 2 MiB, 2097152 bytes; the two have to change together.
    const std::uintmax_t limit = 2 * 1024 * 1024;
    const std::string line =
        "{\"ts\":\"2026-05-06T07:00:00.008Z\",\"level\":\"info\",\"cat\":\"orders\",\"msg\":\"x\"}\n";

    struct Case {
        std::uintmax_t existing;
        bool rotates;
    };
    // The size is checked before the append and without counting the new line. A file of 2097151
    // bytes therefore still takes the record and ends above the limit, while one of exactly
    // 2097152 is rotated first.
    for (const Case c : {Case{limit - 1, false}, Case{limit, true}, Case{limit + 10, true}}) {
        SCOPED_TRACE(c.existing);
        // Clears what the previous case left, since an old app.1.log would spoil the check that no
        // rotation took place.
        fs::remove_all(dir());
        fs::create_directories(dir());
        const std::string old(c.existing, 'a');
        writeFile(file("app.log"), old);

        FileLogSink sink(dir());
        sink.write(record(LogLevel::info, "x"));
        if (c.rotates) {
            EXPECT_EQ(readFile(file("app.log")), line);
            // The full file moves over whole; no part of the old content stays in app.log.
            EXPECT_EQ(readFile(file("app.1.log")), old);
        } else {
            EXPECT_EQ(readFile(file("app.log")), old + line);
            EXPECT_FALSE(fs::exists(file("app.1.log")));
        }
    }
}

TEST_F(FileLogSinkTest, RotationShiftsEveryFileAndDropsTheOldest) {
    fs::create_directories(dir());
    writeFile(file("app.log"), "current");
    writeFile(file("app.1.log"), "one");
    writeFile(file("app.2.log"), "two");
    writeFile(file("app.3.log"), "three");
    writeFile(file("app.4.log"), "four");

    // "current" is 7 bytes, above the limit of 5, so the first write rotates.
    FileLogSink sink(dir(), /*maxBytes=*/5);
    sink.write(record(LogLevel::warn, "w"));

    // Each file has to move up one number, starting from the oldest; moving app.log first would
    // overwrite "one" before it was shifted. The former "four" is the one that is lost.
    EXPECT_EQ(readFile(file("app.1.log")), "current");
    EXPECT_EQ(readFile(file("app.2.log")), "one");
    EXPECT_EQ(readFile(file("app.3.log")), "two");
    EXPECT_EQ(readFile(file("app.4.log")), "three");
    EXPECT_FALSE(fs::exists(file("app.5.log")));
    int files = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(dir())) ++files;
    // Five files are app.log and app.1.log to app.4.log.
    EXPECT_EQ(files, 5);

    // Small limits keep rotating on every record; never more than five files.
    for (int i = 0; i < 8; ++i) sink.write(record(LogLevel::info, "r" + std::to_string(i)));
    files = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(dir())) ++files;
    EXPECT_EQ(files, 5);
    // Each line is longer than 5 bytes, so each write finds a full file and rotates. After r0 to
    // r7 the last record stands alone in app.log and the one before it in app.1.log.
    EXPECT_NE(readFile(file("app.log")).find("\"msg\":\"r7\""), std::string::npos);
    EXPECT_NE(readFile(file("app.1.log")).find("\"msg\":\"r6\""), std::string::npos);
}

TEST_F(FileLogSinkTest, UnwritableFolderAndUnwritableRecordsAreSwallowed) {
    // A regular file where the folder should be: the folder cannot be made.
    const fs::path blocker = fs::path(_tmp.path().toStdString()) / "blocker";
    writeFile(blocker, "not a folder");
    // The path runs through a regular file, so creating the folder fails on any account, even one
    // that ignores folder permissions.
    FileLogSink blocked(blocker / "logs");
    EXPECT_NO_THROW(blocked.write(record(LogLevel::error, "lost")));
    EXPECT_EQ(readFile(blocker), "not a folder");

    // A record whose data is not valid text is dropped; the next one is written.
    FileLogSink sink(dir());
    using namespace std::chrono;
    // The byte c3 opens a two-byte UTF-8 sequence that is never completed, and the JSON library
    // throws when asked to write such text.
    const LogRecord bad(sys_days{year{2026} / 1 / 1}, LogLevel::info, LogCategory::app, "bad",
                        {.data = ordered_json{{"name", std::string("\xc3")}}});
    EXPECT_NO_THROW(sink.write(bad));
    sink.write(record(LogLevel::info, "good"));
    const std::string text = readFile(file("app.log"));
    // Not even the start of the bad record may remain, as half a line would run into the next one.
    EXPECT_EQ(text.find("bad"), std::string::npos);
    EXPECT_NE(text.find("\"msg\":\"good\""), std::string::npos);
}

TEST_F(FileLogSinkTest, LoggerHandsRecordsToTheFileWithRedactedNestedData) {
    AppLogger logger;
    logger.addSink(std::make_unique<FileLogSink>(dir()));
    logger.debug(LogCategory::sync, "restaurant config pulled: hub/bootstrap");
    // Mixes value kinds and depths: a numeric pin under a capitalised key, a token inside a list
    // element, and a plain 3 beside it. Masking has to reach the nested keys and leave their
    // neighbours unchanged.
    logger.warn(LogCategory::sync, "outbox flush stopped",
                {.data = ordered_json{{"amount", 5},
                                      {"staff", {{"Pin", 4321}, {"name", "Sara"}}},
                                      {"items", ordered_json::array({{{"authToken", "t"}}, 3})}},
                 .entityId = 17,
                 .error = "timeout"});
    // The arguments after the message are the error, the stack trace and the entity, in that
    // order, while the line writes the entity first.
    logger.error(LogCategory::posting, "bill stuck in posting", "boom", "#0 post", "bill-1");

    const std::string text = readFile(file("app.log"));
    std::istringstream lines(text);
    std::string first, second, rest;
    ASSERT_TRUE(std::getline(lines, first));
    ASSERT_TRUE(std::getline(lines, second));
    EXPECT_FALSE(std::getline(lines, rest)) << "the debug record must not reach the file";

    // The time is the clock's; everything after it is fixed.
    const std::string firstTail =
        R"(","level":"warn","cat":"sync","msg":"outbox flush stopped","entity_id":17,)"
        R"("data":{"amount":5,"staff":{"Pin":"***","name":"Sara"},"items":[{"authToken":"***"},3]},)"
        R"("error":"timeout"})";
    // Guards the subtraction below, which would wrap around if the line were shorter than the
    // expected tail.
    ASSERT_GT(first.size(), firstTail.size());
    EXPECT_EQ(first.substr(first.size() - firstTail.size()), firstTail);
    EXPECT_EQ(first.rfind("{\"ts\":\"", 0), 0u);
    const std::string ts = ordered_json::parse(first)["ts"];
    // A time with three decimals is 24 characters long, as in 2026-05-06T07:00:00.008Z; six
    // decimals make it 27. The clock decides which one appears, so both are accepted.
    EXPECT_EQ(ts.size() == 24 || ts.size() == 27, true) << ts;
    EXPECT_EQ(ts.back(), 'Z');

    const auto err = ordered_json::parse(second);
    // Cutting at "level" removes the changing time. The ordered parser keeps the keys as they
    // stood in the file, so the dump still checks their order.
    EXPECT_EQ(err.dump().substr(err.dump().find("\"level\"")),
              R"("level":"error","cat":"posting","msg":"bill stuck in posting",)"
              R"("entity_id":"bill-1","error":"boom","stack":"#0 post"})");
}

namespace {

// Like record(), but with details, and at warn level so that the file sink does not drop it.
LogRecord detailed(std::string msg, LogDetails details) {
    using namespace std::chrono;
    return LogRecord(sys_days{year{2026} / 5 / 6}, LogLevel::warn, LogCategory::sync, std::move(msg),
                     std::move(details));
}

} // namespace

// No secret reaches app.log, wherever in the record it stands; ordinary text is kept.
TEST_F(FileLogSinkTest, SecretsNeverReachTheFile) {
    // Registers a value with no key or prefix to give it away, so that it can be recognised even
    // in the middle of a sentence, an entity id or a stack trace.
    logmask::registerSecret("dev-7f3a9c1e55");
    struct Case {
        const char *name;
        LogRecord record;
        std::vector<std::string> kept;  // texts that must still be in the line
    };
    // JSON held as text is escaped again inside the log line, which is why some kept texts contain
    // \". The key rule matches part of a name without regard to case: "shipping" contains "pin"
    // and is masked too, and "Token" loses its whole object. Text that merely starts like JSON,
    // such as "{not json", stays as it is.
    const std::vector<Case> cases = {
        {"JSON body held as text",
         detailed("reply", {.data = ordered_json{{"body", R"({"ok":true,"token":"T0K3N-1","user":{"pin":"4321"}})"}}}),
         {R"(\"ok\":true)", R"(\"token\":\"***\")", R"(\"pin\":\"***\")"}},
        {"JSON list held as text",
         detailed("reply", {.data = ordered_json{{"body", R"([{"password":"hunter2"},"Bearer T0K3N-2"])"}}}),
         {R"(\"password\":\"***\")", "Bearer ***"}},
        {"bearer under an ordinary key",
         detailed("request", {.data = ordered_json{{"headers", ordered_json{{"auth", "Bearer T0K3N-3"}}}}}),
         {"Bearer ***"}},
        {"bearer in the message",
         detailed("sent Authorization: Bearer T0K3N-4 to /auth/me", {}), {"sent Authorization: Bearer ***", "/auth/me"}},
        {"device token header in the error text",
         detailed("attach failed", {.error = "HTTP 401 (X-Device-Token: T0K3N-5, retry later)"}),
         {"X-Device-Token: ***", "retry later"}},
        {"token in a query string",
         detailed("GET https://shop.example/x?token=T0K3N-6&page=2", {}), {"token=***&page=2"}},
        {"JSON in the error text",
         detailed("login failed", {.error = R"(reply {"cashier_token": "T0K3N-7", "code": 9})"}),
         {R"(\"cashier_token\": \"***\")", R"(\"code\": 9)"}},
        {"the held device token anywhere",
         detailed("device dev-7f3a9c1e55 registered",
                  {.data = ordered_json{{"note", "id dev-7f3a9c1e55"}}, .entityId = "dev-7f3a9c1e55",
                   .stackTrace = "at send(dev-7f3a9c1e55)"}),
         {"device *** registered", "id ***"}},
        {"the key rule still applies",
         detailed("x", {.data = ordered_json{{"amount", 5}, {"shipping", "x"}, {"Token", ordered_json{{"a", 1}}}}}),
         {R"("amount":5)", R"("shipping":"***")", R"("Token":"***")"}},
        {"ordinary text is left alone",
         detailed("print job crashed: paper out", {.data = ordered_json{{"note", "{not json"}, {"n", "[1,2"}}}),
         {"print job crashed: paper out", "{not json", "[1,2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The sink appends, so without this the file would still hold the lines of earlier cases.
        fs::remove_all(dir());
        FileLogSink sink(dir());
        sink.write(c.record);
        const std::string line = readFile(file("app.log"));
        // The searches for secrets would all succeed on an empty line, so a record that was
        // dropped has to fail here.
        ASSERT_FALSE(line.empty());
        // The made-up tokens share this prefix and differ only in the number at the end, so one
        // search covers them all.
        EXPECT_EQ(line.find("T0K3N"), std::string::npos) << line;
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
        EXPECT_EQ(line.find("4321"), std::string::npos) << line;
        EXPECT_EQ(line.find("dev-7f3a9c1e55"), std::string::npos) << line;
        // Guards against masking too much: a line reduced to asterisks would pass the checks above
        // but fail here.
        for (const std::string &text : c.kept) EXPECT_NE(line.find(text), std::string::npos) << text << " in " << line;
    }
}

}  // namespace kelu
