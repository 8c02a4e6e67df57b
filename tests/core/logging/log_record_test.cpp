/*
 * Checks how a LogRecord becomes one line of JSON. Each writing test builds a record from a fixed
 * time, a level, a category and a message, sometimes with optional details, and compares the whole
 * text, so key order and number formats count as much as the values. Redaction is exercised both
 * through toJsonLine() and directly through LogRecord::redact(), which returns a masked copy.
 */
#include "core/logging/log_record.h"

#include <gtest/gtest.h>

namespace kelu {

using nlohmann::ordered_json;
using namespace std::chrono;

namespace {

// Adds the clock parts to midnight UTC of the given date, so no local time zone enters the
// expected texts. The fraction is given in microseconds: 89000 is 0.089 s.
LogTime at(int y, unsigned mo, unsigned d, int h, int mi, int s, long long micros) {
    return sys_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s} + microseconds{micros};
}

} // namespace

TEST(LogRecordTest, MinimalRecordHasExactlyTheFourKeys) {
    LogRecord record(at(2026, 3, 4, 5, 6, 7, 89000), LogLevel::info, LogCategory::app, "started");
    EXPECT_EQ(record.toJsonLine(),
              R"({"ts":"2026-03-04T05:06:07.089Z","level":"info","cat":"app","msg":"started"})");
}

TEST(LogRecordTest, FullRecordKeepsKeyOrderAndRedactsOnlyData) {
    // 999001 microseconds is not a whole number of milliseconds, so the time is written with six
    // decimals, where 89000 gives just the three of .089.
    LogRecord record(at(2026, 12, 31, 23, 59, 59, 999001), LogLevel::error, LogCategory::printing,
                     "print job crashed",
                     {.data = ordered_json{{"amount", 5}, {"pin", 1234}, {"device_token", "abc"}},
                      .entityId = "job-7",
                      .error = "token expired",
                      .stackTrace = "#0 print()"});
    // The entity id comes out before the data although it is given after it. The error text keeps
    // the word token because masking looks at the data alone. The last piece needs the x
    // delimiter, since the text contains a closing parenthesis followed by a quote, which would
    // end a plain raw string.
    EXPECT_EQ(record.toJsonLine(),
              R"({"ts":"2026-12-31T23:59:59.999001Z","level":"error","cat":"printing",)"
              R"("msg":"print job crashed","entity_id":"job-7",)"
              R"("data":{"amount":5,"pin":"***","device_token":"***"},)"
              R"x("error":"token expired","stack":"#0 print()"})x");
    // The stored record keeps its details as given.
    EXPECT_EQ((*record.data())["pin"], 1234);
}

TEST(LogRecordTest, NumericEntityIdIsWrittenAsANumber) {
    LogRecord record(at(2026, 1, 1, 0, 0, 0, 0), LogLevel::warn, LogCategory::sync, "x",
                     {.entityId = 42});
    EXPECT_EQ(record.toJsonLine(),
              R"({"ts":"2026-01-01T00:00:00.000Z","level":"warn","cat":"sync","msg":"x","entity_id":42})");
}

TEST(LogRecordTest, RedactionMasksSecretKeysAtAnyDepthAndCase) {
    // Keys match when they contain a secret word anywhere: both "shipping" and "spinner" contain
    // "pin" and are masked. The value's type does not matter, so an object, a number, true and
    // null each become "***", while "note" stays because its key, not its text, is tested.
    const ordered_json data = ordered_json::parse(R"({
        "bill": {"Token": {"a": 1}, "total": 12.5},
        "lines": [{"PIN_code": 1, "qty": 2}, {"name": "tea"}, [ {"secretKey": true} ]],
        "Authorization": "Bearer x", "shipping": "free", "spinner": 3, "userPassword": null,
        "note": "my token is abc"
    })");
    EXPECT_EQ(LogRecord::redact(data).dump(),
              R"({"bill":{"Token":"***","total":12.5},)"
              R"("lines":[{"PIN_code":"***","qty":2},{"name":"tea"},[{"secretKey":"***"}]],)"
              R"("Authorization":"***","shipping":"***","spinner":"***","userPassword":"***",)"
              R"("note":"my token is abc"})");
}

TEST(LogRecordTest, TextThatIsNotUtf8CannotBeWritten) {
    // The bytes ff and fe cannot occur in UTF-8. The record is built outside the expectation, so
    // storing such text must succeed and the exception must come from writing the line.
    LogRecord record(at(2026, 1, 1, 0, 0, 0, 0), LogLevel::info, LogCategory::app, "x",
                     {.data = ordered_json{{"name", std::string("\xff\xfe")}}});
    EXPECT_THROW(record.toJsonLine(), nlohmann::json::exception);
}

}  // namespace kelu
