/*
 * Drives a shift watch through refresh() with hand-made loaders and checks the value it holds
 * afterwards. One loader is held back by a flag, so that refreshes can overlap a running load; the
 * others answer at once, as hub JSON through remote() or as an optional shift through local(). The
 * tests read value() only after finish() has run the refresh to its end.
 */
#include "restaurant/shift/rst_shift_watch.h"

#include "support/wait_outcome.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// A loader that answers only when the test lets it, counting its loads.
struct HeldLoader {
    int loads = 0;
    // Read again after each 1 ms tick, so a load already under way ends soon after a test sets it.
    bool released = false;
    // The loader keeps a pointer to this object, so the holder must be declared before the watch
    // and outlive it.
    RstShiftWatch::Loader loader() {
        return [this]() -> QCoro::Task<RstShiftValue> {
            ++loads;
            while (!released) {
                QTimer tick;
                tick.setSingleShot(true);
                tick.start(1);
                co_await tick;
            }
            RstShiftValue value;
            value.status = RstShiftStatus::none;
            co_return value;
        };
    }
};

}  // namespace

TEST(RstShiftWatch, RefreshesDuringALoadCauseExactlyOneMoreLoad) {
    HeldLoader held;
    RstShiftWatch watch(held.loader());
    QCoro::Task<void> first = watch.refresh();
    QCoro::Task<void> second = watch.refresh();
    QCoro::Task<void> third = watch.refresh();
    EXPECT_TRUE(watch.isBusy());
    held.released = true;
    finish(std::move(first));
    finish(std::move(second));
    finish(std::move(third));
    // The first call starts load 1; the second and third both arrive while it waits and share load
    // 2.
    EXPECT_EQ(held.loads, 2);
    EXPECT_FALSE(watch.isBusy());
    EXPECT_EQ(watch.value().status, RstShiftStatus::none);
}

TEST(RstShiftWatch, TheHubsAnswerDecidesTheStatusOfALanDevice) {
    struct Case {
        Json answer;
        RstShiftStatus status;
    };
    // Just the texts "open" and "none" are recognised; another text, a number, an array or null
    // gives unknown instead of an error.
    for (const Case &c : {Case{Json{{"status", "open"}}, RstShiftStatus::open},
                          Case{Json{{"status", "none"}}, RstShiftStatus::none},
                          Case{Json{{"status", "closed"}}, RstShiftStatus::unknown},
                          Case{Json{{"status", 1}}, RstShiftStatus::unknown},
                          Case{Json::array({"open"}), RstShiftStatus::unknown},
                          Case{Json(), RstShiftStatus::unknown}}) {
        const Json answer = c.answer;
        auto watch = RstShiftWatch::remote([answer]() -> QCoro::Task<Json> { co_return answer; });
        finish(watch->refresh());
        EXPECT_EQ(watch->value().status, c.status) << c.answer.dump();
        // This answer carries no shift, so state stays empty even when the status is open.
        EXPECT_FALSE(watch->value().state);
    }
}

TEST(RstShiftWatch, AFailedLoadGivesUnknownNeverTheLastKnownValue) {
    bool fail = false;
    int changes = 0;
    auto watch = RstShiftWatch::local([&fail]() -> QCoro::Task<std::optional<ShiftWithSummary>> {
        if (fail) throw std::runtime_error("server not reachable");
        ShiftWithSummary open;
        open.first.id = 5;
        open.first.isOpen = true;
        co_return open;
    });
    QObject::connect(watch.get(), &ObservableSignals::changed, [&changes] { ++changes; });
    finish(watch->refresh());
    EXPECT_EQ(watch->value().status, RstShiftStatus::open);
    ASSERT_TRUE(watch->value().state);
    EXPECT_EQ(watch->value().state->first.id, 5);
    finish(watch->refresh());
    EXPECT_EQ(changes, 1);  // the same shift again tells nobody
    // The loader captured the flag by reference, so the same watch fails on its next refresh.
    fail = true;
    finish(watch->refresh());
    EXPECT_EQ(watch->value().status, RstShiftStatus::unknown);
    EXPECT_FALSE(watch->value().state);
    EXPECT_EQ(changes, 2);

    // A load that succeeds without finding a shift means none, unlike a failed load, which means
    // unknown.
    auto none = RstShiftWatch::local([]() -> QCoro::Task<std::optional<ShiftWithSummary>> { co_return std::nullopt; });
    finish(none->refresh());
    EXPECT_EQ(none->value().status, RstShiftStatus::none);
}

}  // namespace kelu
