// The gates in front of the till and the restaurant, against the tenant API stand-in: the POS
// gate opens a real POS session (device registration and attach over HTTPS), shows the server's
// refusal or the generic text with a one-line detail, retries, and leaves by the way the account
// calls for; the restaurant and device gates say they are not there yet.
#include "data/services/device_services_fixture.h"
#include "support/pump_until.h"

#include "core/l10n/app_strings.h"
#include "core/session/app_session.h"
#include "presentation/gates/pos_gate.h"
#include "presentation/gates/restaurant_gate.h"
#include "presentation/kit/gate_view.h"
#include "data/network/api_exception.h"

#include <QCoro/QCoroTimer>

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace kelu {

namespace {

// The restaurant flag turns the inventory feature on whatever the list says, so {"pos"} with
// restaurant set gives an administrator of a restaurant with inventory, although the services
// still hold only "pos". Without the flag, inventory is on only when the list names it.
AppSession sessionWith(std::vector<std::string> services, bool restaurant = false) {
    AppSession session;
    // The search has to come before the list is moved into the session, since the moved-from
    // vector can no longer be relied on to hold the names.
    if (std::find(services.begin(), services.end(), "inventory") != services.end()) {
        session.features["inventory"] = true;
    }
    session.services = std::move(services);
    if (restaurant) {
        session.features["restaurant"] = true;
        session.features["inventory"] = true;
        session.user.isAdmin = true;
        session.businessType = "restaurant";
    }
    return session;
}

// Records which way a gate leaves, so a test can compare places visited, logouts and quits. The
// callbacks capture this object's address, so it must stay in place and outlive the gate; the
// tests declare it before the gate, which is therefore destroyed first.
struct Visits {
    std::vector<std::string> went;
    int logouts = 0;
    int quits = 0;
    PosGateActions actions() {
        PosGateActions a;
        a.go = [this](const std::string &location) { went.push_back(location); };
        a.logout = [this] { ++logouts; };
        a.quit = [this] { ++quits; };
        // Each call builds a new label without a parent. The object name is what the test later
        // finds on the ready page, to tell that the page came from this callback.
        a.till = [] {
            auto *till = new QLabel(QStringLiteral("till"));
            till->setObjectName(QStringLiteral("till"));
            return till;
        };
        return a;
    }
};

}  // namespace

// The limit is inclusive: 300 characters become 160 plus the ellipsis, 161 in all, while a text of
// exactly 160 stays as it is. Of several lines only the first is kept, with its outer spaces
// removed.
TEST(GateDetail, OneLineCutAt160WithAnEllipsis) {
    struct Case { QString text; QString detail; };
    const QString long300(300, QLatin1Char('x'));
    for (const Case &c : {Case{long300, QString(160, QLatin1Char('x')) + QChar(0x2026)},
                          Case{QStringLiteral("  first line  \nsecond\nthird"), QStringLiteral("first line")},
                          Case{QString(160, QLatin1Char('y')), QString(160, QLatin1Char('y'))}}) {
        EXPECT_EQ(gateDetail(c.text), c.detail) << c.text.left(20).toStdString();
    }
}

class PosGateTest : public DeviceServicesFixture {};

TEST_F(PosGateTest, OpensThePosSessionThenHandsOverToTheTill) {
    signIn();
    Visits visits;
    const AppSession session = sessionWith({"pos", "inventory"});
    PosGate gate(*auth, &session, visits.actions());
    gate.show();
    // Checked before the event loop is pumped, so the preparing state must already be set when
    // show() returns.
    EXPECT_TRUE(gate.view()->preparing());
    EXPECT_EQ(gate.view()->preparingLabel()->text(), AppStrings::posPreparing());
    // A fatal assertion, because the next line dereferences the ready page.
    ASSERT_TRUE(pumpUntil([&] { return gate.view()->readyPage() != nullptr; }));
    EXPECT_EQ(gate.view()->readyPage()->objectName(), QStringLiteral("till"));
    EXPECT_EQ(tenant->registrations, 1);
    EXPECT_FALSE(api.requestsTo("POST", QStringLiteral("/api/v2/auth/attach")).isEmpty());
    EXPECT_TRUE(gate.inventoryEnabled());
}

// The till alone leads to logout. A second service, or the restaurant set-up on a {"pos"} account,
// leads to the hub instead. Each pass queues its own refusal and builds a new gate, so the counts
// in visits start from zero.
TEST_F(PosGateTest, ARefusalShowsTheServersMessageAndTheWayOutFollowsTheAccount) {
    signIn();
    struct Case { std::vector<std::string> services; bool restaurant; bool home; };
    for (const Case &c : {Case{{"pos"}, false, false}, Case{{"pos", "accounting"}, false, true},
                          Case{{"pos"}, true, true}}) {
        api.enqueue("POST", QStringLiteral("/api/v2/device/register"),
                    StandInReply::error(403, QStringLiteral("ERR_FORBIDDEN"), QStringLiteral("no till for you")));
        // With no device token stored, the opening has to register the device and so meets the 403
        // queued above.
        finish(storage->clearDeviceToken());
        Visits visits;
        const AppSession session = sessionWith(c.services, c.restaurant);
        PosGate gate(*auth, &session, visits.actions());
        gate.show();
        ASSERT_TRUE(pumpUntil([&] { return gate.view()->failed(); }));
        EXPECT_FALSE(gate.view()->errorLabel()->text().isEmpty());
        // An error text that is neither empty nor the generic one shows that the refusal's own
        // message was used; the detail line stays hidden beside it.
        EXPECT_NE(gate.view()->errorLabel()->text(), AppStrings::genericError());
        EXPECT_TRUE(gate.view()->detailLabel()->isHidden());
        EXPECT_EQ(gate.view()->retryButton()->text(), AppStrings::retry());
        EXPECT_EQ(gate.view()->exitButton()->text(), c.home ? AppStrings::backToHub() : AppStrings::logout());
        QTest::mouseClick(gate.view()->exitButton(), Qt::LeftButton);
        if (c.home) {
            // Home without a release: the opening failed.
            EXPECT_EQ(visits.went, std::vector<std::string>{"/hub"});
            EXPECT_EQ(visits.logouts, 0);
        } else {
            EXPECT_TRUE(visits.went.empty());
            EXPECT_EQ(visits.logouts, 1);
        }
        // The back action: home for an account with more, out of the program for the till alone.
        const int releases = api.requestsTo("POST", QStringLiteral("/api/v2/device/release")).size();
        gate.back();
        // Going home sends a release request over the network, so the test pumps events until it
        // arrives. Quitting is checked straight away, so back() must call quit before it returns.
        if (c.home) {
            ASSERT_TRUE(pumpUntil([&] {
                return api.requestsTo("POST", QStringLiteral("/api/v2/device/release")).size() == releases + 1;
            }));
            EXPECT_EQ(visits.quits, 0);
        } else {
            EXPECT_EQ(visits.quits, 1);
        }
    }
}

TEST_F(PosGateTest, RetryAfterAFailureOpensAgain) {
    signIn();
    finish(storage->clearDeviceToken());
    api.enqueue("POST", QStringLiteral("/api/v2/device/register"),
                StandInReply::error(403, QStringLiteral("ERR_FORBIDDEN"), QStringLiteral("not now")));
    Visits visits;
    const AppSession session = sessionWith({"pos"});
    PosGate gate(*auth, &session, visits.actions());
    gate.show();
    ASSERT_TRUE(pumpUntil([&] { return gate.view()->failed(); }));
    QTest::mouseClick(gate.view()->retryButton(), Qt::LeftButton);
    EXPECT_TRUE(gate.view()->preparing());
    ASSERT_TRUE(pumpUntil([&] { return gate.view()->readyPage() != nullptr; }));
    // The session lists only "pos", so inventory stays off even though the till opened; the first
    // test shows the opposite case.
    EXPECT_FALSE(gate.inventoryEnabled());
}

// The short sleep makes the failure arrive through the event loop instead of inside the call that
// starts the opening. The exception is kept in the task and thrown again where the task is
// awaited.
QCoro::Task<RestaurantOpening> failingOpening() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    throw ApiException(QStringLiteral("تعذّر الاتصال"), 503);
}

// Both sessions are restaurant administrators, so only the extra "accounting" service separates
// them. That differs from the POS gate, where the restaurant set-up alone is enough to offer the
// hub.
TEST(RestaurantGate, AFailedOpeningOffersHomeOnlyToAnAccountWithMore) {
    struct Case { std::vector<std::string> services; bool home; };
    for (const Case &c : {Case{{"pos"}, false}, Case{{"pos", "accounting"}, true}}) {
        std::vector<std::string> went;
        int quits = 0;
        RestaurantGateActions actions;
        actions.go = [&](const std::string &location) { went.push_back(location); };
        actions.quit = [&] { ++quits; };
        actions.open = &failingOpening;
        const AppSession session = sessionWith(c.services, true);
        RestaurantGate gate(&session, actions);
        gate.show();
        ASSERT_TRUE(pumpUntil([&] { return gate.view()->failed(); }));
        // isVisible() is true only when the parents are visible too, so this check relies on the
        // gate having been shown.
        EXPECT_EQ(gate.view()->exitButton()->isVisible(), c.home);
        gate.back();
        // Exactly one way out is taken: with "accounting" there is one visit and no quit, with the
        // till alone one quit and no visit.
        EXPECT_EQ(quits, c.home ? 0 : 1);
        EXPECT_EQ(went.size(), c.home ? 1u : 0u);
    }
}

}  // namespace kelu
