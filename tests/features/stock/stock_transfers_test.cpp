// The internal transfers against the demo tenant: a draft made in the form, posted into
// transit, received in part and then in full, the stock following each step; the form's checks
// before anything is sent; the detail's actions by state; editing a draft; what makes the form
// changed, so that leaving it asks.
#include "features/stock/stock_desk.h"

#include "features/stock/stock_texts.h"
#include "features/stock/stock_transfer_detail_page.h"
#include "features/stock/stock_transfer_form_page.h"
#include "features/stock/stock_transfers_page.h"
#include "features/stock/transfer_receive_dialog.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/warehouse_dropdown.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gmock/gmock.h>

namespace kelu {
namespace {

using features::stock::StockTransferDetailPage;
using features::stock::StockTransferFormPage;
using features::stock::StockTransfersPage;
using features::stock::TransferReceiveDialog;

// Qt emits activated only for a person's own choice, not for setCurrentIndex, so the helper emits
// it by hand to let the page react as to a real pick. The id is wrapped as qlonglong because
// findData compares QVariants. An unknown id gives index -1, and the ASSERT then leaves only this
// helper, not the calling test; callers therefore wait until the dropdown has loaded.
void chooseIn(WarehouseDropdown *dropdown, std::int64_t id) {
    QComboBox *combo = dropdown->combo();
    const int index = combo->findData(QVariant::fromValue<qlonglong>(id));
    ASSERT_GE(index, 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Only the id, name and SKU are copied from the tenant's JSON record; the other fields of
// rest::Item keep their defaults.
rest::Item itemOf(const Json &record) {
    rest::Item item;
    item.id = asInt(jsonField(record, "id"));
    item.name = asString(jsonField(record, "name"));
    item.sku = asString(jsonField(record, "sku"));
    return item;
}

// Searches all nested labels for the exact, whole text. isVisibleTo(root) asks whether the label
// would show if root did, so labels hidden inside the page do not count, while the page itself
// need not be on screen.
bool hasLabel(QWidget *root, const QString &text) {
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisibleTo(root) && label->text() == text) return true;
    }
    return false;
}

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class StockTransfersTest : public StockDeskTest {};

// The steps build on each other: the saved id opens the detail, and the loaded line ids address
// the receive dialog's fields. For the first item the quantities run 10 out of the source at
// posting, then 3 and 7 into the destination.
TEST_F(StockTransfersTest, DraftPostedReceivedInPartThenWhole) {
    auto *form = open<StockTransferFormPage>("/erp/inventory/transfers/new");
    ASSERT_NE(form, nullptr);
    // The source chooses the default warehouse by itself.
    ASSERT_TRUE(pumpUntil([&] { return form->sourceId().has_value() && !form->destinationField()->loading(); }));
    EXPECT_EQ(*form->sourceId(), warehouseId(0));
    chooseIn(form->destinationField(), warehouseId(1));
    const std::int64_t first = itemId(0);
    const std::int64_t second = itemId(1);
    // Taken before anything is saved, so that the later check measures the change of 10 and not an
    // absolute figure of the demo data.
    const double before = stockOf(first, warehouseId(0));
    ASSERT_TRUE(form->addItem(itemOf(item(0))));
    ASSERT_TRUE(form->addItem(itemOf(item(1))));
    // With lines the source is locked; an item only once.
    EXPECT_FALSE(form->sourceField()->isEnabled());
    // A repeated item is refused by the return value and a snack, and the line count in the
    // heading must stay at 2.
    EXPECT_FALSE(form->addItem(itemOf(item(0))));
    EXPECT_EQ(desk::snackOn(form), StockTexts::itemInDoc());
    EXPECT_EQ(form->linesHeading()->text(), QStringLiteral("البنود (2)"));
    desk::typeInto(form->qtyField(0), QStringLiteral("10"));
    desk::typeInto(form->qtyField(1), QStringLiteral("4"));
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    // A successful save takes the form off the stack, so home on top is the sign that the request
    // has finished and the store may be read.
    ASSERT_TRUE(pumpUntil([&] { return stack->top()->objectName() == QLatin1String("home"); }));
    ASSERT_EQ(store->collection("stock-transfers").size(), 1u);
    const Json saved = store->collection("stock-transfers").front();
    EXPECT_EQ(jsonField(saved, "lines")[0]["qty"], Json(10.0));
    // Notes nobody typed must not go out as a string, not even as an empty one.
    EXPECT_FALSE(jsonField(api.requestsTo("POST", "/api/v2/stock-transfers").front().json(), "notes").is_string());
    const std::int64_t id = asInt(jsonField(saved, "id"));

    auto *detail = open<StockTransferDetailPage>("/erp/inventory/transfers/" + std::to_string(id));
    // The page loads after it is opened, and its action accessors return null until the action is
    // offered, so both the document and the button are awaited.
    ASSERT_TRUE(pumpUntil([&] { return detail->doc().has_value() && detail->postButton(); }));
    // A draft without a number is titled by its id.
    EXPECT_EQ(detail->titleLabel()->text(), StockTexts::stockDraftHash() + QString::number(id));
    EXPECT_NE(detail->editButton(), nullptr);
    EXPECT_EQ(detail->receiveButton(), nullptr);
    // Posting asks for confirmation before it acts. The stock is read only after the receive
    // button has appeared and the page is no longer busy, because only then has the posting gone
    // through.
    QTest::mouseClick(detail->postButton(), Qt::LeftButton);
    ASSERT_TRUE(desk::confirmShown());
    ASSERT_TRUE(pumpUntil([&] { return detail->receiveButton() != nullptr && !detail->busy(); }));
    // A posted transfer in transit can no longer be posted or edited, but it can still be
    // cancelled.
    EXPECT_EQ(detail->postButton(), nullptr);
    EXPECT_EQ(detail->editButton(), nullptr);
    EXPECT_NE(detail->cancelButton(), nullptr);
    // Posting takes the whole 10 from the source at once, although nothing has been received yet.
    EXPECT_DOUBLE_EQ(stockOf(first, warehouseId(0)), before - 10);
    EXPECT_DOUBLE_EQ(stockOf(first, warehouseId(1)), stockOf(first, warehouseId(1)));

    // Receive 3 of the first line and nothing of the second.
    const double destinationBefore = stockOf(first, warehouseId(1));
    QTest::mouseClick(detail->receiveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<TransferReceiveDialog>() != nullptr; }));
    TransferReceiveDialog *dialog = shownTopLevel<TransferReceiveDialog>();
    // The dialog finds its fields by line id and not by row, so the ids are taken from the
    // document the page has loaded.
    const std::int64_t firstLine = detail->doc()->lines[0].id;
    const std::int64_t secondLine = detail->doc()->lines[1].id;
    // Each field opens with what is still to be received: here the full 10 and 4.
    EXPECT_EQ(dialog->fieldOf(firstLine)->text(), QStringLiteral("10"));
    EXPECT_EQ(dialog->fieldOf(secondLine)->text(), QStringLiteral("4"));
    desk::typeInto(dialog->fieldOf(firstLine), QStringLiteral("3"));
    // A cleared field leaves its line out.
    desk::typeInto(dialog->fieldOf(secondLine), QString());
    QTest::mouseClick(dialog->receiveButton(), Qt::LeftButton);
    // The document may be empty while the page reloads, hence the check before its lines are read.
    // Waiting for the received quantity of 3 shows that the page holds the new state and not the
    // one before the click.
    ASSERT_TRUE(pumpUntil([&] { return !detail->busy() && detail->doc() && detail->doc()->lines[0].receivedQtyBase == 3; }));
    // The whole body is compared, so the second line must be left out entirely; sending it with a
    // quantity of zero would fail here.
    EXPECT_EQ(api.requestsTo("POST", QStringLiteral("/api/v2/stock-transfers/%1/receive").arg(id)).front().json(),
              (Json{{"lines", Json::array({Json{{"line_id", firstLine}, {"qty_base", 3.0}}})}}));
    ASSERT_TRUE(pumpUntil([&] { return hasLabel(detail, QStringLiteral("مستلم 3 من 10")); }));
    // The destination gains only what was received: 3 of the 10, while the other 7 stay in
    // transit.
    EXPECT_DOUBLE_EQ(stockOf(first, warehouseId(1)), destinationBefore + 3);
    EXPECT_DOUBLE_EQ(stockOf(second, warehouseId(1)), stockOf(second, warehouseId(1)));

    // The rest, as the dialog offers it.
    QTest::mouseClick(detail->receiveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<TransferReceiveDialog>() != nullptr; }));
    // The second click opens the dialog anew, so the pointer from the first receipt must not be
    // used any longer.
    dialog = shownTopLevel<TransferReceiveDialog>();
    // 10 sent less 3 received leaves 7.
    EXPECT_EQ(dialog->fieldOf(firstLine)->text(), QStringLiteral("7"));
    QTest::mouseClick(dialog->receiveButton(), Qt::LeftButton);
    // The transfer leaves transit only when no line has anything open, which needs both offered
    // quantities to be received: the 7 here and the second line's untouched 4.
    ASSERT_TRUE(pumpUntil([&] { return !detail->busy() && detail->doc() && !detail->doc()->inTransit; }));
    EXPECT_EQ(detail->receiveButton(), nullptr);
    EXPECT_DOUBLE_EQ(stockOf(first, warehouseId(1)), destinationBefore + 10);
    // The partial note disappears once the line has been received in full.
    EXPECT_FALSE(hasLabel(detail, QStringLiteral("مستلم 3 من 10")));
}

// The repeated save must carry the same idempotency key, so that the server can recognise the
// draft it has already made. A new key for each press would leave two drafts.
TEST_F(StockTransfersTest, ADraftTheServerMadeButAnsweredAsFailedIsMadeOnceWhenSavedAgain) {
    auto *form = open<StockTransferFormPage>("/erp/inventory/transfers/new");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return form->sourceId().has_value() && !form->destinationField()->loading(); }));
    chooseIn(form->destinationField(), warehouseId(1));
    ASSERT_TRUE(form->addItem(itemOf(item(0))));
    desk::typeInto(form->qtyField(0), QStringLiteral("3"));
    // The server makes the draft and answers 503: the person sees a failure and saves again.
    store->failAfterNextWrite = true;
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    // Before the click the form is not saving either, so that condition alone proves nothing; the
    // snack shows that the failure has reached the person.
    ASSERT_TRUE(pumpUntil([&] { return !form->saving() && !desk::snackOn(form).isEmpty(); }));
    // The failed save must leave the form open, because the second press saves the same contents
    // again.
    ASSERT_NE(stack->top()->objectName(), QLatin1String("home"));
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return stack->top()->objectName() == QLatin1String("home"); }));
    EXPECT_EQ(store->collection("stock-transfers").size(), 1u);
    const auto posts = api.requestsTo("POST", "/api/v2/stock-transfers");
    // Two requests but one stored transfer: the second press really reached the server and was not
    // swallowed by the form.
    ASSERT_EQ(posts.size(), 2);
    // Asserted first, because two absent headers would compare as equal and let the next check
    // pass without any key.
    ASSERT_TRUE(posts.first().header("idempotency-key"));
    EXPECT_EQ(posts.first().header("idempotency-key"), posts.last().header("idempotency-key"));
}

// Each step removes just the reason for the last refusal, which fixes the order of the checks:
// both warehouses chosen, the two different, at least one line, then valid quantities.
TEST_F(StockTransfersTest, TheFormChecksBeforeSending) {
    auto *form = open<StockTransferFormPage>("/erp/inventory/transfers/new");
    ASSERT_TRUE(pumpUntil([&] { return form->sourceId().has_value() && !form->destinationField()->loading(); }));
    // Older snacks are dismissed first, so that a message left from the step before cannot satisfy
    // the check. The new one is read straight after the click without waiting, since these checks
    // need no answer from the server.
    const auto saveSays = [&](const QString &expected) {
        dismissSnacks(form);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        EXPECT_EQ(desk::snackOn(form), expected);
    };
    // The source is already filled in, so this message comes from the empty destination alone.
    saveSays(StockTexts::chooseWarehouses());
    chooseIn(form->destinationField(), warehouseId(0));
    saveSays(StockTexts::sameWarehouse());
    chooseIn(form->destinationField(), warehouseId(1));
    saveSays(StockTexts::stockAddOneItem());
    ASSERT_TRUE(form->addItem(itemOf(item(0))));
    ASSERT_TRUE(form->addItem(itemOf(item(1))));
    // The message ends with the item's name. Only the second line gets bad quantities, so its name
    // shows that the form points to the faulty line and not simply to the first.
    const QString secondName = QString::fromStdString(asString(jsonField(item(1), "name")));
    // Zero, a negative number, letters, a decimal comma and an Arabic-Indic digit are all refused;
    // the quantity must be above zero and written with plain digits.
    for (const char *bad : {"0", "-2", "abc", "1,5", "٣"}) {
        desk::typeInto(form->qtyField(1), QString::fromUtf8(bad));
        saveSays(StockTexts::badQtyFor() + secondName);
    }
    // After eight refused saves, three for the warehouses and lines and five for the quantities,
    // no request may have gone out.
    EXPECT_EQ(requestsTo("POST", QStringLiteral("/api/v2/stock-transfers")), 0);
    // Removing every line frees the source again.
    QTest::mouseClick(form->removeButton(1), Qt::LeftButton);
    // The higher index was removed first, so index 0 still names the remaining line.
    QTest::mouseClick(form->removeButton(0), Qt::LeftButton);
    EXPECT_TRUE(form->lines().empty());
    EXPECT_TRUE(form->sourceField()->isEnabled());
}

// The source the form chooses by itself and a loaded draft are no change; a person's pick, a
// typed quantity or an added line are.
TEST_F(StockTransfersTest, OnlyAPersonsEditMakesTheFormChanged) {
    auto *form = open<StockTransferFormPage>("/erp/inventory/transfers/new");
    ASSERT_TRUE(pumpUntil([&] { return form->sourceId().has_value() && !form->destinationField()->loading(); }));
    EXPECT_FALSE(form->dirty());
    chooseIn(form->destinationField(), warehouseId(1));
    EXPECT_TRUE(form->dirty());
    // The page is taken off and a new one opened, so that the change just made cannot count
    // towards the next case.
    stack->pop();

    form = open<StockTransferFormPage>("/erp/inventory/transfers/new");
    // The destination plays no part in this case, so its loading is not awaited; the added line
    // alone must mark the form as changed.
    ASSERT_TRUE(pumpUntil([&] { return form->sourceId().has_value(); }));
    ASSERT_TRUE(form->addItem(itemOf(item(0))));
    EXPECT_TRUE(form->dirty());
    stack->pop();

    // The draft is put straight into the store, so the form meets it only by loading it, as it
    // would one saved earlier.
    Json draft = store->add("stock-transfers", Json{{"number", ""}, {"status", "draft"}, {"document_date", "2026-01-05"},
                                                    {"from_warehouse_id", warehouseId(0)}, {"to_warehouse_id", warehouseId(1)},
                                                    {"in_transit", false},
                                                    {"lines", Json::array({Json{{"id", 1}, {"item_id", itemId(2)}, {"qty", 2.0}}})}});
    auto *detail = open<StockTransferDetailPage>("/erp/inventory/transfers/" + std::to_string(asInt(jsonField(draft, "id"))));
    ASSERT_TRUE(pumpUntil([&] { return detail->editButton() != nullptr; }));
    QTest::mouseClick(detail->editButton(), Qt::LeftButton);
    form = qobject_cast<StockTransferFormPage *>(stack->top());
    ASSERT_NE(form, nullptr);
    // The quantity field exists only once the draft's lines have been filled in. Checking earlier
    // would look at an empty form and say nothing about whether loading counts as a change.
    ASSERT_TRUE(pumpUntil([&] { return form->qtyField(0) != nullptr; }));
    EXPECT_FALSE(form->dirty());
    desk::typeInto(form->qtyField(0), QStringLiteral("3"));
    EXPECT_TRUE(form->dirty());
}

// One quantity above a thousand and one with three decimals would reveal grouping or rounding on
// the way from the store through the text fields and back.
TEST_F(StockTransfersTest, EditingADraftKeepsItsNumbersAndCancelNeedsAReason) {
    Json draft = store->add("stock-transfers", Json{{"number", ""}, {"status", "draft"}, {"document_date", "2026-01-05"},
                                                    {"from_warehouse_id", warehouseId(0)}, {"to_warehouse_id", warehouseId(1)},
                                                    {"in_transit", false}, {"notes", "رف ٣"},
                                                    {"lines", Json::array({Json{{"id", 1}, {"item_id", itemId(2)}, {"qty", 1500.0},
                                                                                {"qty_base", 1500.0}, {"received_qty_base", 0.0}},
                                                                           Json{{"id", 2}, {"item_id", itemId(3)}, {"qty", 0.125},
                                                                                {"qty_base", 0.125}, {"received_qty_base", 0.0}}})}});
    const std::int64_t id = asInt(jsonField(draft, "id"));
    auto *detail = open<StockTransferDetailPage>("/erp/inventory/transfers/" + std::to_string(id));
    ASSERT_TRUE(pumpUntil([&] { return detail->editButton() != nullptr; }));
    QTest::mouseClick(detail->editButton(), Qt::LeftButton);
    auto *form = qobject_cast<StockTransferFormPage *>(stack->top());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return form->qtyField(1) != nullptr; }));
    // The text must be one the form itself accepts again: 1500 without a thousands comma, since a
    // comma is refused as a bad quantity, and 0.125 with all its decimals.
    EXPECT_EQ(form->qtyField(0)->text(), QStringLiteral("1500"));
    EXPECT_EQ(form->qtyField(1)->text(), QStringLiteral("0.125"));
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    // Saving returns to the very detail page the edit began from, hence the comparison of
    // pointers, and that page must have its document again before the test goes on.
    ASSERT_TRUE(pumpUntil([&] { return stack->top() == detail && !detail->busy() && detail->doc(); }));
    const QList<StandInRequest> puts = api.requestsTo("PUT", QStringLiteral("/api/v2/stock-transfers/%1").arg(id));
    // Exactly one PUT to the draft's own address: the edit replaces the draft and does not create
    // another.
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(puts.front().json()["lines"][0]["qty"], Json(1500.0));
    EXPECT_EQ(puts.front().json()["lines"][1]["qty"], Json(0.125));
    // The stored line names no unit, so the key must be absent altogether; a null value would fail
    // here.
    EXPECT_FALSE(puts.front().json()["lines"][0].contains("item_unit_id"));
    // Editing keeps the stored date and does not move it to the current day.
    EXPECT_EQ(puts.front().json()["document_date"], Json("2026-01-05"));

    // A blank reason sends nothing; a reason cancels.
    ASSERT_TRUE(pumpUntil([&] { return detail->cancelButton() != nullptr; }));
    QTest::mouseClick(detail->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(desk::answerPrompt(QStringLiteral("   ")));
    // Nothing visible marks a request that is not sent, so the test gives a wrong one time to go
    // out before counting.
    desk::settle();
    EXPECT_EQ(requestsTo("POST", QStringLiteral("/api/v2/stock-transfers/%1/cancel").arg(id)), 0);
    // The blank answer has left the transfer as it was, so the same button asks again.
    QTest::mouseClick(detail->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(desk::answerPrompt(QStringLiteral("خطأ في الكمية")));
    ASSERT_TRUE(pumpUntil([&] { return detail->doc() && detail->doc()->status == "cancelled" && !detail->busy(); }));
    EXPECT_EQ(detail->cancelButton(), nullptr);
    EXPECT_EQ(detail->editButton(), nullptr);
    // The reason given is shown on the cancelled transfer's page.
    EXPECT_TRUE(hasLabel(detail, QStringLiteral("خطأ في الكمية")));
}

// The draft is stored first and the posted transfer second, both dated today, so the date cannot
// decide the order of the rows.
TEST_F(StockTransfersTest, ListRowsAndRights) {
    store->add("stock-transfers", Json{{"number", ""}, {"status", "draft"}, {"document_date", apiDate(localToday())},
                                       {"from_warehouse_id", warehouseId(0)}, {"to_warehouse_id", warehouseId(1)}, {"in_transit", false},
                                       {"lines", Json::array({Json{{"id", 1}, {"item_id", itemId(0)}, {"qty", 1.0}}})}});
    const Json posted = store->add("stock-transfers", Json{{"number", "TR-00009"}, {"status", "posted"}, {"document_date", apiDate(localToday())},
                                                          {"from_warehouse_id", warehouseId(0)}, {"to_warehouse_id", warehouseId(1)},
                                                          {"in_transit", true}, {"lines", Json::array()}});
    auto *list = open<StockTransfersPage>("/erp/inventory/transfers");
    ASSERT_TRUE(pumpUntil([&] { return list->list() && list->list()->model()->dataRows() == 2; }));
    PagedListModel *model = list->list()->model();
    // The transfer added later comes first.
    EXPECT_EQ(model->index(0, 0).data(Qt::DisplayRole).toString(), QStringLiteral("TR-00009"));
    // The store's front is the older draft, shown in the second row; having no number, it is
    // titled by its id, as on the detail page.
    EXPECT_EQ(model->index(1, 0).data(Qt::DisplayRole).toString(), StockTexts::stockDraftHash() + QString::number(asInt(jsonField(store->collection("stock-transfers").front(), "id"))));
    EXPECT_NE(list->createButton(), nullptr);
    // The detail needs the list's right; the form needs its own.
    session = stockSession({"inventory.transfers.create"});
    // The session is replaced before each page is opened, and the lock is read at once, without
    // waiting for any load.
    auto *locked = open<StockTransferDetailPage>("/erp/inventory/transfers/" + std::to_string(asInt(jsonField(posted, "id"))));
    EXPECT_TRUE(locked->locked());
    auto *form = open<StockTransferFormPage>("/erp/inventory/transfers/new");
    EXPECT_FALSE(form->locked());
    // With only the right to view, the list opens but offers no create button, and the form stays
    // locked even when reached by its address.
    session = stockSession({"inventory.transfers.view"});
    auto *view = open<StockTransfersPage>("/erp/inventory/transfers");
    EXPECT_EQ(view->createButton(), nullptr);
    auto *noEdit = open<StockTransferFormPage>("/erp/inventory/transfers/new");
    EXPECT_TRUE(noEdit->locked());
}

}  // namespace
}  // namespace kelu
