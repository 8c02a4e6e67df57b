// The deliveries screen at the hub till of the demo restaurant: a delivery order moved one stage
// per press through all seven, leaving the list once delivered; the driver button on the hub; a
// failed read's view and the retry that brings the list back; the stage order itself.
#include "rst_desk_fixture.h"

#include "features/rst_desk/deliveries_page.h"

#include <QLabel>

namespace kelu {

TEST(DeliveryStages, EachStageMovesToTheNextAndTheLastOrAnUnknownOneNowhere) {
    const std::vector<std::pair<const char *, std::optional<QString>>> cases = {
        {"NEW", QStringLiteral("CONFIRMED")},
        {"CONFIRMED", QStringLiteral("PREPARING")},
        {"PREPARING", QStringLiteral("READY_FOR_DELIVERY")},
        {"READY_FOR_DELIVERY", QStringLiteral("ASSIGNED")},
        {"ASSIGNED", QStringLiteral("OUT_FOR_DELIVERY")},
        {"OUT_FOR_DELIVERY", QStringLiteral("DELIVERED")},
        {"DELIVERED", std::nullopt},
        {"CANCELLED", std::nullopt},
        {"LOST", std::nullopt},
        {"", std::nullopt}};
    for (const auto &[stage, next] : cases) EXPECT_EQ(deliveryNextStage(QString::fromLatin1(stage)), next) << stage;
}

TEST_F(RstDeskTest, ADeliveryMovesOneStagePerPressAndLeavesTheBoardOnceDelivered) {
    openFloor();
    waitForMenu();
    const Json made = send("CREATE_ORDER", Json{{"order_type", "DELIVERY"},
                                                {"send", true},
                                                {"customer_name", "Huda"},
                                                {"customer_mobile", "0529998877"},
                                                {"items", Json::array({{{"product_id", "1"}, {"qty", 1}, {"value_ids", Json::array({1})}}})}});
    const QString uuid = QString::fromStdString(made["order_uuid"].get<std::string>());
    auto *screen = openNamed<DeliveriesPage>("deliveries");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(eventually([&] { return screen->cards().size() == 1; }));
    QWidget *card = screen->cards()[0];
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("dlvTitle"))->text(), QStringLiteral("Huda · 0529998877"));
    EXPECT_EQ(card->property("stage").toString(), QStringLiteral("NEW"));
    // The hub's driver button only says that no drivers can be listed.
    press(card->findChild<QAbstractButton *>(QStringLiteral("dlvDriver")));
    EXPECT_FALSE(snackText(screen).isEmpty());

    for (const char *stage : {"CONFIRMED", "PREPARING", "READY_FOR_DELIVERY", "ASSIGNED", "OUT_FOR_DELIVERY"}) {
        press(cardButton(screen, uuid, "dlvNext"));
        ASSERT_TRUE(eventually([&] {
            return screen->cards().size() == 1 && screen->cards()[0]->property("stage").toString() == QLatin1String(stage);
        })) << stage;
    }
    press(cardButton(screen, uuid, "dlvNext"));
    ASSERT_TRUE(eventually([&] { return screen->emptyLabel()->isVisibleTo(screen); }));
    EXPECT_TRUE(screen->deliveries().empty());
}

TEST_F(RstDeskTest, AFailedReadShowsTheFailureViewAndItsRetryBringsTheListBack) {
    openFloor();
    waitForMenu();
    RstDeskDeps deps = recordedDeps();
    recorder->failingDeliveryReads = 1;
    deps.hub = false;
    auto *screen = shownAlone<DeliveriesPage>(deps);
    ASSERT_TRUE(screen->failure().has_value());
    EXPECT_TRUE(screen->failureView()->isVisibleTo(screen));
    EXPECT_TRUE(screen->failure()->startsWith(QLatin1String("RstException(HUB_UNAVAILABLE")));
    send("CREATE_ORDER", Json{{"order_type", "DELIVERY"},
                              {"send", false},
                              {"items", Json::array({{{"product_id", "1"}, {"qty", 1}, {"value_ids", Json::array({1})}}})}});
    press(screen->failureView()->findChild<QAbstractButton *>(QStringLiteral("dlvRetry")));
    ASSERT_TRUE(eventually([&] { return screen->cards().size() == 1; }));
    EXPECT_FALSE(screen->failureView()->isVisibleTo(screen));
    // A terminal has no driver button; an order without an address says so.
    EXPECT_EQ(screen->cards()[0]->findChild<QAbstractButton *>(QStringLiteral("dlvDriver")), nullptr);
    EXPECT_FALSE(screen->cards()[0]->findChild<QLabel *>(QStringLiteral("dlvAddress"))->text().isEmpty());
}

}  // namespace kelu
