// The live monitor against the demo tenant: the three lists and the unposted tab the first load
// opens on, the poll skipped while another screen covers it and after a 403 on the QR requests,
// the retry of an unposted bill (posted, it leaves the list; refused, the words say why; an id
// that is no UUID never reaches the path), no linked account, and the labels and times the lists
// write.
#include "rst_desk_fixture.h"

#include "features/rst_desk/rst_live_strings.h"
#include "features/rst_desk/rst_live_page.h"
#include "support/tenant_api_root.h"

#include <QLabel>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

int requestsTo(TenantStandIn &api, const char *path) { return int(api.requestsTo("GET", kApi + QString::fromLatin1(path)).size()); }

}  // namespace

TEST(RstLiveTexts, LabelsAndTimesOfTheLists) {
    EXPECT_EQ(RstLiveBill::fromJson(Json{{"table_label", "5"}, {"display_number", 3}}).label(), QStringLiteral("5"));
    EXPECT_EQ(RstLiveBill::fromJson(Json{{"display_no", 17}, {"uuid", "ab-cd"}}).label(), QStringLiteral("#17"));
    EXPECT_EQ(RstLiveBill::fromJson(Json{{"table_label", ""}, {"uuid", "3f9c4185-ad60"}}).label(), QStringLiteral("3f9c4185"));
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime earlier = now.addSecs(-3600 < -now.time().msecsSinceStartOfDay() / 1000 ? 0 : -60);
    EXPECT_EQ(liveTimeText(earlier.toUTC().toString(Qt::ISODate), now), earlier.toString(QStringLiteral("HH:mm")));
    const QDateTime lastWeek = now.addDays(-7);
    EXPECT_EQ(liveTimeText(lastWeek.toUTC().toString(Qt::ISODate), now),
              lastWeek.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    EXPECT_EQ(liveTimeText(lastWeek.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")), now),
              lastWeek.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    EXPECT_EQ(liveTimeText(QStringLiteral("soon"), now), QStringLiteral("soon"));
    EXPECT_EQ(liveTimeText(std::nullopt, now), QStringLiteral("—"));
    // A time the cloud wrote as no text shows as it wrote it; one it did not write is none.
    EXPECT_EQ(liveTimeText(rstCloudTimeOf(Json(1700000000)), now), QStringLiteral("1700000000"));
    EXPECT_EQ(rstCloudTimeOf(Json()), std::nullopt);
    const RstLiveStrings &he = RstLiveStrings::of(QStringLiteral("he"));
    EXPECT_EQ(he[QStringLiteral("col_total")], QStringLiteral("סה\"כ"));
    EXPECT_EQ(RstLiveStrings::of(QStringLiteral("en"))[QStringLiteral("bill.NOPE")], QStringLiteral("bill.NOPE"));
}

// The rows of the lists as the cloud wrote them: a bill opened at its "updated_at" when it gives no
// "opened_at", amounts written as text; a request is an order only when it says so, and waits for
// the till while submitted or handed to it.
TEST(RstLiveTexts, TheRowsOfTheListsAreReadAsTheCloudWroteThem) {
    const RstLiveBill bill = RstLiveBill::fromJson(Json{{"uuid", "u-1"}, {"opened_at", nullptr}, {"updated_at", "2026-01-01T10:00:00"},
                                                        {"grand_total", "12.5"}, {"paid_total", 20}, {"guest_count", 3}});
    EXPECT_EQ(bill.openedAt, QStringLiteral("2026-01-01T10:00:00"));
    EXPECT_EQ(bill.grandTotal, 12.5);
    EXPECT_EQ(bill.paidTotal, 20);
    EXPECT_EQ(bill.guestCount, QStringLiteral("3"));
    EXPECT_EQ(bill.postFailedAt, std::nullopt);
    struct Case {
        Json request;
        bool order;
        bool pending;
    };
    for (const Case &c : {Case{{{"kind", "ORDER"}, {"status", "SUBMITTED"}}, true, true},
                          Case{{{"status", "DELIVERED_TO_POS"}}, false, true},
                          Case{{{"kind", "CALL_WAITER"}, {"status", "ACCEPTED"}}, false, false},
                          Case{{{"kind", "ORDER"}, {"status", "submitted"}}, true, false},
                          Case{{{"kind", "DANCE"}, {"status", "EXPIRED"}}, false, false}}) {
        SCOPED_TRACE(c.request.dump());
        const RstLiveQrRequest request = RstLiveQrRequest::fromJson(c.request);
        EXPECT_EQ(request.isOrder(), c.order);
        EXPECT_EQ(request.pending(), c.pending);
    }
    EXPECT_EQ(RstLiveQrRequest::listOf(Json::array({Json{{"kind", "ORDER"}}, 5, "x"})).size(), 1u);
}

TEST_F(RstDeskTest, TheMonitorOpensOnTheUnpostedBillsAndSkipsItsPollWhileCovered) {
    openFloor();
    auto *screen = openNamed<RstLivePage>("live");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(eventually([&] { return !screen->loading(); }));
    EXPECT_FALSE(screen->failed());
    EXPECT_EQ(screen->openBills().size(), 3u);
    EXPECT_EQ(screen->unpostedBills().size(), 1u);
    EXPECT_EQ(screen->qrRequests().size(), 3u);
    EXPECT_EQ(screen->tab(), RstLivePage::unpostedTab);
    EXPECT_EQ(screen->pollTimer()->interval(), 30000);
    EXPECT_TRUE(screen->pollTimer()->isActive());

    // On top, a tick loads.
    const int started = screen->loadsStarted();
    screen->tick();
    EXPECT_EQ(screen->loadsStarted(), started + 1);
    ASSERT_TRUE(eventually([&] { return !screen->busy(); }));
    // A tick while a load runs does nothing more.
    screen->tick();
    screen->tick();
    EXPECT_EQ(screen->loadsStarted(), started + 2);
    ASSERT_TRUE(eventually([&] { return !screen->busy(); }));
    // Covered by another screen: the tick is skipped; uncovered, it loads again. Later loads stay
    // on the tab the user chose.
    screen->showTab(RstLivePage::openTab);
    auto *cover = new QWidget;
    stack()->push(cover);
    ASSERT_TRUE(screen->covered());
    screen->tick();
    EXPECT_EQ(screen->loadsStarted(), started + 2);
    closeRstScreen(cover);
    ASSERT_TRUE(eventually([&] { return !screen->covered(); }));
    screen->tick();
    EXPECT_EQ(screen->loadsStarted(), started + 3);
    ASSERT_TRUE(eventually([&] { return !screen->busy(); }));
    EXPECT_EQ(screen->tab(), RstLivePage::openTab);
}

TEST_F(RstDeskTest, AForbiddenQrListTurnsTheQrRequestsOffForTheScreensLife) {
    openFloor();
    cloud().qrForbidden = true;
    auto *screen = shownAlone<RstLivePage>(recordedDeps());
    ASSERT_TRUE(eventually([&] { return !screen->loading(); }));
    EXPECT_FALSE(screen->failed());
    EXPECT_FALSE(screen->qrEnabled());
    EXPECT_EQ(requestsTo(api, "/rst/qr/requests"), 1);
    EXPECT_EQ(screen->tabButton(RstLivePage::qrTab)->findChild<QLabel *>()->text(), QStringLiteral("QR"));
    cloud().qrForbidden = false;
    for (int i = 0; i < 2; ++i) {
        const int ended = screen->loadsEnded();
        screen->load();
        ASSERT_TRUE(eventually([&] { return screen->loadsEnded() > ended; }));
    }
    EXPECT_EQ(requestsTo(api, "/rst/qr/requests"), 1);
    EXPECT_EQ(requestsTo(api, "/rst/bills/open"), 3);
    EXPECT_TRUE(screen->qrRequests().empty());
}

TEST_F(RstDeskTest, ARetriedBillLeavesTheUnpostedListARefusalSaysWhyAndOnlyAUuidReachesThePath) {
    openFloor();
    auto *screen = shownAlone<RstLivePage>(recordedDeps(), QSize(1000, 700));
    ASSERT_TRUE(eventually([&] { return !screen->loading(); }));
    ASSERT_EQ(screen->unpostedBills().size(), 1u);
    const QString uuid = screen->unpostedBills()[0].uuid;

    // Refused with its words and code.
    cloud().retryVerdict = [](const QString &) -> std::optional<StandInReply> {
        return StandInReply::error(422, QStringLiteral("ERR_PERIOD_LOCKED"), QStringLiteral("Period locked"));
    };
    QAbstractButton *retry = screen->findChild<QAbstractButton *>(QStringLiteral("liveRetry"));
    press(retry);
    EXPECT_EQ(snackText(screen), QStringLiteral("تعذّر الترحيل — Period locked — (ERR_PERIOD_LOCKED)"));
    ASSERT_TRUE(eventually([&] { return !screen->retrying(uuid) && !screen->busy(); }));
    EXPECT_EQ(screen->unpostedBills().size(), 1u);

    // Posted: the reload no longer lists it.
    cloud().retryVerdict = {};
    press(screen->findChild<QAbstractButton *>(QStringLiteral("liveRetry")));
    ASSERT_TRUE(eventually([&] { return screen->unpostedBills().empty() && !screen->busy(); }));
    EXPECT_EQ(cloud().retried, (std::vector<QString>{uuid, uuid}));

    // An id that is no UUID is never put into a path.
    cloud().unposted = Json::array({{{"uuid", "../../hub/lan/enroll?x="}, {"grand_total", 5}, {"post_error_code", "ERR"}}});
    const int ended = screen->loadsEnded();
    screen->load();
    ASSERT_TRUE(eventually([&] { return screen->loadsEnded() > ended; }));
    screen->retry(QStringLiteral("../../hub/lan/enroll?x="));
    EXPECT_EQ(cloud().retried.size(), 2u);
    EXPECT_FALSE(screen->retrying(QStringLiteral("../../hub/lan/enroll?x=")));
}

TEST_F(RstDeskTest, WithoutALinkedAccountTheMonitorSaysSoAndOffersRefresh) {
    openFloor();
    RstDeskDeps deps = recordedDeps();
    deps.baseUrl = [] { return std::optional<QString>(); };
    auto *screen = shownAlone<RstLivePage>(deps);
    ASSERT_TRUE(eventually([&] { return !screen->loading(); }));
    EXPECT_TRUE(screen->failed());
    EXPECT_TRUE(screen->offlineView()->isVisibleTo(screen));
    EXPECT_FALSE(screen->banner()->isVisibleTo(screen));
    EXPECT_EQ(screen->errorText(), RstLiveStrings::of(QStringLiteral("ar"))[QStringLiteral("no_account")]);
    EXPECT_NE(screen->offlineView()->findChild<QAbstractButton *>(QStringLiteral("liveOfflineRefresh")), nullptr);
}

}  // namespace kelu
