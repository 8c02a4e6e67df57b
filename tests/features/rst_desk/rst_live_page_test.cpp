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
    EXPECT_EQ(liveBillLabel(Json{{"table_label", "5"}, {"display_number", 3}}), QStringLiteral("5"));
    EXPECT_EQ(liveBillLabel(Json{{"display_no", 17}, {"uuid", "ab-cd"}}), QStringLiteral("#17"));
    EXPECT_EQ(liveBillLabel(Json{{"table_label", ""}, {"uuid", "3f9c4185-ad60"}}), QStringLiteral("3f9c4185"));
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime earlier = now.addSecs(-3600 < -now.time().msecsSinceStartOfDay() / 1000 ? 0 : -60);
    EXPECT_EQ(liveTimeText(Json(earlier.toUTC().toString(Qt::ISODate).toStdString()), now), earlier.toString(QStringLiteral("HH:mm")));
    const QDateTime lastWeek = now.addDays(-7);
    EXPECT_EQ(liveTimeText(Json(lastWeek.toUTC().toString(Qt::ISODate).toStdString()), now),
              lastWeek.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    EXPECT_EQ(liveTimeText(Json(lastWeek.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString()), now),
              lastWeek.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    EXPECT_EQ(liveTimeText(Json("soon"), now), QStringLiteral("soon"));
    EXPECT_EQ(liveTimeText(Json(), now), QStringLiteral("—"));
    const RstLiveStrings &he = RstLiveStrings::of(QStringLiteral("he"));
    EXPECT_EQ(he[QStringLiteral("col_total")], QStringLiteral("סה\"כ"));
    EXPECT_EQ(RstLiveStrings::of(QStringLiteral("en"))[QStringLiteral("bill.NOPE")], QStringLiteral("bill.NOPE"));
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
    const QString uuid = QString::fromStdString(screen->unpostedBills()[0]["uuid"].get<std::string>());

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
