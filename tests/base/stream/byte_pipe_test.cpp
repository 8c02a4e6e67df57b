#include "base/stream/byte_pipe.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <iterator>
#include <string>
#include <thread>

namespace kelu {
namespace {

std::string readAll(BytePipe &pipe) {
    return std::string(std::istreambuf_iterator<char>(pipe.stream()), std::istreambuf_iterator<char>());
}

TEST(BytePipe, AParserReadsABodyWhileItArrivesFromAnotherThread) {
    BytePipe pipe;
    std::string body = R"({"data":{"items":[)";
    for (int i = 0; i < 2000; ++i) body += (i ? ",{\"id\":" : "{\"id\":") + std::to_string(i) + "}";
    body += "]}}";
    std::thread producer([&] {
        for (std::size_t at = 0; at < body.size(); at += 97) pipe.push(body.substr(at, 97));
        pipe.finish();
    });
    const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(pipe.stream());
    producer.join();
    EXPECT_EQ(parsed["data"]["items"].size(), 2000u);
    EXPECT_EQ(parsed["data"]["items"][1999]["id"], 1999);
    EXPECT_TRUE(pipe.finished());
    EXPECT_FALSE(pipe.failure());
}

TEST(BytePipe, TheStreamEndsWhereTheBodyWasCutAndSaysWhy) {
    BytePipe pipe;
    std::thread producer([&] {
        pipe.push("{\"data\":");
        pipe.push("[1,2");
        pipe.fail("connection reset");
        pipe.push(",3]}");  // after the failure: never read
    });
    EXPECT_EQ(readAll(pipe), "{\"data\":[1,2");
    producer.join();
    EXPECT_EQ(pipe.failure(), "connection reset");
    EXPECT_FALSE(pipe.finished());
}

TEST(BytePipe, AProducerThatFallsSilentEndsTheStreamAtTheStallLimit) {
    BytePipe pipe(std::chrono::milliseconds(50));
    pipe.push("[1,");
    EXPECT_EQ(readAll(pipe), "[1,");
    ASSERT_TRUE(pipe.failure());
    EXPECT_NE(pipe.failure()->find("time limit"), std::string::npos);
    pipe.finish();  // too late: the reader already gave up
    EXPECT_FALSE(pipe.finished());
}

TEST(BytePipe, AReaderThatStopsTellsTheProducerToStop) {
    BytePipe pipe;
    EXPECT_TRUE(pipe.push("abc"));
    pipe.stop();
    EXPECT_FALSE(pipe.push("def"));
    EXPECT_EQ(readAll(pipe), "");
    EXPECT_TRUE(pipe.failure());
}

TEST(BytePipe, AStopFromAnotherThreadEndsAReadThatWaits) {
    BytePipe pipe(std::chrono::minutes(10));  // far beyond any wait of this test
    pipe.push("[1,");
    std::atomic<bool> hadFirstChunk = false;
    std::string read;
    std::thread reader([&] {
        std::istream &in = pipe.stream();
        for (int i = 0; i < 3; ++i) read += char(in.get());
        hadFirstChunk = true;
        while (in.get() != std::char_traits<char>::eof()) read += '?';  // waits for more
    });
    while (!hadFirstChunk) std::this_thread::yield();
    pipe.stop();  // the waiting read ends now, not at the limit
    reader.join();
    EXPECT_EQ(read, "[1,");
    EXPECT_EQ(pipe.failure(), "the reader stopped");
}

}  // namespace
}  // namespace kelu
