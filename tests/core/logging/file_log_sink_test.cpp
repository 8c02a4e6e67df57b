#include "core/logging/app_logger.h"
#include "core/logging/file_log_sink.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

std::string readFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

LogRecord record(LogLevel level, std::string msg) {
    using namespace std::chrono;
    return LogRecord(sys_days{year{2026} / 5 / 6} + hours{7} + milliseconds{8}, level,
                     LogCategory::orders, std::move(msg));
}

class FileLogSinkTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(_tmp.isValid()); }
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
    EXPECT_EQ(readFile(file("app.log")),
              "{\"ts\":\"2026-05-06T07:00:00.008Z\",\"level\":\"info\",\"cat\":\"orders\",\"msg\":\"i\"}\n"
              "{\"ts\":\"2026-05-06T07:00:00.008Z\",\"level\":\"warn\",\"cat\":\"orders\",\"msg\":\"w\"}\n"
              "{\"ts\":\"2026-05-06T07:00:00.008Z\",\"level\":\"error\",\"cat\":\"orders\",\"msg\":\"e\"}\n");
}

TEST_F(FileLogSinkTest, RotatesBeforeTheAppendOnlyOnceTheFileHasReachedTheLimit) {
    const std::uintmax_t limit = 2 * 1024 * 1024;
    const std::string line =
        "{\"ts\":\"2026-05-06T07:00:00.008Z\",\"level\":\"info\",\"cat\":\"orders\",\"msg\":\"x\"}\n";

    struct Case {
        std::uintmax_t existing;
        bool rotates;
    };
    for (const Case c : {Case{limit - 1, false}, Case{limit, true}, Case{limit + 10, true}}) {
        SCOPED_TRACE(c.existing);
        fs::remove_all(dir());
        fs::create_directories(dir());
        const std::string old(c.existing, 'a');
        writeFile(file("app.log"), old);

        FileLogSink sink(dir());
        sink.write(record(LogLevel::info, "x"));
        if (c.rotates) {
            EXPECT_EQ(readFile(file("app.log")), line);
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

    FileLogSink sink(dir(), /*maxBytes=*/5);
    sink.write(record(LogLevel::warn, "w"));

    EXPECT_EQ(readFile(file("app.1.log")), "current");
    EXPECT_EQ(readFile(file("app.2.log")), "one");
    EXPECT_EQ(readFile(file("app.3.log")), "two");
    EXPECT_EQ(readFile(file("app.4.log")), "three");
    EXPECT_FALSE(fs::exists(file("app.5.log")));
    int files = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(dir())) ++files;
    EXPECT_EQ(files, 5);

    // Small limits keep rotating on every record; never more than five files.
    for (int i = 0; i < 8; ++i) sink.write(record(LogLevel::info, "r" + std::to_string(i)));
    files = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(dir())) ++files;
    EXPECT_EQ(files, 5);
    EXPECT_NE(readFile(file("app.log")).find("\"msg\":\"r7\""), std::string::npos);
    EXPECT_NE(readFile(file("app.1.log")).find("\"msg\":\"r6\""), std::string::npos);
}

TEST_F(FileLogSinkTest, UnwritableFolderAndUnwritableRecordsAreSwallowed) {
    // A regular file where the folder should be: the folder cannot be made.
    const fs::path blocker = fs::path(_tmp.path().toStdString()) / "blocker";
    writeFile(blocker, "not a folder");
    FileLogSink blocked(blocker / "logs");
    EXPECT_NO_THROW(blocked.write(record(LogLevel::error, "lost")));
    EXPECT_EQ(readFile(blocker), "not a folder");

    // A record whose data is not valid text is dropped; the next one is written.
    FileLogSink sink(dir());
    using namespace std::chrono;
    const LogRecord bad(sys_days{year{2026} / 1 / 1}, LogLevel::info, LogCategory::app, "bad",
                        {.data = ordered_json{{"name", std::string("\xc3")}}});
    EXPECT_NO_THROW(sink.write(bad));
    sink.write(record(LogLevel::info, "good"));
    const std::string text = readFile(file("app.log"));
    EXPECT_EQ(text.find("bad"), std::string::npos);
    EXPECT_NE(text.find("\"msg\":\"good\""), std::string::npos);
}

TEST_F(FileLogSinkTest, LoggerHandsRecordsToTheFileWithRedactedNestedData) {
    AppLogger logger;
    logger.addSink(std::make_unique<FileLogSink>(dir()));
    logger.debug(LogCategory::sync, "restaurant config pulled: hub/bootstrap");
    logger.warn(LogCategory::sync, "outbox flush stopped",
                {.data = ordered_json{{"amount", 5},
                                      {"staff", {{"Pin", 4321}, {"name", "Sara"}}},
                                      {"items", ordered_json::array({{{"authToken", "t"}}, 3})}},
                 .entityId = 17,
                 .error = "timeout"});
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
    ASSERT_GT(first.size(), firstTail.size());
    EXPECT_EQ(first.substr(first.size() - firstTail.size()), firstTail);
    EXPECT_EQ(first.rfind("{\"ts\":\"", 0), 0u);
    const std::string ts = ordered_json::parse(first)["ts"];
    EXPECT_EQ(ts.size() == 24 || ts.size() == 27, true) << ts;
    EXPECT_EQ(ts.back(), 'Z');

    const auto err = ordered_json::parse(second);
    EXPECT_EQ(err.dump().substr(err.dump().find("\"level\"")),
              R"("level":"error","cat":"posting","msg":"bill stuck in posting",)"
              R"("entity_id":"bill-1","error":"boom","stack":"#0 post"})");
}
