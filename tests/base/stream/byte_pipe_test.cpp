#include "base/stream/byte_pipe.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <iterator>
#include <memory>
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

// A producer that asks before each push holds at most the capacity and one chunk, however slowly
// the reader takes them; it is woken when half is taken, and every byte arrives in order.
TEST(BytePipe, AProducerThatAsksIsHeldBackWhileTheReaderLags) {
    constexpr std::size_t kCapacity = 64 * 1024;
    constexpr std::size_t kChunk = 4096;
    BytePipe pipe(std::chrono::minutes(10), kCapacity);
    std::mutex mutex;
    std::condition_variable woken;
    bool room = false;
    std::size_t peak = 0;
    int heldBack = 0;
    std::thread producer([&] {
        for (int i = 0; i < 400; ++i) {
            for (;;) {
                std::unique_lock lock(mutex);
                room = false;
                if (pipe.hasRoom([&] {
                        std::lock_guard inner(mutex);
                        room = true;
                        woken.notify_one();
                    }))
                    break;
                ++heldBack;
                woken.wait(lock, [&] { return room; });
            }
            pipe.push(std::string(kChunk, char('a' + i % 26)));
            std::lock_guard lock(mutex);
            peak = std::max(peak, pipe.held());
        }
        pipe.finish();
    });
    std::string read;
    std::istream &in = pipe.stream();
    char buffer[1000];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        read.append(buffer, std::size_t(in.gcount()));
        std::this_thread::yield();  // a reader slower than the producer
    }
    producer.join();
    ASSERT_EQ(read.size(), 400 * kChunk);
    for (int i = 0; i < 400; ++i) ASSERT_EQ(read[std::size_t(i) * kChunk], char('a' + i % 26)) << i;
    EXPECT_LE(peak, kCapacity + kChunk);
    EXPECT_GT(heldBack, 0);
    EXPECT_TRUE(pipe.finished());
}

// Bytes another owner keeps are read where they lie, and the owner is let go once the reader is
// past them; a reader may take some bytes through the stream and the rest of the chunk as a block.
TEST(BytePipe, ABorrowedChunkIsReadInPlaceAndLetGoOnceTheReaderIsPast) {
    BytePipe pipe;
    auto first = std::make_shared<const std::string>("{\"data\":");
    auto second = std::make_shared<const std::string>("[1,2]}");
    const std::weak_ptr<const std::string> firstSeen = first, secondSeen = second;
    const std::string_view firstBytes(*first), secondBytes(*second);
    ASSERT_TRUE(pipe.push(firstBytes, std::move(first)));
    ASSERT_TRUE(pipe.push(secondBytes, std::move(second)));
    pipe.finish();

    EXPECT_EQ(pipe.stream().get(), '{');
    EXPECT_EQ(pipe.nextBlock(), "\"data\":");  // the rest of the chunk the stream began
    EXPECT_FALSE(firstSeen.expired());           // still readable until the next read
    const std::string_view block = pipe.nextBlock();
    EXPECT_EQ(block, "[1,2]}");
    EXPECT_EQ(block.data(), secondBytes.data());  // not a copy
    EXPECT_TRUE(firstSeen.expired());
    EXPECT_FALSE(secondSeen.expired());
    EXPECT_TRUE(pipe.nextBlock().empty());  // the end
    EXPECT_TRUE(secondSeen.expired());
    EXPECT_TRUE(pipe.finished());
    EXPECT_FALSE(pipe.failure());
}

// A producer held back hears of a reader that gives up, and its next push is refused.
TEST(BytePipe, AStopWakesAProducerThatIsHeldBack) {
    BytePipe pipe(std::chrono::minutes(10), 10);
    ASSERT_TRUE(pipe.push(std::string(10, 'x')));
    std::atomic<bool> woken = false;
    EXPECT_FALSE(pipe.hasRoom([&] { woken = true; }));
    pipe.stop();
    EXPECT_TRUE(woken);
    EXPECT_FALSE(pipe.push("y"));
}

}  // namespace
}  // namespace kelu
