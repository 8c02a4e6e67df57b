// The session screen's own steps as a waiter takes them at the hub till of the demo restaurant:
// a percent discount on one item that the bill's figures then carry, the preliminary bill
// printed from the action row, the bill requested (the button leaves once it is), and a ready
// counter order handed over from the floor's counter strip (its screen closes; unpaid, the order
// stays on the strip as completed).
#include "rst_floor_fixture.h"

#include "../../presentation/kit/shown_top_level.h"

#include "features/rst_floor/rst_floor_dialogs.h"
#include "features/rst_floor/rst_floor_widgets.h"
#include "presentation/kit/dialog_action_button.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QRadioButton>

namespace kelu {

namespace {

QString uuidOf(const nlohmann::ordered_json &row, const char *key = "uuid") {
    return QString::fromStdString(row[key].get<std::string>());
}

void press(QWidget *button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

}  // namespace

TEST_F(RstFloorTest, AWaiterDiscountsAnItemPrintsAndRequestsTheBillAndHandsOverACounterOrder) {
    RstFloorPage *floor = openFloor();
    waitForMenu();
    std::vector<QString> notices;
    QObject::connect(&gateway(), &RstGateway::changes, floor, [&notices](const RstChange &c) { notices.push_back(c.type); });

    tapTable(QStringLiteral("3"));
    RstSessionPage *session = sessionShown();
    ASSERT_NE(session, nullptr);
    order(session->detail()->session.uuid, true);
    ASSERT_TRUE(eventually([&] { return itemsOf(*session->detail()).size() == 2 && session->detail()->bill; }));
    const double before = session->detail()->bill->grandTotal;
    ASSERT_GT(before, 0);

    // 10 % off the first item: the dialog, then the hub's figures on the totals card.
    const QString item = itemsOf(*session->detail())[0].uuid;
    press(session->itemRow(item));
    RstChoiceSheet *sheet = nullptr;
    ASSERT_TRUE(eventually([&] { return (sheet = shownTopLevel<RstChoiceSheet>()) != nullptr; }));
    press(sheet->button(QStringLiteral("discount")));
    RstDiscountDialog *dialog = nullptr;
    ASSERT_TRUE(eventually([&] { return (dialog = shownTopLevel<RstDiscountDialog>()) != nullptr; }));
    EXPECT_TRUE(dialog->percentButton()->isChecked());
    dialog->amountField()->setText(QStringLiteral("10"));
    press(dialog->confirmButton());
    ASSERT_TRUE(eventually([&] { return session->detail()->bill && session->detail()->bill->discountTotal > 0; }));
    EXPECT_LT(session->detail()->bill->grandTotal, before);
    ASSERT_TRUE(eventually([&] { return session->totalsCard()->findChild<QWidget *>(QStringLiteral("rstTotal_discount")); }));

    // The preliminary bill: the hub records the print.
    press(session->action(QStringLiteral("print")));
    ASSERT_TRUE(eventually([&] {
        return std::find(notices.begin(), notices.end(), QStringLiteral("PRELIM_BILL_PRINTED")) != notices.end();
    }));

    // The bill requested: the session waits for payment and the button is gone.
    ASSERT_NE(session->action(QStringLiteral("request_bill")), nullptr);
    press(session->action(QStringLiteral("request_bill")));
    ASSERT_TRUE(eventually([&] { return session->detail()->session.status != QLatin1String("ORDERING"); }));
    ASSERT_TRUE(eventually([&] { return session->action(QStringLiteral("request_bill")) == nullptr; }));
    EXPECT_NE(session->action(QStringLiteral("checkout")), nullptr);
    RstScreenStack::closeScreen(session);
    ASSERT_TRUE(eventually([&] { return top<RstFloorPage>() == floor; }));

    // A counter order the kitchen has made ready: its card on the strip opens it, and it is
    // handed over from there.
    const Json counter = send("CREATE_ORDER", Json{{"order_type", "COUNTER"},
                                                   {"send", true},
                                                   {"items", Json::array({{{"product_id", "1"}, {"qty", 1}, {"value_ids", Json::array({1})}}})}});
    const QString orderUuid = uuidOf(counter, "order_uuid");
    const std::optional<Json> made = valueOf(hub().gateway().orderDetail(orderUuid));
    ASSERT_TRUE(made);
    for (const Json &o : (*made)["orders"])
        for (const Json &line : o["items"]) send("SET_ITEM_KITCHEN_STATUS", Json{{"item_uuid", line["uuid"]}, {"status", "READY"}});
    RstCounterCard *card = nullptr;
    ASSERT_TRUE(eventually([&] {
        card = floor->counterStrip() ? floor->counterStrip()->findChild<RstCounterCard *>(QStringLiteral("rstCounter_") + orderUuid)
                                     : nullptr;
        return card && card->statusLine().startsWith(RstStrings::current().orderStatus(QStringLiteral("READY")));
    }));
    press(card);
    RstSessionPage *handing = sessionShown();
    ASSERT_NE(handing, nullptr);
    QPointer<RstSessionPage> gone = handing;
    press(handing->action(QStringLiteral("deliver")));
    ASSERT_TRUE(eventually([&] { return !gone && top<RstFloorPage>() == floor; }));
    // Handed over but not paid yet: the strip keeps it, completed, until its bill is settled.
    ASSERT_TRUE(eventually([&] {
        for (const RstCounterOrder &o : floor->counterOrders())
            if (o.uuid == orderUuid) return o.status == QLatin1String("COMPLETED") && !o.paid;
        return false;
    }));
}

}  // namespace kelu
