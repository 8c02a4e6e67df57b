/*
 * Checks how AppLogger turns a call into a LogRecord and passes it to its sinks. The sinks here
 * replace real outputs: one throws on each write, the other copies records into a vector that the
 * test reads afterwards. The logger owns its sinks, so results have to live outside them.
 */
#include "core/logging/app_logger.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace kelu {

namespace {

// Stands for an output that fails on each record, to show that the exception stays inside the
// logger.
class ThrowingSink : public LogSink {
public:
    void write(const LogRecord &) override { throw std::runtime_error("disk on fire"); }
};

class RecordingSink : public LogSink {
public:
    // Keeps a reference, so the vector must outlive the sink; the tests declare it before the
    // logger for that reason.
    explicit RecordingSink(std::vector<LogRecord> &records) : _records(records) {}
    void write(const LogRecord &record) override { _records.push_back(record); }

private:
    std::vector<LogRecord> &_records;
};

} // namespace

TEST(AppLoggerTest, EverySinkGetsEveryRecordInOrderAndAFailingSinkStopsNothing) {
    std::vector<LogRecord> first, second;
    AppLogger logger;
    logger.addSink(std::make_unique<RecordingSink>(first));
    // Placed between the two recorders: if its exception ended the round, the second vector would
    // stay empty.
    logger.addSink(std::make_unique<ThrowingSink>());
    logger.addSink(std::make_unique<RecordingSink>(second));

    const auto before = std::chrono::system_clock::now();
    EXPECT_NO_THROW(logger.debug(LogCategory::sync, "restaurant config pulled: hub/bootstrap"));
    EXPECT_NO_THROW(logger.error(LogCategory::printing, "print job crashed", "paper out"));
    const auto after = std::chrono::system_clock::now();

    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(first[0].level(), LogLevel::debug);
    EXPECT_EQ(first[0].category(), LogCategory::sync);
    EXPECT_EQ(first[1].level(), LogLevel::error);
    EXPECT_EQ(first[1].error(), "paper out");
    EXPECT_FALSE(first[1].entityId().has_value());
    EXPECT_EQ(second[1].msg(), "print job crashed");
    // Record times are compared at microsecond precision. The earlier clock reading is cut the
    // same way, as its finer digits could otherwise put it after a record made within the same
    // microsecond.
    EXPECT_GE(first[0].ts(), std::chrono::time_point_cast<std::chrono::microseconds>(before));
    EXPECT_LE(first[1].ts(), after);
}

TEST(AppLoggerTest, WarnCarriesNoStackTrace) {
    std::vector<LogRecord> records;
    AppLogger logger;
    logger.addSink(std::make_unique<RecordingSink>(records));
    // A stack trace is passed in on purpose; the entity and error arrive, but the trace is dropped
    // at this level.
    logger.warn(LogCategory::orders, "pos open failed",
                {.entityId = "t1", .error = "busy", .stackTrace = "#0"});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].entityId(), nlohmann::ordered_json("t1"));
    EXPECT_EQ(records[0].error(), "busy");
    EXPECT_FALSE(records[0].stackTrace().has_value());
    EXPECT_EQ(&AppLogger::instance(), &AppLogger::instance());
}

}  // namespace kelu
