#include "base/stream/hand_off_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kelu {
namespace {

std::vector<int> drain(HandOffQueue<int> &queue) {
    std::vector<int> all, batch;
    while (queue.takeAll(batch)) all.insert(all.end(), batch.begin(), batch.end());
    return all;
}

TEST(HandOffQueue, EveryValueArrivesInOrderThroughASmallQueue) {
    HandOffQueue<int> queue(3);
    std::thread producer([&] {
        for (int i = 0; i < 5000; ++i) ASSERT_TRUE(queue.push(i));
        queue.close();
    });
    const std::vector<int> all = drain(queue);
    producer.join();
    ASSERT_EQ(all.size(), 5000u);
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(all[std::size_t(i)], i);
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
