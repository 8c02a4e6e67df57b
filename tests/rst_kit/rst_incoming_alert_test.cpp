// The incoming alert over the hub's real gateway and configuration: the banner, its kinds, its
// count, the repeated sound and the dismissal when nothing is pending any more; with pictures.
#include "rst_kit_fixture.h"
#include "rst_pictures.h"

#include "support/pump_until.h"

#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_incoming_alert.h"

#include <QLabel>
#include <QPushButton>

namespace kelu {

namespace {

class RstIncomingAlertTest : public RstKitTest {
protected:
    void SetUp() override {
        RstKitTest::SetUp();
        seedFloor();
        approving = std::make_unique<ApprovingGateway>(*gateway);
    }
    void TearDown() override {
        alert.reset();
        approving.reset();
        RstKitTest::TearDown();
    }
    void make(std::function<bool()> canView = {}, std::chrono::milliseconds repeat = std::chrono::hours(1)) {
        RstIncomingAlert::Options options;
        options.repeatEvery = repeat;
        options.play = [this] { ++plays; };
        alert = std::make_unique<RstIncomingAlert>(*approving, *config, new QLabel(QStringLiteral("floor")),
                                                   [this] { ++inboxOpened; }, std::move(canView), options);
        alert->resize(800, 600);
        alert->show();
    }
    void notice(const char *type, Json payload = Json::object()) {
        emit gateway->changes(RstChange{QString::fromLatin1(type), std::move(payload), ++seq});
    }

    std::unique_ptr<ApprovingGateway> approving;
    std::unique_ptr<RstIncomingAlert> alert;
    int plays = 0;
    int inboxOpened = 0;
    std::int64_t seq = 0;
};

}  // namespace

TEST_F(RstIncomingAlertTest, ThreeOrdersShowOneBannerCountingThemAndTheSoundRestartsEachTime) {
    make();
    for (int i = 0; i < 3; ++i) notice("QR_REQUEST_RECEIVED", {{"table_id", 2}});
    ASSERT_TRUE(pumpUntil([&] { return alert->alertCount() == 3; }));
    ASSERT_TRUE(alert->bannerShown());
    EXPECT_EQ(alert->kind(), RstAlertKind::order);
    EXPECT_EQ(plays, 3);
    EXPECT_EQ(alert->banner()->titleLabel()->text(), QStringLiteral("New customer order (QR)"));
    EXPECT_EQ(alert->banner()->detailLabel()->text(), QStringLiteral("Table 2 · ×3"));
    EXPECT_TRUE(alert->banner()->viewButton()->isVisible());
    // Across the top of the window, above the screen it wraps.
    EXPECT_EQ(alert->banner()->parentWidget(), alert->window());
    EXPECT_LT(alert->banner()->y(), 40);
    shootRstPiece(QStringLiteral("incoming-banner"), [](QWidget *host) {
        auto *banner = new RstIncomingBanner(host, [] {}, [] {});
        banner->show(RstAlertKind::order, QStringLiteral("12"), 3, true);
        return banner;
    }, QSize(640, 0));

    // The view button opens the inbox and takes the banner away.
    QTest::mouseClick(alert->banner()->viewButton(), Qt::LeftButton);
    EXPECT_EQ(inboxOpened, 1);
    EXPECT_FALSE(alert->bannerShown());
    EXPECT_EQ(alert->alertCount(), 0);
    EXPECT_FALSE(alert->repeating());
}

TEST_F(RstIncomingAlertTest, KindsLabelsAndTheViewButton) {
    bool signedIn = false;
    make([&] { return signedIn; });
    notice("WAITER_CALLED", {{"table_id", 3}, {"kind", "REQUEST_BILL"}});
    ASSERT_TRUE(pumpUntil([&] { return alert->bannerShown(); }));
    EXPECT_EQ(alert->kind(), RstAlertKind::bill);
    EXPECT_EQ(alert->banner()->titleLabel()->text(), QStringLiteral("Customer is asking for the bill"));
    EXPECT_EQ(alert->banner()->iconLabel()->property("rstIcon").toInt(), int(RstIcon::receiptLong));
    // Without a PIN sign-in on the device the banner offers no view.
    EXPECT_FALSE(alert->banner()->viewButton()->isVisible());
    signedIn = true;
    notice("WAITER_CALLED", {{"table_id", 404}});
    ASSERT_TRUE(pumpUntil([&] { return alert->alertCount() == 2; }));
    EXPECT_EQ(alert->kind(), RstAlertKind::call);
    EXPECT_EQ(alert->tableLabel(), QStringLiteral("404"));  // no such table here: its id
    EXPECT_TRUE(alert->banner()->viewButton()->isVisible());
    notice("QR_PAYMENT_RECEIVED");
    ASSERT_TRUE(pumpUntil([&] { return alert->alertCount() == 3; }));
    EXPECT_EQ(alert->kind(), RstAlertKind::payment);
    EXPECT_EQ(alert->banner()->detailLabel()->text(), QStringLiteral("×3"));
    notice("SESSION_OPENED");
    QApplication::processEvents();
    EXPECT_EQ(alert->alertCount(), 3);
    // Nothing pending on the hub after the last request was resolved elsewhere: the banner goes.
    notice("QR_REQUEST_RESOLVED");
    ASSERT_TRUE(pumpUntil([&] { return !alert->bannerShown(); }));
    QTest::mouseClick(alert.get(), Qt::LeftButton);
    EXPECT_EQ(inboxOpened, 0);
}

TEST_F(RstIncomingAlertTest, TheSoundPlaysSixTimesInAllAndTheBannerStays) {
    make({}, std::chrono::milliseconds(20));
    notice("QR_REQUEST_RECEIVED");
    ASSERT_TRUE(pumpUntil([&] { return alert->bannerShown() && !alert->repeating(); }));
    EXPECT_EQ(plays, 1 + RstIncomingAlert::kRepeats);
    EXPECT_EQ(alert->repeatCount(), RstIncomingAlert::kRepeats);
    EXPECT_TRUE(alert->bannerShown());
    // The close button dismisses; an alert never shown releases nothing on the way out.
    QTest::mouseClick(alert->banner()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(alert->bannerShown());
    RstIncomingAlert quiet(*approving, *config, new QWidget, {});
}

}  // namespace kelu
