#include "base/stream/hand_off_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kelu {
namespace {

// Every value arrives, in order; the consumer takes at least a batch at a time but the last
// take, which gets what is left once the producer closed (a batch larger than the queue counts
// as the whole queue).
TEST(HandOffQueue, EveryValueArrivesInOrderABatchAtATime) {
    const struct {
        std::size_t capacity, batch, atLeast;
    } cases[] = {{3, 1, 1}, {8, 3, 3}, {8, 8, 8}, {4, 10, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.capacity) + " / " + std::to_string(c.batch));
        HandOffQueue<int> queue(c.capacity, c.batch);
        std::thread producer([&] {
            for (int i = 0; i < 5000; ++i) ASSERT_TRUE(queue.push(i));
            queue.close();
        });
        std::vector<int> all, batch;
        std::vector<std::size_t> sizes;
        while (queue.takeAll(batch)) {
            sizes.push_back(batch.size());
            all.insert(all.end(), batch.begin(), batch.end());
        }
        producer.join();
        ASSERT_EQ(all.size(), 5000u);
        for (int i = 0; i < 5000; ++i) ASSERT_EQ(all[std::size_t(i)], i);
        for (std::size_t i = 0; i + 1 < sizes.size(); ++i) EXPECT_GE(sizes[i], c.atLeast) << "take " << i;
    }
}

TEST(HandOffQueue, AFailureReachesTheConsumerAfterTheValuesSentBeforeIt) {
    HandOffQueue<int> queue(8);
    std::thread producer([&] {
        queue.push(1);
        queue.push(2);
        queue.fail(std::make_exception_ptr(std::runtime_error("cut short")));
    });
    std::vector<int> all, batch;
    try {
        while (queue.takeAll(batch)) all.insert(all.end(), batch.begin(), batch.end());
        ADD_FAILURE() << "the failure was not passed on";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "cut short");
    }
    producer.join();
    EXPECT_EQ(all, (std::vector<int>{1, 2}));
}

TEST(HandOffQueue, ACancelReleasesAProducerWaitingOnAFullQueue) {
    HandOffQueue<int> queue(2);
    std::atomic<int> accepted = 0;
    std::thread producer([&] {
        while (queue.push(accepted)) ++accepted;  // blocks once two wait, until the cancel
    });
    // Both places taken: the producer's next push waits for room that never comes.
    while (accepted < 2) std::this_thread::yield();
    queue.cancel();
    producer.join();
    EXPECT_EQ(accepted, 2);
    EXPECT_FALSE(queue.push(99));
}

TEST(HandOffQueue, ACancelReleasesAConsumerWaitingOnAnEmptyQueue) {
    HandOffQueue<int> queue(2);
    std::vector<int> batch{7};
    bool more = true;
    std::thread consumer([&] { more = queue.takeAll(batch); });
    queue.cancel();
    consumer.join();
    EXPECT_FALSE(more);
    EXPECT_TRUE(batch.empty());
}

}  // namespace
}  // namespace kelu
