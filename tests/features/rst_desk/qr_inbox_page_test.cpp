// The QR inbox at the hub till of the demo restaurant, fed by the tenant through the hub's QR pull:
// an order's items struck out stay struck over reloads and go out in strike order, accept goes
// once every item is struck, reject sends the reason chosen, a waiter call is acknowledged, and
// the age turns red after 120 s; an inbox that could not be read says so, and its retry reads it;
// a request is read with its kind, its table and its texts in the language shown.
#include "rst_desk_fixture.h"

#include "features/rst_desk/qr_inbox_page.h"
#include "restaurant/sync/rst_qr_puller.h"

#include <QLabel>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

Json qrOrder(const char *uuid, int table) {
    Json items = Json::array();
    // Dishes without options to choose.
    const std::array<std::pair<int, const char *>, 3> dishes{{{2, "Moutabal"}, {3, "Falafel"}, {4, "Fattoush"}}};
    for (const auto &[id, name] : dishes) items.push_back({{"item_id", id}, {"name", name}, {"qty", 1}, {"unit_price", 10}});
    return Json{{"uuid", uuid}, {"kind", "ORDER"}, {"table_id", table}, {"items", items}};
}

}  // namespace

// A request read from the hub's list: its kind (none named is an order; a kind this program does
// not know is no order), its table's number or else its id, and each text in the language shown
// (a blank own form falls back to the Arabic).
TEST(RstQrRequestReading, KindsTablesAndTextsByLanguage) {
    const struct {
        Json kind;
        RstQrRequestKind want;
        const char *text;
    } kinds[] = {{nullptr, RstQrRequestKind::order, "ORDER"},
                 {"", RstQrRequestKind::order, "ORDER"},
                 {"ORDER", RstQrRequestKind::order, "ORDER"},
                 {"CALL_WAITER", RstQrRequestKind::callWaiter, "CALL_WAITER"},
                 {"REQUEST_BILL", RstQrRequestKind::requestBill, "REQUEST_BILL"},
                 {"call_waiter", RstQrRequestKind::other, "call_waiter"},
                 {"PAYMENT", RstQrRequestKind::other, "PAYMENT"}};
    for (const auto &row : kinds) {
        const RstPendingQrRequest read = RstPendingQrRequest::fromJson(Json{{"uuid", "u"}, {"kind", row.kind}});
        EXPECT_EQ(read.kind, row.want) << row.kind.dump();
        EXPECT_EQ(read.kindText, QString::fromLatin1(row.text)) << row.kind.dump();
        EXPECT_EQ(read.isOrder(), row.want == RstQrRequestKind::order) << row.kind.dump();
    }
    EXPECT_EQ(RstPendingQrRequest::fromJson(Json{{"table_id", 107}, {"table_number", "7"}}).table, QStringLiteral("7"));
    EXPECT_EQ(RstPendingQrRequest::fromJson(Json{{"table_id", 107}, {"table_number", nullptr}}).table, QStringLiteral("107"));

    const Json answer = Json::array(
        {Json{{"uuid", "a"},
              {"received_at", "2025-03-03T11:45:00Z"},
              {"items", Json::array({Json{{"id", 5}, {"name", " حمص "}, {"name_en", "  "}, {"name_he", "חומוס"}, {"qty", 1.5},
                                          {"options", Json::array({Json{{"value_label", "كبير"}, {"value_label_en", "Large"}}, 7})}},
                                     "not an item"})}},
         "not a request"});
    const std::vector<RstPendingQrRequest> list = RstPendingQrRequest::listOf(answer);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].receivedAt, QDateTime(QDate(2025, 3, 3), QTime(11, 45), Qt::UTC));
    ASSERT_EQ(list[0].items.size(), 1u);
    const RstQrOrderItem &item = list[0].items[0];
    EXPECT_EQ(item.id, 5);
    EXPECT_EQ(item.qty, 1.5);
    EXPECT_EQ(item.name.in(QStringLiteral("ar")), QStringLiteral(" حمص "));
    EXPECT_EQ(item.name.in(QStringLiteral("en")), QStringLiteral(" حمص ")) << "a blank English name is the Arabic one";
    EXPECT_EQ(item.name.in(QStringLiteral("he")), QStringLiteral("חומוס"));
    ASSERT_EQ(item.options.size(), 1u);
    EXPECT_EQ(item.options[0].in(QStringLiteral("en")), QStringLiteral("Large"));
    EXPECT_EQ(item.options[0].in(QStringLiteral("he")), QStringLiteral("كبير"));
}

class RstQrInboxTest : public RstDeskTest {
protected:
    // The tenant's requests as the hub's next pull brings them.
    void pull(std::vector<Json> requests) {
        std::int64_t at = 100;
        const std::size_t wanted = requests.size();
        for (Json &request : requests) demo.restaurant->qrQueue.push_back({at++, std::move(request)});
        (void)valueOf(hub().qrPuller().pullOnce());  // else the puller's own next tick brings them
        ASSERT_TRUE(eventually([&] { return valueOf(hub().gateway().pendingQrRequests()).size() == wanted; }));
    }
    static QWidget *itemRow(QWidget *card, std::int64_t id) {
        for (QWidget *row : card->findChildren<QWidget *>(QStringLiteral("qrItem")))
            if (row->property("itemId").toLongLong() == id) return row;
        return nullptr;
    }
    static QWidget *cardOf(QrInboxPage *screen, const QString &uuid) {
        for (QWidget *card : screen->cards())
            if (card->property("uuid").toString() == uuid) return card;
        return nullptr;
    }
    void strike(QrInboxPage *screen, const QString &uuid, std::int64_t id) {
        QWidget *row = itemRow(cardOf(screen, uuid), id);
        ASSERT_NE(row, nullptr) << id;
        press(row->findChild<QAbstractButton *>(QStringLiteral("qrStrike")));
    }
    QAbstractButton *acceptOf(QrInboxPage *screen, const QString &uuid) {
        return cardOf(screen, uuid)->findChild<QAbstractButton *>(QStringLiteral("qrAccept"));
    }
};

TEST_F(RstQrInboxTest, StruckItemsStayStruckOverReloadsGoOutInStrikeOrderAndAcceptWaitsForOneItemLeft) {
    openFloor();
    waitForMenu();
    pull({qrOrder("aaaaaaaa-0000-4000-8000-000000000001", 104)});
    auto *screen = shownAlone<QrInboxPage>(recordedDeps());
    const QString uuid = QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001");
    ASSERT_TRUE(eventually([&] { return cardOf(screen, uuid) != nullptr; }));
    EXPECT_EQ(cardOf(screen, uuid)->findChild<QLabel *>(QStringLiteral("qrTitle"))->text(), QStringLiteral("طاولة 4"));
    const std::vector<RstQrOrderItem> items = screen->requests()[0].items;
    ASSERT_EQ(items.size(), 3u);
    const std::int64_t first = items[0].id, second = items[1].id, third = items[2].id;

    strike(screen, uuid, third);
    strike(screen, uuid, first);
    EXPECT_TRUE(acceptOf(screen, uuid)->isEnabled());
    // A reload keeps the marks, faint rows and their order.
    const int loads = screen->loads();
    screen->load();
    ASSERT_TRUE(eventually([&] { return screen->loads() > loads; }));
    EXPECT_TRUE(itemRow(cardOf(screen, uuid), third)->property("struck").toBool());
    EXPECT_TRUE(itemRow(cardOf(screen, uuid), first)->property("struck").toBool());
    EXPECT_FALSE(itemRow(cardOf(screen, uuid), second)->property("struck").toBool());
    EXPECT_EQ(screen->acceptPayload(uuid)["edits"]["remove_item_ids"], Json::array({third, first}));
    // All three struck: only reject is left.
    strike(screen, uuid, second);
    EXPECT_FALSE(acceptOf(screen, uuid)->isEnabled());
    // Struck in and out again: nothing is edited.
    for (std::int64_t id : {first, second, third}) strike(screen, uuid, id);
    EXPECT_FALSE(screen->acceptPayload(uuid).contains("edits"));

    strike(screen, uuid, second);
    press(acceptOf(screen, uuid));
    ASSERT_TRUE(eventually([&] { return screen->requests().empty() && screen->emptyLabel()->isVisibleTo(screen); }));
    const auto sent = recorder->of("ACCEPT_QR_REQUEST");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload["edits"]["remove_item_ids"], Json::array({second}));
    // Table 4 now has the order with the two dishes left.
    const Json floor = valueOf(hub().gateway().floor());
    for (const Json &table : floor["tables"])
        if (table["id"] == 104) { EXPECT_FALSE(table["session"].empty()); }
}

TEST_F(RstQrInboxTest, RejectSendsTheChosenReasonAWaiterCallIsDoneAndTheAgeTurnsRedAfterTwoMinutes) {
    openFloor();
    waitForMenu();
    pull({qrOrder("bbbbbbbb-0000-4000-8000-000000000002", 106),
          Json{{"uuid", "cccccccc-0000-4000-8000-000000000003"}, {"kind", "CALL_WAITER"}, {"table_id", 107}}});
    RstDeskDeps deps = recordedDeps();
    const Json pending = valueOf(hub().gateway().pendingQrRequests());
    const QDateTime received = QDateTime::fromString(QString::fromStdString(pending[0]["received_at"].get<std::string>()), Qt::ISODateWithMs);
    auto clock = std::make_shared<QDateTime>(received.addSecs(120));
    deps.now = [clock] { return *clock; };
    auto *screen = shownAlone<QrInboxPage>(deps);
    ASSERT_TRUE(eventually([&] { return screen->cards().size() == 2; }));
    const QString order = QStringLiteral("bbbbbbbb-0000-4000-8000-000000000002");
    const QString call = QStringLiteral("cccccccc-0000-4000-8000-000000000003");
    EXPECT_FALSE(cardOf(screen, order)->findChild<QLabel *>(QStringLiteral("qrAge"))->property("old").toBool());
    *clock = received.addSecs(121);
    screen->redraw();
    EXPECT_TRUE(cardOf(screen, order)->findChild<QLabel *>(QStringLiteral("qrAge"))->property("old").toBool());

    // The waiter call: its title, and "done" only.
    QWidget *callCard = cardOf(screen, call);
    EXPECT_EQ(callCard->findChild<QLabel *>(QStringLiteral("qrTitle"))->text(), QStringLiteral("طاولة 7 — يطلب النادل"));
    EXPECT_EQ(callCard->findChild<QAbstractButton *>(QStringLiteral("qrAccept")), nullptr);
    press(callCard->findChild<QAbstractButton *>(QStringLiteral("qrDone")));
    ASSERT_TRUE(eventually([&] { return screen->cards().size() == 1; }));
    EXPECT_EQ(recorder->of("ACK_WAITER_CALL").at(0).payload["call_uuid"], call.toStdString());

    // The reason sheet closed without a choice sends nothing; then a reason is chosen.
    press(cardOf(screen, order)->findChild<QAbstractButton *>(QStringLiteral("qrReject")));
    RstChoiceSheet *sheet = choiceSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->button(QStringLiteral("WRONG_TABLE")), nullptr);
    sheet->reject();
    ASSERT_TRUE(eventually([&] { return shownTopLevel<RstChoiceSheet>() == nullptr; }));
    EXPECT_TRUE(recorder->of("REJECT_QR_REQUEST").empty());
    press(cardOf(screen, order)->findChild<QAbstractButton *>(QStringLiteral("qrReject")));
    sheet = choiceSheet();
    ASSERT_NE(sheet, nullptr);
    press(sheet->button(QStringLiteral("KITCHEN_CLOSED")));
    ASSERT_TRUE(eventually([&] { return screen->requests().empty(); }));
    const auto rejected = recorder->of("REJECT_QR_REQUEST");
    ASSERT_EQ(rejected.size(), 1u);
    EXPECT_EQ(rejected[0].payload["reason"], "KITCHEN_CLOSED");
    EXPECT_EQ(rejected[0].payload["qr_request_uuid"], order.toStdString());
}

// The hub out of reach at the first read: not "no incoming orders" but the failure panel; its
// retry shows what the guests sent.
TEST_F(RstQrInboxTest, AnInboxThatCouldNotBeReadSaysSoAndItsRetryReadsIt) {
    openFloor();
    waitForMenu();
    pull({qrOrder("aaaaaaaa-0000-4000-8000-000000000003", 104)});
    RstDeskDeps deps = recordedDeps();
    recorder->failingQrReads = 1;
    auto *screen = shownAlone<QrInboxPage>(deps);
    QWidget *failure = screen->failureView();
    ASSERT_TRUE(eventually([&] { return failure->isVisibleTo(screen); }));
    EXPECT_FALSE(screen->emptyLabel()->isVisibleTo(screen));
    EXPECT_TRUE(screen->cards().empty());
    press(failure->findChild<QAbstractButton *>(QStringLiteral("qrRetry")));
    ASSERT_TRUE(eventually([&] { return screen->cards().size() == 1 && screen->cards()[0]->isVisibleTo(screen); }));
    EXPECT_FALSE(failure->isVisibleTo(screen));
}

}  // namespace kelu
