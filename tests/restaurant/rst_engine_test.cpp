// The command frame on a real database file.
#include "rst_hub_fixture.h"

#include "data/db/tables/restaurant/hub_log_tables.h"
#include "restaurant/approving_gateway.h"

#include <stdexcept>

namespace kelu {

namespace {

// Helpers for tests that pass a body to the engine and then compare three views: the returned
// RstResult, the signals and callbacks, and the rows read through a separate RawDb connection.
// settle must come before a check that a signal did not arrive, or the check could simply be too
// early.
class RstEngineTest : public RstHubTest {
protected:
    // A body that emits `events` events on entity "e1" and steps the counter "c".
    static RstCommandBody emitting(int events, Json data = Json{{"ok", true}}) {
        // events and data are captured by value because the body outlives this call: the
        // parameters are gone by the time the engine runs it.
        return [events, data](RstCommandContext &ctx) {
            ctx.nextCounter(QStringLiteral("c"));
            for (int i = 0; i < events; ++i)
                ctx.emitEvent(QStringLiteral("THING_%1").arg(i), QStringLiteral("thing"), QStringLiteral("e1"),
                         Json{{"i", i}});
            return data;
        };
    }
    RstResult run(const char *type, std::optional<QString> key, RstCommandBody body,
                  std::optional<std::string> permission = std::nullopt) {
        return await(engine->command(QString::fromLatin1(type), actor, std::move(key), std::move(body), permission));
    }
    // Waits until every queued delivery so far has happened.
    void settle() {
        bool done = false;
        // The call is posted to the engine's own event queue, behind the deliveries already posted
        // to it, and Qt handles posts of equal priority in order. Once done is true, the earlier
        // ones have been handled.
        QMetaObject::invokeMethod(engine.get(), [&] { done = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(eventually([&] { return done; }));
    }
};

} // namespace

TEST_F(RstEngineTest, ReplayReturnsTheLoggedDataWithoutSeqAndPublishesNothing) {
    int committed = 0;
    engine->onCommitted = [&] { ++committed; };
    QSignalSpy published(engine.get(), &RstEngine::events);
    const Json data = {{"n", 1}, {"r", 2.5}, {"list", {1, "x", true}}, {"m", {{"k", nullptr}}}};
    RstResult first = run("T", QStringLiteral("key-1"), emitting(1, data));
    EXPECT_FALSE(first.replayed);
    ASSERT_TRUE(first.seq);
    settle();
    EXPECT_EQ(published.count(), 1);

    // The same key again, even with another body: the logged data, nothing run or written.
    RstResult again = run("OTHER", QStringLiteral("key-1"), emitting(3, Json{{"other", 1}}));
    EXPECT_TRUE(again.replayed);
    EXPECT_EQ(again.seq, std::nullopt);
    EXPECT_EQ(again.data, data);
    // Json equality takes 1 and 1.0 as equal, so the comparison above would miss a number that
    // changed its type in the log; these two checks catch it.
    EXPECT_TRUE(again.data["n"].is_number_integer());
    EXPECT_TRUE(again.data["r"].is_number_float());
    settle();
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(committed, 1);
    EXPECT_EQ(rows("rst_events"), 1);
    EXPECT_EQ(rows("rst_command_log"), 1);
    // next_value is the number to hand out next: the first run took 1 and left 2. Had the second
    // body run, it would be 3.
    EXPECT_EQ(RawDb(path()).number("SELECT next_value FROM rst_counters WHERE key = 'c'"), 2);

    // Without a key a command runs every time and leaves no log row.
    run("T", std::nullopt, emitting(0));
    run("T", std::nullopt, emitting(0));
    EXPECT_EQ(rows("rst_command_log"), 1);
    EXPECT_EQ(RawDb(path()).number("SELECT next_value FROM rst_counters WHERE key = 'c'"), 4);
}

TEST_F(RstEngineTest, TwoSendsOfOneKeyInFlightGiveOneRunAndOneReplay) {
    // Both commands are created before either is awaited. The one sent first runs and the other
    // replays, and the single event row shows that only one body took effect.
    auto a = engine->command(QStringLiteral("T"), actor, QStringLiteral("k"), emitting(1), std::nullopt);
    auto b = engine->command(QStringLiteral("T"), actor, QStringLiteral("k"), emitting(1), std::nullopt);
    RstResult first = await(std::move(a));
    RstResult second = await(std::move(b));
    EXPECT_FALSE(first.replayed);
    EXPECT_TRUE(second.replayed);
    EXPECT_EQ(second.seq, std::nullopt);
    EXPECT_EQ(rows("rst_events"), 1);
}

TEST_F(RstEngineTest, FailingBodyLeavesNoEventOutboxRowOrCounterStep) {
    int committed = 0;
    engine->onCommitted = [&] { ++committed; };
    QSignalSpy published(engine.get(), &RstEngine::events);
    struct Case {
        // Called after the body has already written, so that there is something to roll back.
        std::function<void()> fail;
        const char *code;
        std::optional<std::string> message;
    };
    const std::vector<Case> cases = {
        {[] { throw std::runtime_error("disk on fire"); }, "INTERNAL_ERROR", "disk on fire"},
        {[] { throw InvalidTransition("session", "CLOSED", "ORDER_ADDED"); }, "INVALID_TRANSITION",
         "InvalidTransition(session: CLOSED --ORDER_ADDED-->)"},
        {[] { throw RstException(RstError::tableOccupied, "busy", {{"table_id", 3}}); }, "TABLE_OCCUPIED", "busy"},
    };
    // All cases use the key "failing". Had one of them left a log row, the next would come back as
    // a replay instead of an error.
    for (const Case &c : cases) {
        RstCommandBody body = [&c](RstCommandContext &ctx) -> Json {
            ctx.nextCounter(QStringLiteral("session_no:x"));
            ctx.emitEvent(QStringLiteral("SESSION_OPENED"), QStringLiteral("session"), QStringLiteral("s"), Json::object());
            ctx.queueEntity(QStringLiteral("session"), QStringLiteral("s"), 1);
            c.fail();
            return Json::object();
        };
        RstException e = failure(engine->command(QStringLiteral("T"), actor, QStringLiteral("failing"), body, std::nullopt));
        EXPECT_EQ(e.code(), c.code);
        EXPECT_EQ(e.message(), c.message);
    }
    // The explicit return type is needed: a lambda that only throws would deduce void and not fit
    // RstCommandBody. This command has no key, and checks that the details of the exception reach
    // the caller unchanged.
    EXPECT_EQ(failure(engine->command(QStringLiteral("T"), actor, {}, [](RstCommandContext &) -> Json {
                          throw RstException(RstError::tableOccupied, "busy", {{"table_id", 3}});
                      }, std::nullopt)).details(),
              (Json{{"table_id", 3}}));
    EXPECT_EQ(rows("rst_events"), 0);
    EXPECT_EQ(rows("rst_outbox"), 0);
    EXPECT_EQ(rows("rst_counters"), 0);
    EXPECT_EQ(rows("rst_command_log"), 0);
    // The queue goes on, the counter continues without a gap and the failed key is free.
    RstResult next = run("T", QStringLiteral("failing"), [](RstCommandContext &ctx) {
        return Json{{"n", ctx.nextCounter(QStringLiteral("session_no:x"))}};
    });
    EXPECT_FALSE(next.replayed);
    // Three failed bodies had each taken a number from this counter, yet the next one still gets
    // 1.
    EXPECT_EQ(next.data["n"], 1);
    settle();
    EXPECT_EQ(published.count(), 0);
    // The one call comes from the last command, which emitted nothing: a commit without events
    // calls onCommitted but publishes no signal.
    EXPECT_EQ(committed, 1);
}

TEST_F(RstEngineTest, EventsArriveOnlyAfterCommitInEmissionOrder) {
    std::vector<std::int64_t> seqs;
    std::vector<QString> types;
    std::vector<long long> committedRows;
    // The engine as context object makes the lambda run in the engine's thread, and reading the
    // database from inside it shows what was committed at the moment of delivery.
    QObject::connect(engine.get(), &RstEngine::events, engine.get(), [&](const RstEmittedEvent &e) {
        seqs.push_back(e.seq);
        types.push_back(e.eventType);
        // Another connection sees only committed rows.
        committedRows.push_back(RawDb(path()).number("SELECT COUNT(*) FROM rst_events"));
    });
    RstResult none = run("T", std::nullopt, emitting(0));
    EXPECT_EQ(none.seq, std::nullopt);
    RstResult three = run("T", std::nullopt, emitting(3));
    ASSERT_TRUE(eventually([&] { return seqs.size() == std::size_t(3); }));
    EXPECT_EQ(types, (std::vector<QString>{"THING_0", "THING_1", "THING_2"}));
    EXPECT_LT(seqs[0], seqs[1]);
    EXPECT_LT(seqs[1], seqs[2]);
    EXPECT_EQ(three.seq, seqs[2]);
    // Each delivery already sees all three rows. Publishing inside the transaction would show 0,
    // and a commit per event could show 1, 2, 3.
    EXPECT_EQ(committedRows, (std::vector<long long>{3, 3, 3}));
    // One EVENT outbox row per event, keyed by the event id.
    RawDb raw(path());
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM rst_outbox o JOIN rst_events e ON o.event_id = e.event_id "
                         "WHERE o.kind = 'EVENT' AND o.idempotency_key = 'evt:' || e.event_id"),
              3);
}

TEST_F(RstEngineTest, EveryListenerHasTheWholePayloadAndTheScreensTheSameNoticesInOrder) {
    // A listener of the events connected after the gateways, and the screens behind the
    // approving gateway: the notice takes the payload over only once every listener had it.
    ApprovingGateway approving(*gateway);
    std::vector<Json> heard;
    QObject::connect(engine.get(), &RstEngine::events, engine.get(),
                     [&](const RstEmittedEvent &e) { heard.push_back(e.payload); });
    std::vector<RstChange> local, screens;
    QObject::connect(gateway.get(), &RstGateway::changes, engine.get(), [&](const RstChange &c) { local.push_back(c); });
    QObject::connect(&approving, &RstGateway::changes, engine.get(), [&](const RstChange &c) { screens.push_back(c); });
    RstResult r = run("T", std::nullopt, [](RstCommandContext &ctx) {
        for (int i = 0; i < 3; ++i)
            ctx.emitEvent(QStringLiteral("THING_%1").arg(i), QStringLiteral("thing"), QStringLiteral("e1"),
                          Json{{"i", i}, {"items", Json::array({{{"name", "برجر"}, {"qty", 1.5}}})}});
        return Json::object();
    });
    // screens is at the far end, fed through both gateways. Once it has three notices the other
    // two lists must be full already, so they are checked without waiting.
    ASSERT_TRUE(eventually([&] { return screens.size() == std::size_t(3); }));
    ASSERT_EQ(heard.size(), std::size_t(3));
    ASSERT_EQ(local.size(), std::size_t(3));
    RawDb raw(path());
    for (int i = 0; i < 3; ++i) {
        const Json payload{{"i", i}, {"items", Json::array({{{"name", "برجر"}, {"qty", 1.5}}})}};
        EXPECT_EQ(heard[std::size_t(i)], payload) << i;
        for (const auto *changes : {&local, &screens}) {
            const RstChange &change = (*changes)[std::size_t(i)];
            EXPECT_EQ(change.type, QStringLiteral("THING_%1").arg(i));
            EXPECT_EQ(change.payload, payload) << i;
        }
        EXPECT_EQ(screens[std::size_t(i)].seq, local[std::size_t(i)].seq);
        // Compared as text, so the stored JSON must match in number format and in the Arabic
        // letters too, not only in value.
        EXPECT_EQ(raw.text("SELECT payload_json FROM rst_events WHERE seq = " + std::to_string(local[std::size_t(i)].seq)),
                  payload.dump());
    }
    EXPECT_LT(local[0].seq, local[1].seq);
    EXPECT_LT(local[1].seq, local[2].seq);
    EXPECT_EQ(r.seq, local[2].seq);
}

TEST_F(RstEngineTest, PermissionIsTestedBeforeTheLoggedKey) {
    // The first run logs the key under an actor who has the permission. If the log were read
    // first, the waiter would receive that logged result instead of the refusal.
    run("T", QStringLiteral("k"), emitting(0), "take_payment");
    RstActor waiter = RstActor::fromStaff({}, "W", "{}", "WAITER", 9);
    RstException e = failure(engine->command(QStringLiteral("T"), waiter, QStringLiteral("k"), emitting(0), "take_payment"));
    EXPECT_EQ(e.code(), "NOT_AUTHORIZED");
    EXPECT_EQ(e.message(), "take_payment");
}

TEST_F(RstEngineTest, SharedStepsOfTheBodies) {
    RstActor manager = RstActor::fromStaff({}, "M", "{}", "MANAGER", 1);
    actor = actor.approvedBy(manager);
    QSignalSpy published(engine.get(), &RstEngine::events);
    RstResult r = run("T", std::nullopt, [](RstCommandContext &ctx) {
        // Two versions of one entity in one command: only the later one, ent:order:o1:2, may
        // remain as a pending row.
        ctx.queueEntity(QStringLiteral("order"), QStringLiteral("o1"), 1);
        ctx.queueEntity(QStringLiteral("order"), QStringLiteral("o1"), 2);
        // The body claims approver 99, but the approval on the actor wins: both the stored event
        // and the published one carry 1, the manager's id.
        ctx.emitEvent(QStringLiteral("ORDER_UPDATED"), QStringLiteral("order"), QStringLiteral("o1"),
                 Json{{"approved_by", 99}, {"x", 1}});
        Json counts = {ctx.nextCounter(QStringLiteral("k")), ctx.nextCounter(QStringLiteral("k"))};
        return Json{{"counts", counts}};
    });
    EXPECT_EQ(r.data["counts"], Json::array({1, 2}));
    RawDb raw(path());
    EXPECT_EQ(raw.text("SELECT group_concat(idempotency_key) FROM rst_outbox WHERE kind = 'ENTITY' AND status = 'PENDING'"),
              "ent:order:o1:2");
    EXPECT_EQ(raw.text("SELECT payload_json FROM rst_events"), R"({"approved_by":1,"x":1})");
    ASSERT_TRUE(eventually([&] { return published.count() == 1; }));
    EXPECT_EQ(published[0][0].value<RstEmittedEvent>().payload["approved_by"], 1);

    // No expected version means no check. Otherwise it must equal the current one, and the
    // exception's details carry the current version, 3.
    EXPECT_NO_THROW(RstCommandContext::checkVersion(3, std::nullopt));
    EXPECT_NO_THROW(RstCommandContext::checkVersion(3, 3));
    try {
        RstCommandContext::checkVersion(3, 2);
        ADD_FAILURE();
    } catch (const RstException &e) {
        EXPECT_EQ(e.code(), "VERSION_CONFLICT");
        EXPECT_EQ(e.message(), "expected 2, actual 3");
        EXPECT_EQ(e.details(), (Json{{"version", 3}}));
    }
}

TEST_F(RstEngineTest, DailyCountersFollowTheBusinessDay) {
    seedFloor();
    // 04:59 on the 7th belongs to the 6th; 05:00 starts the 7th again at 1.
    clock = QDateTime(QDate(2024, 3, 7), QTime(4, 59), Qt::LocalTime).toUTC();
    // Each session needs its own table, because opening an occupied one returns the session
    // already there.
    Json first = sendOk(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 1}});
    Json second = sendOk(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 2}});
    // Set in local time and converted to UTC, so the change of day at 05:00 is that of the
    // machine's own zone.
    clock = QDateTime(QDate(2024, 3, 7), QTime(5, 0), Qt::LocalTime).toUTC();
    Json third = sendOk(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 3}});
    EXPECT_EQ(first["display_no"], 1);
    EXPECT_EQ(second["display_no"], 2);
    EXPECT_EQ(third["display_no"], 1);
    RawDb raw(path());
    // The key holds the business date. Sessions 1 and 2 leave 3 for the 6th, and the single one at
    // 05:00 leaves 2 for the 7th.
    EXPECT_EQ(raw.number("SELECT next_value FROM rst_counters WHERE key = 'session_no:2024-03-06'"), 3);
    EXPECT_EQ(raw.number("SELECT next_value FROM rst_counters WHERE key = 'session_no:2024-03-07'"), 2);
}

}  // namespace kelu

namespace kelu {

// The outbox key of an availability change carries the command's time in microseconds, and each
// command of the engine gets a later value than the one before: changes within one millisecond
// (here: a clock that stands still) each keep their own row.
TEST_F(RstEngineTest, AlternatingAvailabilityChangesWithinOneMillisecondAllCommit) {
    actor = RstActor::fromStaff(std::string("hub-1"), "Dana", "{}", "MANAGER", 12);
    // Even i makes P2 unavailable and odd i available, so each command is a real change and the
    // last one, i = 199, leaves the product available.
    for (int i = 0; i < 200; ++i) {
        const Json result =
            sendOk(QStringLiteral("SET_PRODUCT_AVAILABILITY"), Json{{"product_id", "P2"}, {"available", i % 2 == 1}});
        ASSERT_EQ(result["available"], i % 2 == 1) << "change " << i;
    }
    RawDb raw(path());
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM rst_outbox WHERE kind = 'AVAILABILITY'"), 200);
    EXPECT_EQ(raw.number("SELECT COUNT(DISTINCT idempotency_key) FROM rst_outbox WHERE kind = 'AVAILABILITY'"), 200);
    // The last change made the product available again.
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM rst_unavailable_products WHERE product_id = 'P2'"), 0);
    const std::string first = raw.text("SELECT idempotency_key FROM rst_outbox WHERE kind = 'AVAILABILITY' ORDER BY id LIMIT 1");
    // The first key has the clock's milliseconds times 1000 with nothing added: a clock of 1700 ms
    // gives avail:P2:1700000. The later commands must move past that value to stay distinct.
    EXPECT_EQ(first, "avail:P2:" + std::to_string(clock.toMSecsSinceEpoch() * 1000));
}

}  // namespace kelu
