// The composer as a waiter uses it at the hub till of the demo restaurant: a table's order of a
// hummus picked with its size, two falafels that merge into one line and a water, sent to the
// kitchen (a ticket per station reaches its printer) and shown on the session screen; a send
// whose answer was lost and retried under the same key making one order; a delivery order whose
// details the dialog insists on and whose failed details step keeps the composer open; and a
// counter order that is paid first going from the composer to the checkout; a menu that could
// not be read says so and its retry reads it.
#include "rst_composer_fixture.h"

#include "data/db/db_connection.h"
#include "rst_kit/rst_load_failure.h"

#include "features/rst_composer/rst_delivery_dialog.h"
#include "features/rst_composer/rst_line_editor.h"
#include "features/rst_composer/rst_option_picker.h"
#include "features/rst_composer/rst_seat_chips.h"
#include "presentation/kit/dialog_action_button.h"
#include "features/rst_composer/rst_choice_chip.h"
#include "rst_kit/rst_big_button.h"
#include "rst_kit/rst_note_field.h"
#include "rst_kit/rst_run.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace kelu {

TEST_F(RstComposerTest, AWaiterOrdersForATableAndTheKitchenAndTheBarGetTheirTickets) {
    testing::RawPrinterStandIn kitchen;
    testing::RawPrinterStandIn bar;
    openFloor();
    waitForMenu();
    printStationsTo(kitchen, bar);
    tapTable(QStringLiteral("3"));
    RstSessionPage *session = sessionShown();
    ASSERT_NE(session, nullptr);
    press(session->action(QStringLiteral("add_order")));
    OrderComposer *composer = composerShown();
    ASSERT_NE(composer, nullptr);
    EXPECT_TRUE(composer->title().startsWith(RstStrings::current()[QStringLiteral("new_order")] + QStringLiteral(" · ")));
    EXPECT_TRUE(composer->emptyLabel()->isVisible());
    EXPECT_FALSE(composer->sendButton()->isEnabled());

    // The hummus has a required size: Add waits for it, the group's name red until then.
    tapTile(composer, 1, QStringLiteral("1"));
    RstOptionPicker *picker = dialogShown<RstOptionPicker>();
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->addButton()->isEnabled());
    EXPECT_TRUE(picker->groupLabel(1)->property("issue").toBool());
    EXPECT_NE(picker->seatChips(), nullptr);     // the table's seats
    EXPECT_NE(picker->takeawaySwitch(), nullptr); // a dine-in line may go out
    EXPECT_FALSE(picker->minusButton()->isEnabled());
    press(picker->valueChip(2)); // large, +8
    press(picker->plusButton());
    EXPECT_DOUBLE_EQ(picker->runningPrice(), (18 + 8) * 2);
    press(picker->valueChip(1)); // regular replaces large
    EXPECT_EQ(picker->chosen(), (std::set<std::int64_t>{1}));
    EXPECT_FALSE(picker->groupLabel(1)->property("issue").toBool());
    press(picker->minusButton());
    QTest::keyClicks(picker->noteField(), QStringLiteral("  no garlic "));
    press(picker->addButton());
    ASSERT_TRUE(eventually([&] { return composer->draft().lines().size() == 1; }));
    EXPECT_EQ(composer->draft().lines()[0].note, std::optional<std::string>("no garlic"));
    EXPECT_EQ(composer->draft().lines()[0].valueIds, (std::vector<std::int64_t>{1}));

    // Two falafels are one line of two; a water from the drinks.
    tapTile(composer, 1, QStringLiteral("3"));
    ASSERT_TRUE(eventually([&] { return composer->draft().lines().size() == 2; }));
    tapTile(composer, 1, QStringLiteral("3"));
    ASSERT_TRUE(eventually([&] { return composer->draft().lines()[1].qty == 2; }));
    tapTile(composer, 4, QStringLiteral("31"));
    ASSERT_TRUE(eventually([&] { return composer->draft().lines().size() == 3; }));
    EXPECT_EQ(composer->draft().lines().size(), 3u);
    EXPECT_DOUBLE_EQ(composer->draft().total(), 18 + 2 * 15 + 6);
    EXPECT_TRUE(composer->totalLabel()->text().startsWith(QStringLiteral("54.00")));
    // Plus then minus on the water leaves it as it was.
    press(composer->linePlus(2));
    press(composer->lineMinus(2));
    EXPECT_EQ(composer->draft().lines()[2].qty, 1);

    const QString orderUuid = composer->orderUuid();
    press(composer->sendButton());
    ASSERT_TRUE(eventually([&] { return top<RstSessionPage>() == session; }));
    ASSERT_TRUE(eventually([&] { return session->detail() && itemsOf(*session->detail()).size() == 3; }));
    EXPECT_EQ(session->detail()->orders[0].uuid, orderUuid);
    // The kitchen's ticket (hummus, falafel) and the bar's (water) reach their printers.
    EXPECT_TRUE(kitchen.waitForJobs(1));
    EXPECT_TRUE(bar.waitForJobs(1));
}

TEST_F(RstComposerTest, ASendWhoseAnswerWasLostIsRetriedUnderTheSameKeyAndMakesOneOrder) {
    openFloor();
    waitForMenu();
    FlakyGateway flaky(hub().gateway());
    ApprovingGateway approving(flaky);
    OrderComposer *composer = pushComposer(RstComposerOrder{QStringLiteral("TAKEAWAY"), std::nullopt, 0, std::nullopt}, &approving);
    ASSERT_NE(composer, nullptr);
    tapTile(composer, 1, QStringLiteral("3"));
    ASSERT_TRUE(eventually([&] { return composer->draft().lines().size() == 1; }));
    flaky.loseAnswerOf = QStringLiteral("CREATE_ORDER");
    QPointer<OrderComposer> alive = composer;
    press(composer->sendButton());
    RstRetryDialog *retry = dialogShown<RstRetryDialog>();
    ASSERT_NE(retry, nullptr);
    // The order was made; the composer waits with its draft.
    EXPECT_EQ(flaky.count(QStringLiteral("CREATE_ORDER")), 1);
    EXPECT_TRUE(alive && alive->busy());
    press(retry->retryButton());
    ASSERT_TRUE(eventually([&] { return !alive || !stack()->isAncestorOf(alive); }));
    ASSERT_EQ(flaky.reached.size(), 2u);
    EXPECT_EQ(flaky.reached[0].second, flaky.reached[1].second);
    const Json open = valueOf(hub().gateway().openCounterOrders());
    EXPECT_EQ(open.size(), 1u);
}

TEST_F(RstComposerTest, ADeliveryOrderIsNeverSentWithoutItsDetailsAndAFailedDetailsStepKeepsTheComposer) {
    openFloor();
    waitForMenu();
    FlakyGateway flaky(hub().gateway());
    ApprovingGateway approving(flaky);
    OrderComposer *composer = pushComposer(RstComposerOrder{QStringLiteral("DELIVERY"), std::nullopt, 0, std::nullopt}, &approving);
    ASSERT_NE(composer, nullptr);
    tapTile(composer, 2, QStringLiteral("11"));
    // The tawook's side is not required: Add at once.
    RstOptionPicker *picker = dialogShown<RstOptionPicker>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->takeawaySwitch(), nullptr);
    EXPECT_EQ(picker->seatChips(), nullptr);
    press(picker->addButton());
    ASSERT_TRUE(eventually([&] { return composer->draft().lines().size() == 1; }));

    // Cancelled details: nothing is sent, the draft stays.
    press(composer->sendButton());
    RstDeliveryDialog *dialog = dialogShown<RstDeliveryDialog>();
    ASSERT_NE(dialog, nullptr);
    press(dialog->cancelButton());
    ASSERT_TRUE(eventually([&] { return !shownTopLevel<RstDeliveryDialog>(); }));
    EXPECT_TRUE(flaky.reached.empty());
    EXPECT_EQ(composer->draft().lines().size(), 1u);

    // An address of blanks is refused until it is changed; the fee is read as typed.
    press(composer->sendButton());
    dialog = dialogShown<RstDeliveryDialog>();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->addressField(), QStringLiteral("   "));
    press(dialog->saveButton());
    EXPECT_TRUE(dialog->addressError());
    EXPECT_TRUE(dialog->addressErrorLabel()->isVisible());
    QTest::keyClicks(dialog->addressField(), QStringLiteral("Baghdad St 12"));
    EXPECT_FALSE(dialog->addressError());
    QTest::keyClicks(dialog->nameField(), QStringLiteral("Huda"));
    QTest::keyClicks(dialog->feeField(), QStringLiteral("12.5"));
    // The details step fails once: the order stands, the composer stays to send the details again.
    flaky.refuseOnce = QStringLiteral("SET_DELIVERY_DETAILS");
    QPointer<OrderComposer> alive = composer;
    press(dialog->saveButton());
    ASSERT_TRUE(eventually([&] { return composer->createdOrder().has_value() && !composer->busy(); }));
    EXPECT_TRUE(alive && stack()->isAncestorOf(alive));
    EXPECT_EQ(flaky.count(QStringLiteral("CREATE_ORDER")), 1);
    EXPECT_EQ(flaky.count(QStringLiteral("SET_DELIVERY_DETAILS")), 0);

    press(composer->sendButton());
    ASSERT_TRUE(eventually([&] { return !alive || !stack()->isAncestorOf(alive); }));
    EXPECT_EQ(shownTopLevel<RstDeliveryDialog>(), nullptr);
    EXPECT_EQ(flaky.count(QStringLiteral("CREATE_ORDER")), 1);
    ASSERT_EQ(flaky.count(QStringLiteral("SET_DELIVERY_DETAILS")), 1);
    EXPECT_EQ(flaky.reached[1].second, flaky.reached[0].second + QStringLiteral(":delivery"));
    const Json deliveries = valueOf(hub().gateway().openDeliveries());
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0]["address"], "Baghdad St 12");
    EXPECT_EQ(deliveries[0]["customer_name"], "Huda");
    EXPECT_DOUBLE_EQ(deliveries[0]["delivery_fee"].get<double>(), 12.5);
}

TEST_F(RstComposerTest, ACounterOrderPaidFirstGoesFromTheComposerToTheCheckoutThenToItsScreen) {
    testing::RawPrinterStandIn kitchen;
    testing::RawPrinterStandIn bar;
    RstFloorPage *floor = openFloor();
    waitForMenu();
    printStationsTo(kitchen, bar);
    finish(hub().configRepository().applySettings(Json::array({{{"key", "counter_payment_timing"}, {"value", "BEFORE"}}})));
    QWidget *button = nullptr;
    ASSERT_TRUE(eventually([&] { return (button = floor->areaBar()->findChild<QWidget *>(QStringLiteral("rstNewOrder_COUNTER"))); }));
    // Left without sending: nothing further opens, the floor reads itself again.
    press(button);
    ASSERT_NE(composerShown(), nullptr);
    const int reads = floor->reloadsStarted();
    RstScreenStack::closeScreen(top<OrderComposer>());
    ASSERT_TRUE(eventually([&] { return stack()->top() == floor && floor->reloadsStarted() > reads; }));
    ASSERT_TRUE(eventually([&] { return (button = floor->areaBar()->findChild<QWidget *>(QStringLiteral("rstNewOrder_COUNTER"))); }));
    press(button);
    OrderComposer *composer = composerShown();
    ASSERT_NE(composer, nullptr);
    ASSERT_TRUE(eventually([&] { return composer->payFirst(); }));
    tapTile(composer, 5, QStringLiteral("35"));
    ASSERT_TRUE(eventually([&] { return composer->draft().lines().size() == 1; }));
    const QString orderUuid = composer->orderUuid();
    press(composer->sendButton());
    // The checkout, not the order's screen, comes first; the order waits there unsent.
    ASSERT_TRUE(eventually([&] { return !top<OrderComposer>() && stack()->top() != floor; }));
    EXPECT_EQ(top<RstSessionPage>(), nullptr);
    const std::optional<Json> detail = valueOf(hub().gateway().orderDetail(orderUuid));
    ASSERT_TRUE(detail);
    EXPECT_EQ((*detail)["orders"][0]["items"][0]["kitchen_status"], "PENDING");
    EXPECT_TRUE(kitchen.jobs().empty() && bar.jobs().empty());
    // Left without closing the bill: the order's own screen.
    RstScreenStack::closeScreen(stack()->top());
    RstSessionPage *screen = sessionShown();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->detail()->hasSession);
}

}  // namespace kelu

namespace kelu {

TEST_F(RstComposerTest, SearchChipsUnavailableItemsAndTheLineEditor) {
    openFloor();
    waitForMenu();
    OrderComposer *composer = pushComposer(RstComposerOrder{QStringLiteral("DINE_IN"), std::nullopt, 3, QStringLiteral("Table 9")});
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->title(), RstStrings::current()[QStringLiteral("new_order")] + QStringLiteral(" · Table 9"));

    // A search shows what it found, with no group chip chosen; a chip clears it again.
    const int loads = composer->productLoads();
    QTest::keyClicks(composer->searchField(), QStringLiteral("salad"));
    ASSERT_TRUE(eventually([&] { return composer->productLoads() > loads; }));
    EXPECT_EQ(composer->productLoads(), loads + 1); // one read for the five keystrokes
    ASSERT_FALSE(composer->products().empty());
    for (const Product &p : composer->products()) EXPECT_TRUE(p.nameEn->contains(QStringLiteral("salad"), Qt::CaseInsensitive));
    for (const std::int64_t group : {1, 2, 3, 4, 5}) EXPECT_FALSE(composer->groupChip(group)->selected()) << group;
    tapTile(composer, 3, QStringLiteral("24"));
    EXPECT_TRUE(composer->searchField()->text().isEmpty());
    EXPECT_TRUE(composer->groupChip(3)->selected());
    ASSERT_TRUE(eventually([&] { return composer->draft().lines().size() == 1; }));

    // The Caesar salad is off: its tile still takes the tap, which adds nothing.
    const std::vector<RstMenuTile> &tiles = composer->menu()->model()->tiles();
    const auto caesar = std::find_if(tiles.begin(), tiles.end(), [](const RstMenuTile &t) { return t.product.id == QLatin1String("26"); });
    ASSERT_NE(caesar, tiles.end());
    EXPECT_TRUE(caesar->unavailable);
    tapTile(composer, 3, QStringLiteral("26"));
    EXPECT_EQ(composer->draft().lines().size(), 1u);

    // The line editor: a note, seat 2 and packed to go; the edited line no longer takes the
    // next salad.
    press(composer->lineRow(0));
    RstLineEditor *editor = dialogShown<RstLineEditor>();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->seatChips(), nullptr);
    EXPECT_EQ(editor->seatChips()->chipCount(), 4);
    ASSERT_NE(editor->takeawaySwitch(), nullptr);
    QTest::keyClicks(editor->noteField(), QStringLiteral(" no dressing "));
    press(editor->seatChips()->chip(2));
    editor->takeawaySwitch()->setChecked(true);
    press(editor->okButton());
    ASSERT_TRUE(eventually([&] { return composer->draft().lines()[0].takeaway; }));
    const RstDraftLine &edited = composer->draft().lines()[0];
    EXPECT_EQ(edited.note, std::optional<std::string>("no dressing"));
    EXPECT_EQ(edited.seatNo, std::optional<std::int64_t>(2));
    EXPECT_DOUBLE_EQ(edited.unitPrice, 18); // no takeaway price list: the order's price
    tapTile(composer, 3, QStringLiteral("24"));
    ASSERT_TRUE(eventually([&] { return composer->draft().lines().size() == 2; }));
    EXPECT_EQ(composer->draft().lines()[0].qty, 1);
    // Cancel leaves the line as it was.
    press(composer->lineRow(1));
    editor = dialogShown<RstLineEditor>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor->noteField(), QStringLiteral("extra lemon"));
    press(editor->cancelButton());
    ASSERT_TRUE(eventually([&] { return !shownTopLevel<RstLineEditor>(); }));
    EXPECT_FALSE(composer->draft().lines()[1].note.has_value());
    RstScreenStack::closeScreen(composer);
}

}  // namespace kelu

namespace kelu {

// The restaurant's settings out of the till's database when the composer opens (their table
// renamed away): not an empty menu but what failed under the bar, whose back arrow still shows,
// and a retry that, the table back, reads the menu.
TEST_F(RstComposerTest, AMenuThatCouldNotBeReadSaysSoAndItsRetryReadsIt) {
    openFloor();
    waitForMenu();
    AppDatabase &database = hub().configRepository().database();
    auto rename = [&](const char *from, const char *to) {
        const QString sql = QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QLatin1String(from), QLatin1String(to));
        finish(database.run([sql](DbConnection &c) { c.execute(sql); }));
    };
    rename("rst_settings", "rst_settings_away");
    RstComposerOrder order;
    order.orderType = QStringLiteral("TAKEAWAY");
    auto *composer = new OrderComposer(composerDeps(), order);
    stack()->push(composer);
    RstLoadFailure *failure = composer->findChild<RstLoadFailure *>(QStringLiteral("rstComposerFailure"));
    ASSERT_NE(failure, nullptr);
    ASSERT_TRUE(eventually([&] { return failure->isVisibleTo(composer); }));
    EXPECT_FALSE(composer->loaded());
    EXPECT_FALSE(composer->menu()->isVisibleTo(composer));
    EXPECT_FALSE(composer->sendButton()->isVisibleTo(composer));
    EXPECT_EQ(failure->findChild<QLabel *>(QStringLiteral("rstComposerFailureTitle"))->text(),
              RstStrings::current()[QStringLiteral("menu_load_failed")]);
    EXPECT_FALSE(failure->textLabel()->text().isEmpty());
    auto *back = composer->findChild<QToolButton *>(QStringLiteral("rstBack"));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisibleTo(composer));

    rename("rst_settings_away", "rst_settings");
    QTest::mouseClick(failure->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return composer->loaded() && composer->productLoads() > 0; }));
    EXPECT_TRUE(composer->menu()->isVisibleTo(composer));
    EXPECT_FALSE(failure->isVisibleTo(composer));
    EXPECT_FALSE(composer->menu()->model()->tiles().empty());
    ASSERT_NE(composer->currentGroup(), std::nullopt);
    EXPECT_NE(composer->groupChip(*composer->currentGroup()), nullptr);
}

}  // namespace kelu
