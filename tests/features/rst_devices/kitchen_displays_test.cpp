// The kitchen display and the queue display over the hub's own gateway on a real database file,
// as the hub till shows them: tickets as the engine makes them, a tap moving an item to preparing
// and then ready, a ticket late at 15 minutes, a refused tap shown and reloaded, a read that
// failed shown with its retry, and the ready counter orders as tiles. Also their pictures in Arabic
// and English.
#include "../../restaurant/rst_hub_fixture.h"
#include "../../restaurant/rst_recording_gateway.h"
#include "../../rst_kit/rst_pictures.h"

#include "core/l10n/text_table.h"
#include "features/rst_devices/kds_page.h"
#include "features/rst_devices/lan_failure_text.h"
#include "features/rst_devices/queue_display_page.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace kelu {

namespace {

class KitchenDisplaysTest : public RstHubTest {
protected:
    void SetUp() override {
        RstHubTest::SetUp();
        seedFloor();
        actor = RstActor::fromStaff(std::string("hub-1"), "Boss", "{}", "MANAGER", 1);
        // The grill tracks readiness by hand, the bar shows its tickets on a screen.
        RawDb(path()).exec("UPDATE rst_stations SET track_ready = 'MANUAL'");
    }
    Json order(const std::string &session, std::initializer_list<const char *> products) {
        Json list = Json::array();
        for (const char *p : products) list.push_back({{"product_id", p}});
        return sendOk(QStringLiteral("CREATE_ORDER"), Json{{"session_uuid", session}, {"send", true}, {"items", list}});
    }
    std::string open(int table) { return sendOk(QStringLiteral("OPEN_SESSION"), Json{{"table_id", table}})["uuid"]; }
    static std::vector<QWidget *> itemRows(QWidget *card) {
        std::vector<QWidget *> out;
        for (QWidget *w : card->findChildren<QWidget *>(QStringLiteral("kdsItem"))) out.push_back(w);
        return out;
    }
    static void tap(QWidget *row) { QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(10, row->height() / 2)); }
    QDateTime now() const { return clock; }
};

}  // namespace

TEST(KdsRules, TitlesMinutesAndNextStatus) {
    const LanStrings &en = LanStrings::of(AppLanguage::en);
    using Json = nlohmann::ordered_json;
    const auto title = [&en](const Json &ticket) { return kdsTicketTitle(RstOpenTicket::fromJson(ticket), en); };
    EXPECT_EQ(title(Json{{"table_numbers", Json::array()}, {"display_number", 17}}), QStringLiteral("Order 17"));
    EXPECT_EQ(title(Json{{"table_numbers", Json::array({"4", "5"})}, {"kind", "NEW"}}), QStringLiteral("Table 4+5"));
    EXPECT_EQ(title(Json{{"table_numbers", Json::array({4, nullptr, "5"})}}), QStringLiteral("Table 4+5"));
    EXPECT_EQ(title(Json{{"table_numbers", Json::array({"4"})}, {"kind", "ADDITION"}}), QStringLiteral("Table 4 · Addition"));
    const QDateTime now = QDateTime(QDate(2025, 3, 3), QTime(12, 0), Qt::UTC);
    const auto minutes = [&now](const Json &ticket) { return kdsTicketMinutes(RstOpenTicket::fromJson(ticket), now); };
    EXPECT_EQ(minutes(Json{{"created_at", "2025-03-03T11:45:01Z"}}), 14);
    EXPECT_FALSE(kdsTicketLate(14));
    EXPECT_EQ(minutes(Json{{"created_at", "2025-03-03T11:45:00Z"}}), 15);
    EXPECT_TRUE(kdsTicketLate(15));
    EXPECT_EQ(minutes(Json{{"created_at", "not a time"}}), 0);
    EXPECT_EQ(minutes(Json::object()), 0);
    const auto next = [](const char *status) {
        const std::optional<RstKitchenStatus> moved = kdsNextStatus(rstKitchenStatusOf(QString::fromLatin1(status)));
        return moved ? rstKitchenStatusText(*moved) : QStringLiteral("none");
    };
    EXPECT_EQ(next("NEW"), QStringLiteral("PREPARING"));
    EXPECT_EQ(next("SENT"), QStringLiteral("PREPARING"));
    EXPECT_EQ(next("PREPARING"), QStringLiteral("READY"));
    for (const char *status : {"READY", "SERVED", "CANCELLED", "PENDING", "NONE", "new", ""}) EXPECT_EQ(next(status), QStringLiteral("none")) << status;
}

TEST_F(KitchenDisplaysTest, ATapMovesAnItemOnAndATicketTurnsLateAtFifteenMinutes) {
    PictureLanguage keep;
    PictureLanguage::use(AppLanguage::en);
    const LanStrings &en = LanStrings::of(AppLanguage::en);
    QDateTime shown = clock;
    KdsPage screen(*gateway, en, QStringLiteral("en"), [&shown] { return shown; });
    screen.resize(900, 700);
    screen.show();
    ASSERT_TRUE(eventually([&] { return !screen.loading(); }));
    EXPECT_TRUE(screen.emptyLabel()->isVisible());
    EXPECT_EQ(screen.emptyLabel()->text(), QStringLiteral("No orders in preparation"));

    const std::string session = open(2);
    order(session, {"P1"});
    // The engine's change notice loads the tickets again.
    ASSERT_TRUE(eventually([&] { return screen.cards().size() == 1; }));
    QWidget *card = screen.cards()[0];
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("kdsTicketTitle"))->text(), QStringLiteral("Table 2"));
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("kdsTicketMinutes"))->text(), QStringLiteral("0'"));
    EXPECT_FALSE(card->property("late").toBool());

    ASSERT_EQ(itemRows(card).size(), 1u);
    tap(itemRows(card)[0]);
    ASSERT_TRUE(eventually([&] {
        return !screen.cards().empty() &&
               itemRows(screen.cards()[0])[0]->property("kitchenStatus").toString() == QLatin1String("PREPARING");
    }));
    tap(itemRows(screen.cards()[0])[0]);
    // Ready on the only station: the ticket is done and leaves the display.
    ASSERT_TRUE(eventually([&] { return screen.cards().empty() && screen.emptyLabel()->isVisible(); }));

    // A second order: the session's addition, late once 15 minutes have gone.
    order(session, {"P1"});
    ASSERT_TRUE(eventually([&] { return screen.cards().size() == 1; }));
    EXPECT_TRUE(screen.cards()[0]->findChild<QLabel *>(QStringLiteral("kdsTicketTitle"))->text().endsWith(QStringLiteral(" · Addition")));
    shown = clock.addSecs(14 * 60 + 59);
    screen.redraw();
    EXPECT_FALSE(screen.cards()[0]->property("late").toBool());
    shown = clock.addSecs(15 * 60);
    screen.redraw();
    EXPECT_TRUE(screen.cards()[0]->property("late").toBool());
    EXPECT_EQ(screen.cards()[0]->findChild<QLabel *>(QStringLiteral("kdsTicketMinutes"))->text(), QStringLiteral("15'"));
    EXPECT_EQ(screen.repaintTimer()->interval(), KdsPage::kRepaintMs);

    // A tap the hub refuses is shown, and the tickets load again; nothing escapes.
    actor = RstActor::fromStaff(std::string("hub-1"), "Nobody", "{}", "KITCHEN", 9);
    actor.keys = RstPermission::KeySet{};
    const int loads = screen.loads();
    const QString before = itemRows(screen.cards()[0])[0]->property("kitchenStatus").toString();
    QSignalSpy advanced(&screen, &KdsPage::advanced);
    tap(itemRows(screen.cards()[0])[0]);
    ASSERT_TRUE(advanced.wait(60000) || advanced.count() > 0);
    ASSERT_TRUE(eventually([&] { return screen.loads() > loads; }));
    EXPECT_EQ(itemRows(screen.cards()[0])[0]->property("kitchenStatus").toString(), before);
}

// A change to one ticket makes only its card again: the others stay as they are, and the changed
// one shows its new state.
TEST_F(KitchenDisplaysTest, AChangedTicketIsDrawnAgainAndTheOthersKeepTheirCards) {
    const LanStrings &en = LanStrings::of(AppLanguage::en);
    KdsPage screen(*gateway, en, QStringLiteral("en"), [this] { return now(); });
    screen.resize(900, 700);
    screen.show();
    order(open(1), {"P1"});
    order(open(2), {"P1"});
    ASSERT_TRUE(eventually([&] { return screen.cards().size() == 2; }));
    const std::vector<QWidget *> before = screen.cards();
    tap(itemRows(before[1])[0]);
    ASSERT_TRUE(eventually([&] {
        return screen.cards().size() == 2 &&
               itemRows(screen.cards()[1])[0]->property("kitchenStatus").toString() == QLatin1String("PREPARING");
    }));
    EXPECT_EQ(screen.cards()[0], before[0]) << "the untouched ticket keeps its card";
    EXPECT_NE(screen.cards()[1], before[1]);
    EXPECT_EQ(itemRows(screen.cards()[0])[0]->property("kitchenStatus").toString(), QStringLiteral("NEW"));
    EXPECT_TRUE(screen.cards()[0]->isVisible());
}

// Reads asked for while one runs make one more read after it, not one each. The hub's notice of
// an item's new state is shown in place, as the notice is heard, without waiting for a read: only
// that ticket's card is made again, and once all its items are ready it goes.
TEST_F(KitchenDisplaysTest, AnItemsNoticeIsShownInPlaceAndReadsDoNotPileUp) {
    const LanStrings &en = LanStrings::of(AppLanguage::en);
    KdsPage screen(*gateway, en, QStringLiteral("en"), [this] { return now(); });
    screen.resize(900, 700);
    screen.show();
    screen.load();
    screen.load();
    ASSERT_TRUE(eventually([&] { return screen.loads() == 2; }));
    // A read of our own, behind any the screen had asked for: none more has run.
    await(gateway->openTickets(std::nullopt));
    QCoreApplication::processEvents();
    EXPECT_EQ(screen.loads(), 2);

    order(open(1), {"P1", "P1"});
    order(open(2), {"P1"});
    ASSERT_TRUE(eventually([&] { return screen.cards().size() == 2 && screen.tickets()[0].items.size() == 2; }));
    const std::vector<QWidget *> before = screen.cards();
    const std::vector<RstTicketItem> items = screen.tickets()[0].items;
    // What the display shows at the moment it hears each item's notice.
    std::vector<QString> heard;
    std::vector<std::size_t> cardsWhenHeard;
    QObject::connect(gateway.get(), &RstGateway::changes, &screen, [&](const RstChange &change) {
        if (change.type != QLatin1String("KITCHEN_ITEM_READY")) return;
        const QString uuid = QString::fromStdString(change.payload.value("item_uuid", std::string()));
        QString status = QStringLiteral("gone");
        for (QWidget *card : screen.cards())
            for (QWidget *row : itemRows(card))
                if (row->property("itemUuid").toString() == uuid) status = row->property("kitchenStatus").toString();
        heard.push_back(status);
        cardsWhenHeard.push_back(screen.cards().size());
    });
    const auto ready = [&](const RstTicketItem &item) {
        sendOk(QStringLiteral("SET_ITEM_KITCHEN_STATUS"), Json{{"item_uuid", item.uuid.toStdString()}, {"status", "READY"}});
    };
    ready(items[0]);
    ASSERT_TRUE(eventually([&] { return heard.size() == 1; }));
    EXPECT_EQ(heard[0], QStringLiteral("READY"));
    EXPECT_NE(screen.cards()[0], before[0]);
    EXPECT_EQ(screen.cards()[1], before[1]) << "the untouched ticket keeps its card";
    ready(items[1]);
    ASSERT_TRUE(eventually([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard[1], QStringLiteral("gone"));
    EXPECT_EQ(cardsWhenHeard[1], 1u);
    ASSERT_TRUE(eventually([&] { return screen.cards().size() == 1 && screen.loads() > 2; }));
    EXPECT_EQ(screen.cards()[0], before[1]);
}

// A display fuller than its screen, scrolled back to its oldest tickets: a ticket that arrives is
// brought into view. The border tells a late ticket (3 px of red) from one that is not (1 px of
// the card's own dark line).
TEST_F(KitchenDisplaysTest, ANewTicketOnAFullDisplayComesIntoViewAndTheBorderTellsALateOne) {
    const LanStrings &en = LanStrings::of(AppLanguage::en);
    QDateTime shown = clock;
    KdsPage screen(*gateway, en, QStringLiteral("en"), [&shown] { return shown; });
    screen.resize(900, 700);
    screen.show();
    const std::string session = open(1);
    for (int i = 0; i < 9; ++i) order(session, {"P1"});
    ASSERT_TRUE(eventually([&] { return screen.cards().size() == 9 && !screen.loading(); }));
    auto *scroll = screen.findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(0);
    ASSERT_TRUE(screen.inView(screen.cards().front()));
    ASSERT_FALSE(screen.inView(screen.cards().back())) << "the display is fuller than its screen";

    order(open(2), {"P1"});
    ASSERT_TRUE(eventually([&] { return screen.cards().size() == 10 && screen.inView(screen.cards().back()); }));
    EXPECT_EQ(screen.cards().back()->findChild<QLabel *>(QStringLiteral("kdsTicketTitle"))->text(), QStringLiteral("Table 2"));

    const auto border = [](QWidget *card) {
        const QImage picture = card->grab().toImage();
        return picture.pixelColor(1, picture.height() / 2);
    };
    EXPECT_EQ(border(screen.cards().back()), QColor(0x2A, 0x37, 0x42));
    shown = clock.addSecs(15 * 60);
    screen.redraw();
    ASSERT_TRUE(screen.cards().back()->property("late").toBool());
    EXPECT_EQ(border(screen.cards().back()), QColor(0xDC, 0x26, 0x26));
    const QImage late = screen.cards().back()->grab().toImage();
    EXPECT_EQ(late.pixelColor(2, late.height() / 2), QColor(0xDC, 0x26, 0x26)) << "3 px wide";
}

// The hub out of reach at the first read: not "no orders in preparation" but what failed and a
// retry, which reads the tickets. A read on a notice that fails later shows the same, in place of
// the tickets it could not bring up to date.
TEST_F(KitchenDisplaysTest, AReadThatFailedSaysSoAndTheRetryReadsTheTickets) {
    const LanStrings &en = LanStrings::of(AppLanguage::en);
    const std::string session = open(2);
    order(session, {"P1"});
    RstRecordingGateway hub(*gateway);
    hub.failingTicketReads = 1;
    KdsPage screen(hub, en, QStringLiteral("en"), [this] { return now(); });
    screen.resize(900, 700);
    screen.show();
    QWidget *failure = screen.failureView();
    ASSERT_TRUE(eventually([&] { return failure->isVisibleTo(&screen); }));
    EXPECT_TRUE(screen.failed());
    EXPECT_FALSE(screen.emptyLabel()->isVisibleTo(&screen));
    EXPECT_TRUE(screen.cards().empty());
    EXPECT_EQ(failure->findChild<QLabel *>(QStringLiteral("kdsFailureTitle"))->text(), QStringLiteral("Could not load the kitchen orders"));
    const QString unreachable = lanFailureText(std::make_exception_ptr(RstException(RstError::hubUnavailable)), en);
    EXPECT_EQ(screen.failureLabel()->text(), unreachable);
    QAbstractButton *retry = failure->findChild<QAbstractButton *>(QStringLiteral("kdsRetry"));
    ASSERT_EQ(retry, screen.retryButton());
    ASSERT_TRUE(retry->isVisibleTo(&screen));
    const int loads = screen.loads();
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return screen.cards().size() == 1 && screen.cards()[0]->isVisibleTo(&screen); }));
    EXPECT_FALSE(failure->isVisibleTo(&screen));
    EXPECT_FALSE(screen.loading());
    EXPECT_EQ(screen.loads(), loads + 1);

    // A read on a notice that fails: the failure, not tickets it could not bring up to date.
    order(open(3), {"P1"});
    ASSERT_TRUE(eventually([&] { return screen.cards().size() == 2; }));
    hub.failingTicketReads = 1;
    screen.load();
    ASSERT_TRUE(eventually([&] { return failure->isVisibleTo(&screen); }));
    EXPECT_FALSE(screen.cards()[0]->isVisibleTo(&screen));
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return !screen.loading() && screen.cards().size() == 2 && screen.cards()[1]->isVisibleTo(&screen); }));
    EXPECT_FALSE(failure->isVisibleTo(&screen));
}

TEST_F(KitchenDisplaysTest, TheQueueShowsReadyCounterOrdersOnly) {
    PictureLanguage keep;
    PictureLanguage::use(AppLanguage::en);
    QueueDisplayPage screen(*gateway, LanStrings::of(AppLanguage::en));
    screen.resize(900, 600);
    screen.show();
    ASSERT_TRUE(eventually([&] { return screen.loads() > 0; }));
    EXPECT_TRUE(screen.emptyLabel()->isVisible());
    EXPECT_EQ(screen.emptyLabel()->text(), QStringLiteral("Your order number will appear here when ready"));
    Json counter = sendOk(QStringLiteral("CREATE_ORDER"),
                          Json{{"order_type", "COUNTER"}, {"items", Json::array({{{"product_id", "P1"}}})}});
    const std::string table = open(1);
    order(table, {"P1"});
    Json detail = (*await(gateway->orderDetail(QString::fromStdString(counter["order_uuid"]))))["orders"][0];
    sendOk(QStringLiteral("SET_ITEM_KITCHEN_STATUS"), Json{{"item_uuid", detail["items"][0]["uuid"]}, {"status", "READY"}});
    ASSERT_TRUE(eventually([&] { return screen.numbers().size() == 1; }));
    EXPECT_EQ(Json(screen.numbers()[0]), detail["display_number"]);
    EXPECT_FALSE(screen.emptyLabel()->isVisible());
}

// The queue display whose read failed: not the text that numbers will appear (which would tell
// the guests nothing is ready) but what failed under its title, and a retry that reads the
// numbers; a change notice after a failure reads them too.
TEST_F(KitchenDisplaysTest, AQueueWhoseReadFailedSaysSoAndTheRetryReadsTheNumbers) {
    const LanStrings &en = LanStrings::of(AppLanguage::en);
    Json counter = sendOk(QStringLiteral("CREATE_ORDER"),
                          Json{{"order_type", "COUNTER"}, {"items", Json::array({{{"product_id", "P1"}}})}});
    Json detail = (*await(gateway->orderDetail(QString::fromStdString(counter["order_uuid"]))))["orders"][0];
    sendOk(QStringLiteral("SET_ITEM_KITCHEN_STATUS"), Json{{"item_uuid", detail["items"][0]["uuid"]}, {"status", "READY"}});
    RstRecordingGateway hub(*gateway);
    hub.failingQueueReads = 1;
    QueueDisplayPage screen(hub, en);
    screen.resize(900, 600);
    screen.show();
    QWidget *failure = screen.failureView();
    ASSERT_TRUE(eventually([&] { return failure->isVisibleTo(&screen); }));
    EXPECT_FALSE(screen.emptyLabel()->isVisibleTo(&screen));
    EXPECT_TRUE(screen.numbers().empty());
    EXPECT_TRUE(screen.findChild<QLabel *>(QStringLiteral("queueTitle"))->isVisibleTo(&screen));
    EXPECT_EQ(failure->findChild<QLabel *>(QStringLiteral("queueFailureTitle"))->text(), QStringLiteral("Could not load the ready orders"));
    EXPECT_EQ(screen.failureLabel()->text(), lanFailureText(std::make_exception_ptr(RstException(RstError::hubUnavailable)), en));
    QAbstractButton *retry = failure->findChild<QAbstractButton *>(QStringLiteral("queueRetry"));
    ASSERT_EQ(retry, screen.retryButton());
    ASSERT_TRUE(retry->isVisibleTo(&screen));
    const int loads = screen.loads();
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return screen.numbers().size() == 1 && !failure->isVisibleTo(&screen); }));
    EXPECT_EQ(Json(screen.numbers()[0]), detail["display_number"]);
    EXPECT_EQ(screen.loads(), loads + 1);
    QWidget *tile = screen.findChild<QWidget *>(QStringLiteral("queueTile"));
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->isVisibleTo(&screen));
    EXPECT_GT(tile->width(), 0);

    // A read that fails on a notice shows the failure; the next notice reads the numbers again.
    hub.failingQueueReads = 1;
    screen.load();
    ASSERT_TRUE(eventually([&] { return failure->isVisibleTo(&screen); }));
    emit gateway->changes(RstChange{QStringLiteral("ORDER_UPDATED"), {}, 1});
    ASSERT_TRUE(eventually([&] { return !failure->isVisibleTo(&screen) && screen.numbers().size() == 1; }));
}

TEST_F(KitchenDisplaysTest, Pictures) {
    const std::string session = open(2);
    order(session, {"P1", "P2"});
    order(session, {"P1"});
    Json counter = sendOk(QStringLiteral("CREATE_ORDER"),
                          Json{{"order_type", "COUNTER"}, {"items", Json::array({{{"product_id", "P1"}}})}});
    Json detail = (*await(gateway->orderDetail(QString::fromStdString(counter["order_uuid"]))))["orders"][0];
    sendOk(QStringLiteral("SET_ITEM_KITCHEN_STATUS"), Json{{"item_uuid", detail["items"][0]["uuid"]}, {"status", "READY"}});
    RstGateway *hub = gateway.get();
    const QDateTime later = clock.addSecs(16 * 60);
    shootRstPiece(QStringLiteral("kitchen-display"), [hub, later](QWidget *) -> QWidget * {
        const AppLanguage language = TextTable::current();
        return new KdsPage(*hub, LanStrings::of(language), language.code(), [later] { return later; });
    }, QSize(900, 640), [](QWidget *piece) { return static_cast<KdsPage *>(piece)->cards().size() >= 2; });
    // The display when its read failed; what it writes reads on its dark ground.
    RstRecordingGateway failing(*gateway);
    const std::vector<std::string> unreadable =
        shootRstPiece(QStringLiteral("kitchen-display-failed"), [&failing](QWidget *) -> QWidget * {
            const AppLanguage language = TextTable::current();
            failing.failingTicketReads = 1;
            return new KdsPage(failing, LanStrings::of(language), language.code());
        }, QSize(900, 640), [](QWidget *piece) { return static_cast<KdsPage *>(piece)->failed(); });
    EXPECT_TRUE(unreadable.empty()) << unreadable.front();
    shootRstPiece(QStringLiteral("queue-display"), [hub](QWidget *) -> QWidget * {
        return new QueueDisplayPage(*hub, LanStrings::of(TextTable::current()));
    }, QSize(900, 520), [](QWidget *piece) { return !static_cast<QueueDisplayPage *>(piece)->numbers().empty(); });
}

}  // namespace kelu
