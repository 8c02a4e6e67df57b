// The stock counts against the demo tenant: a count made for an allowed warehouse, frozen,
// counted by typing and found by scanning, costed, saved in one batch and posted, the stock
// following it; the refusals on the way; a post retried after an unknown outcome made once; the
// list's rows and the new count's warehouse sheet.
#include "features/stock/stock_desk.h"
#include "support/idempotency_key_of.h"

#include "features/stock/stock_texts.h"
#include "core/theme/app_palette.h"
#include "features/stock/stock_row_delegate.h"
#include "features/stock/count_warehouse_sheet.h"
#include "features/stock/stock_count_page.h"
#include "features/stock/stock_counts_page.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gmock/gmock.h>

namespace kelu {
namespace {

using features::stock::CountWarehouseSheet;
using features::stock::StockCountPage;
using features::stock::StockCountsPage;

// Drives the stock count pages with clicks, typed text and scan codes, and checks what the screen
// shows against what the store holds and which requests were recorded. A count starts as a draft
// without lines. Freezing it gives the lines, typed counts and costs gather as pending entries on
// the page, a save sends them together, and a post moves the stock. Actions finish asynchronously,
// so the tests pump events until the page is no longer busy before reading on. Snackbars are
// dismissed before an action whose message is checked, as an older one would otherwise be read.
class StockCountsTest : public StockDeskTest {
protected:
    // A frozen count of the branch warehouse, made through the endpoints as the screens do.
    std::int64_t frozenCount() {
        // The draft is put into the store directly, with no number and no lines; the freeze that
        // follows goes through the page and gives the lines that callers then read.
        const Json made = store->add("stock-counts", Json{{"number", ""}, {"status", "draft"}, {"document_date", apiDate(localToday())},
                                                         {"warehouse_id", warehouseId(1)}, {"frozen_at", nullptr},
                                                         {"lines", Json::array()}});
        const std::int64_t id = asInt(jsonField(made, "id"));
        auto *screen = open<StockCountPage>("/erp/inventory/counts/" + std::to_string(id));
        // EXPECT is used here because the method returns a value: a gtest ASSERT leaves its
        // function with a plain return, which only compiles in a void function.
        EXPECT_TRUE(pumpUntil([&] { return screen->freezeButton() != nullptr; }));
        QTest::mouseClick(screen->freezeButton(), Qt::LeftButton);
        EXPECT_TRUE(desk::confirmShown());
        // The save button exists only once the count is frozen, so its appearance shows that the
        // freeze has reached the page. Waiting for busy to end as well lets callers click at once.
        EXPECT_TRUE(pumpUntil([&] { return screen->saveButton() != nullptr && !screen->busy(); }));
        return id;
    }
    // Gives null when the top page is not a count page. Tests use this to tell whether a count was
    // opened or the list is still on top.
    StockCountPage *shown() { return qobject_cast<StockCountPage *>(stack->top()); }
    // Finds the first line with at least the given system quantity, or null when there is none.
    // The pointer leads into the page's own document, so copy what is needed before an action that
    // may load the document again.
    const rest::StockCountLine *lineWithStock(StockCountPage *screen, double least) {
        for (const rest::StockCountLine &line : screen->doc()->lines) {
            if (line.systemQty >= least) return &line;
        }
        return nullptr;
    }
};

TEST_F(StockCountsTest, CreatedFrozenCountedScannedCostedSavedAndPosted) {
    auto *list = open<StockCountsPage>("/erp/inventory/counts");
    // Waits for the warehouses and the first page of rows. A GET must also have been sent, so that
    // "not loading" cannot merely mean that loading has not begun.
    ASSERT_TRUE(pumpUntil([&] { return list->warehousesLoaded() && list->list() && requestsTo("GET", QStringLiteral("/api/v2/stock-counts")) > 0 && !list->list()->model()->loadingFirst(); }));
    ASSERT_NE(list->createButton(), nullptr);
    QTest::mouseClick(list->createButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<CountWarehouseSheet>() != nullptr; }));
    shownTopLevel<CountWarehouseSheet>()->choose(warehouseId(1));
    ASSERT_TRUE(pumpUntil([&] { return shown() != nullptr; }));
    ASSERT_EQ(store->collection("stock-counts").size(), 1u);
    const Json &made = store->collection("stock-counts").front();
    EXPECT_EQ(asInt(jsonField(made, "warehouse_id")), warehouseId(1));
    EXPECT_EQ(asString(jsonField(made, "document_date")), apiDate(localToday()));
    StockCountPage *screen = shown();
    ASSERT_TRUE(pumpUntil([&] { return screen->freezeButton() != nullptr; }));
    // A draft that is not frozen offers neither saving nor scanning, as it has no lines to count
    // yet.
    EXPECT_EQ(screen->saveButton(), nullptr);
    EXPECT_FALSE(screen->scanButton()->isVisible());
    QTest::mouseClick(screen->freezeButton(), Qt::LeftButton);
    ASSERT_TRUE(desk::confirmShown());
    ASSERT_TRUE(pumpUntil([&] { return screen->saveButton() != nullptr && !screen->busy(); }));
    // isVisibleTo asks whether the button would show if the page did, so the answer does not
    // depend on the page's own window being visible.
    EXPECT_TRUE(screen->scanButton()->isVisibleTo(screen));
    EXPECT_EQ(screen->saveButton()->text(), StockTexts::saveCounted());

    // Typing 3 under a line's system quantity shows the difference at once.
    const rest::StockCountLine *typed = lineWithStock(screen, 8);
    ASSERT_NE(typed, nullptr);
    // The item id and system quantity are copied out of the line because they are still needed
    // after the save and the post, when the page's document may have been replaced.
    const std::int64_t typedItem = typed->itemId;
    const double system = typed->systemQty;
    // The line has at least 8 in the system, so the typed count stays positive. With 8 in the
    // system, 5 is typed and the subtitle reads 8 with a difference of -3.
    desk::typeInto(screen->countField(typedItem), QString::number(system - 3));
    EXPECT_EQ(screen->lineSubtitle(typedItem)->text(),
              StockTexts::systemPrefix() + QString::number(system) + StockTexts::diffPart() + QStringLiteral("-3"));
    EXPECT_TRUE(screen->lineSubtitle(typedItem)->property("differs").toBool());
    EXPECT_TRUE(screen->editMark(typedItem)->isVisibleTo(screen));
    // The number in the save button's label is the number of pending counts, here the one just
    // typed.
    EXPECT_EQ(screen->saveButton()->text(), QStringLiteral("حفظ (1)"));
    // Clearing the field drops the pending count.
    desk::typeInto(screen->countField(typedItem), QString());
    EXPECT_EQ(screen->saveButton()->text(), StockTexts::saveCounted());
    EXPECT_FALSE(screen->editMark(typedItem)->isVisibleTo(screen));
    desk::typeInto(screen->countField(typedItem), QString::number(system - 3));

    // A scan narrows the list to its item's line and changes no quantity.
    const Json *scanned = store->find("items", screen->doc()->lines.back().itemId);
    ASSERT_NE(scanned, nullptr);
    // The scanned item is the one on the last line. It must differ from the typed item, since the
    // checks below expect the scan to hide the typed item's field.
    const std::int64_t scannedItem = asInt(jsonField(*scanned, "id"));
    screen->scanCode(QString::fromStdString(asString(jsonField(jsonField(*scanned, "barcodes")[0], "barcode"))));
    // The scan puts the item's name into the search field, and that search is what narrows the
    // list. The code is looked up first, so the text is waited for.
    ASSERT_TRUE(pumpUntil([&] { return screen->searchText() == QString::fromStdString(asString(jsonField(*scanned, "name"))); }));
    EXPECT_NE(screen->countField(scannedItem), nullptr);
    EXPECT_EQ(screen->countField(typedItem), nullptr);
    // The typed item's field is gone from the narrowed list, but its count is still pending:
    // entries are kept apart from the fields on screen.
    EXPECT_EQ(screen->entries().pendingCount(), 1u);
    desk::typeInto(screen->countField(scannedItem), QStringLiteral("12"));
    // Its cost goes with its count.
    QTest::mouseClick(screen->costButton(scannedItem), Qt::LeftButton);
    ASSERT_TRUE(desk::answerPrompt(QStringLiteral("4.75")));
    ASSERT_TRUE(pumpUntil([&] { return screen->entries().costOverride(scannedItem).has_value(); }));
    EXPECT_EQ(screen->costButton(scannedItem)->text(), QStringLiteral("4.75"));
    // An item outside the count is named.
    const Json *outside = nullptr;
    for (const Json &one : store->collection("items")) {
        bool in = false;
        // Looks for the first item in the store that no line of the count refers to. Its barcode
        // is known to the tenant, yet it has no place in this count.
        for (const rest::StockCountLine &line : screen->doc()->lines) in = in || line.itemId == asInt(jsonField(one, "id"));
        if (!in) {
            outside = &one;
            break;
        }
    }
    ASSERT_NE(outside, nullptr);
    dismissSnacks(screen);
    screen->scanCode(QString::fromStdString(asString(jsonField(jsonField(*outside, "barcodes")[0], "barcode"))));
    EXPECT_EQ(desk::snackOn(screen), StockTexts::outOfCount().replace(QStringLiteral("{name}"),
                                                               QString::fromStdString(asString(jsonField(*outside, "name")))));
    dismissSnacks(screen);
    // Checks only that a code with no item gets some message, leaving its wording open.
    screen->scanCode(QStringLiteral("000"));
    EXPECT_FALSE(desk::snackOn(screen).isEmpty());

    // Posting waits for a save; the save sends both counts and the one cost in one request.
    dismissSnacks(screen);
    QTest::mouseClick(screen->postButton(), Qt::LeftButton);
    // With counts still pending the post is refused before any confirmation is asked. Both pending
    // counts stay, as the label's 2 shows.
    EXPECT_EQ(desk::snackOn(screen), StockTexts::saveBeforePost());
    EXPECT_EQ(shownTopLevel<ConfirmDialog>(), nullptr);
    EXPECT_EQ(screen->saveButton()->text(), QStringLiteral("حفظ (2)"));
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    // The document is part of the condition because its id is read right after, to build the path
    // of the expected request.
    ASSERT_TRUE(pumpUntil([&] { return !screen->busy() && screen->entries().pendingCount() == 0 && screen->doc(); }));
    const QList<StandInRequest> puts = api.requestsTo("PUT", QStringLiteral("/api/v2/stock-counts/%1/lines").arg(screen->doc()->id));
    ASSERT_EQ(puts.size(), 1);
    const Json counts = puts.front().json()["counts"];
    ASSERT_EQ(counts.size(), 2u);
    // Counts the entries for the scanned item. Without this counter the loop would also pass if
    // neither of the two entries were for that item.
    int costs = 0;
    for (const Json &entry : counts) {
        if (asInt(jsonField(entry, "item_id")) == scannedItem) {
            EXPECT_EQ(entry["counted_qty"], Json(12.0));
            EXPECT_EQ(entry["unit_cost"], Json(4.75));
            ++costs;
        } else {
            // The key must be absent, not null, for an item whose cost was not edited.
            EXPECT_FALSE(entry.contains("unit_cost"));
        }
    }
    EXPECT_EQ(costs, 1);
    EXPECT_EQ(screen->saveButton()->text(), StockTexts::saveCounted());

    QTest::mouseClick(screen->postButton(), Qt::LeftButton);
    ASSERT_TRUE(desk::confirmShown());
    ASSERT_TRUE(pumpUntil([&] { return screen->doc() && screen->doc()->status == "posted" && !screen->busy(); }));
    // Posting brings the stock to the counted quantity: a line with 8 in the system and a typed 5
    // leaves 5 in the branch warehouse. The scanned item ends at 12 whatever it had before.
    EXPECT_DOUBLE_EQ(stockOf(typedItem, warehouseId(1)), system - 3);
    EXPECT_DOUBLE_EQ(stockOf(scannedItem, warehouseId(1)), 12);
    // A posted count is read only.
    EXPECT_EQ(screen->saveButton(), nullptr);
    EXPECT_FALSE(screen->scanButton()->isVisibleTo(screen));
    // The search still holds the scanned item's name and hides the typed item's line, so it is
    // cleared before that line's field is looked for.
    screen->searchField()->clear();
    ASSERT_NE(screen->countField(typedItem), nullptr);
    // The quantity field stays on a posted count but is disabled, while the cost button is gone
    // altogether.
    EXPECT_FALSE(screen->countField(typedItem)->isEnabled());
    EXPECT_EQ(screen->costButton(typedItem), nullptr);
}

TEST_F(StockCountsTest, CostsNeedAQuantityAndAFailedSaveKeepsWhatWasTyped) {
    const std::int64_t id = frozenCount();
    StockCountPage *screen = shown();
    ASSERT_NE(screen, nullptr);
    const std::int64_t first = screen->doc()->lines.front().itemId;
    dismissSnacks(screen);
    QTest::mouseClick(screen->costButton(first), Qt::LeftButton);
    // 3 is a cost that reads well. It is refused because the line has neither a typed nor a saved
    // count for the cost to go with.
    ASSERT_TRUE(desk::answerPrompt(QStringLiteral("3")));
    EXPECT_EQ(desk::snackOn(screen), StockTexts::countFirst());
    desk::typeInto(screen->countField(first), QStringLiteral("2"));
    // With 2 typed, the quantity rule is met, so these prompts reach the check of the cost itself.
    // A negative number and a text that is no number get the same message.
    for (const char *bad : {"-1", "abc"}) {
        dismissSnacks(screen);
        QTest::mouseClick(screen->costButton(first), Qt::LeftButton);
        ASSERT_TRUE(desk::answerPrompt(QString::fromLatin1(bad)));
        EXPECT_EQ(desk::snackOn(screen), StockTexts::badCost());
    }
    // The queued reply answers the next PUT to exactly this path, so the id of the frozen count
    // has to be part of it.
    api.enqueue("PUT", QStringLiteral("/api/v2/stock-counts/%1/lines").arg(id),
                StandInReply::error(422, QStringLiteral("ERR_BUSINESS_RULE"), QStringLiteral("الجرد مغلق للتعديل")));
    dismissSnacks(screen);
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    // The server's own message is shown as it came, not a general text for failed saves.
    EXPECT_EQ(desk::snackOn(screen), QStringLiteral("الجرد مغلق للتعديل"));
    ASSERT_TRUE(pumpUntil([&] { return !screen->busy(); }));
    // The count stays pending after the refusal, with its mark and its text, so the person can
    // save again without typing it anew.
    EXPECT_EQ(screen->entries().pendingCount(), 1u);
    EXPECT_TRUE(screen->editMark(first)->isVisibleTo(screen));
    EXPECT_EQ(screen->countField(first)->text(), QStringLiteral("2"));
}

TEST_F(StockCountsTest, APostTheServerMadeButAnsweredAsFailedIsPostedOnceWhenPressedAgain) {
    const std::int64_t id = frozenCount();
    StockCountPage *screen = shown();
    ASSERT_NE(screen, nullptr);
    // At least 2 in the system means that the count of one less is still a positive quantity, and
    // that it differs from the system's.
    const rest::StockCountLine *line = lineWithStock(screen, 2);
    ASSERT_NE(line, nullptr);
    const std::int64_t item = line->itemId;
    const double system = line->systemQty;
    desk::typeInto(screen->countField(item), QString::number(system - 1));
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    // The save must have emptied the pending counts first, because a post with anything pending is
    // refused before a request is sent.
    ASSERT_TRUE(pumpUntil([&] { return !screen->busy() && screen->entries().pendingCount() == 0 && screen->postButton(); }));

    // The server posts the count and answers 503: the person sees a failure and posts again.
    store->failAfterNextWrite = true;
    dismissSnacks(screen);
    QTest::mouseClick(screen->postButton(), Qt::LeftButton);
    ASSERT_TRUE(desk::confirmShown());
    ASSERT_TRUE(pumpUntil([&] { return !screen->busy() && !desk::snackOn(screen).isEmpty(); }));
    // The failure must not be announced as a success, even though the store has already posted the
    // count.
    EXPECT_NE(desk::snackOn(screen), StockTexts::countPosted());
    dismissSnacks(screen);
    QTest::mouseClick(screen->postButton(), Qt::LeftButton);
    ASSERT_TRUE(desk::confirmShown());
    ASSERT_TRUE(pumpUntil([&] { return screen->doc() && screen->doc()->status == "posted" && !screen->busy(); }));
    // The second press is the same submission: its answer is the post made, not a refusal.
    EXPECT_EQ(desk::snackOn(screen), StockTexts::countPosted());
    EXPECT_DOUBLE_EQ(stockOf(item, warehouseId(1)), system - 1);
    const auto posts = api.requestsTo("POST", QStringLiteral("/api/v2/stock-counts/%1/post").arg(id));
    ASSERT_EQ(posts.size(), 2);
    // The key's presence is asserted first, since two requests that both lacked the header would
    // also compare equal. The same key on both posts marks the second as a repeat of the first.
    ASSERT_TRUE(posts.first().header("idempotency-key"));
    EXPECT_EQ(posts.first().header("idempotency-key"), posts.last().header("idempotency-key"));
}

TEST_F(StockCountsTest, ACountTheServerMadeButAnsweredAsFailedIsMadeOnceWhenAskedAgain) {
    auto *list = open<StockCountsPage>("/erp/inventory/counts");
    ASSERT_TRUE(pumpUntil([&] { return list->warehousesLoaded() && list->list() && !list->list()->model()->loadingFirst(); }));
    // Asks for a count as a person does: the create button, then the sheet, then a warehouse.
    // ASSERT_TRUE returns from the lambda alone, which therefore has to return nothing.
    const auto ask = [&](std::int64_t warehouse) {
        QTest::mouseClick(list->createButton(), Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([] { return shownTopLevel<CountWarehouseSheet>() != nullptr; }));
        shownTopLevel<CountWarehouseSheet>()->choose(warehouse);
    };
    const QString path = QStringLiteral("/api/v2/stock-counts");
    // The server makes the count and answers 503: the person sees a failure and asks again.
    store->failAfterNextWrite = true;
    ask(warehouseId(1));
    ASSERT_TRUE(pumpUntil([&] { return api.requestsTo("POST", path).size() == 1 && !desk::snackOn(list).isEmpty(); }));
    // After the failed answer the list is still on top, although the store already holds the
    // count.
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(store->collection("stock-counts").size(), 1u);
    dismissSnacks(list);
    ask(warehouseId(1));
    ASSERT_TRUE(pumpUntil([&] { return shown() != nullptr; }));
    // Still one count: the second request opened the count made by the first instead of adding
    // another.
    EXPECT_EQ(store->collection("stock-counts").size(), 1u);
    QList<StandInRequest> posts = api.requestsTo("POST", path);
    ASSERT_EQ(posts.size(), 2);
    // An empty key is ruled out first, as two empty ones would pass the comparison that follows.
    ASSERT_FALSE(keyOf(posts[0]).isEmpty());
    EXPECT_EQ(keyOf(posts[0]).toStdString(), keyOf(posts[1]).toStdString());

    // Once a count was made, the next one is a new request: another warehouse after an unknown
    // outcome too, as it is not the count asked for before.
    stack->pop();
    // The list page is used again, not opened anew, so what it remembers of the earlier requests
    // is part of the test.
    ASSERT_TRUE(pumpUntil([&] { return stack->top() == list; }));
    store->failAfterNextWrite = true;
    ask(warehouseId(1));
    ASSERT_TRUE(pumpUntil([&] { return api.requestsTo("POST", path).size() == 3 && !desk::snackOn(list).isEmpty(); }));
    dismissSnacks(list);
    ask(warehouseId(0));
    ASSERT_TRUE(pumpUntil([&] { return shown() != nullptr; }));
    // Three counts from four requests: the first two made one, the third made one in spite of its
    // failed answer, and the fourth made one for the other warehouse.
    EXPECT_EQ(store->collection("stock-counts").size(), 3u);
    posts = api.requestsTo("POST", path);
    ASSERT_EQ(posts.size(), 4);
    // The third request names the same warehouse as the second but has a new key, because the
    // second had succeeded. The fourth has a new key because the warehouse changed, although the
    // third's outcome was unknown.
    EXPECT_NE(keyOf(posts[2]).toStdString(), keyOf(posts[1]).toStdString());
    EXPECT_NE(keyOf(posts[3]).toStdString(), keyOf(posts[2]).toStdString());
}

TEST_F(StockCountsTest, ListRowsChipsAndTheWarehouseScope) {
    store->add("warehouses", Json{{"code", "OLD"}, {"name", "مستودع مغلق"}, {"is_default", false}, {"is_active", false}});
    const std::int64_t inactive = asInt(jsonField(store->collection("warehouses").back(), "id"));
    // A draft without a number in an inactive warehouse. It covers both fallbacks of a row: the
    // title without a number and the warehouse without a name.
    const Json draft = store->add("stock-counts", Json{{"number", ""}, {"status", "draft"}, {"document_date", apiDate(localToday())},
                                                      {"warehouse_id", inactive}, {"frozen_at", nullptr}, {"lines", Json::array()}});
    store->add("stock-counts", Json{{"number", "CNT-7"}, {"status", "draft"}, {"document_date", apiDate(localToday())},
                                    {"warehouse_id", warehouseId(0)}, {"frozen_at", "2026-01-01T10:00:00"},
                                    {"lines", Json::array({Json{{"item_id", itemId(0)}, {"system_qty", 1.0}}})}});
    auto *list = open<StockCountsPage>("/erp/inventory/counts");
    // Exactly two rows are waited for, the two counts added above. The one added last comes first,
    // so row 0 is the frozen count and row 1 the draft.
    ASSERT_TRUE(pumpUntil([&] { return list->warehousesLoaded() && list->list() && list->list()->model()->dataRows() == 2; }));
    PagedListModel *model = list->list()->model();
    using features::stock::StockMark;
    // The stored status of this count is draft, but a draft with a freeze time gets the chip for
    // frozen counts.
    const QVariantList frozenChips = model->index(0, 0).data(features::stock::StockRole::chips).toList();
    ASSERT_EQ(frozenChips.size(), 1);
    EXPECT_EQ(frozenChips[0].value<StockMark>().text, StockTexts::countFrozenChip());
    EXPECT_EQ(frozenChips[0].value<StockMark>().colour, AppColor::info);
    EXPECT_EQ(model->index(1, 0).data(Qt::DisplayRole).toString(), StockTexts::stockDraftHash() + QString::number(asInt(jsonField(draft, "id"))));
    const QVariantList lines = model->index(1, 0).data(features::stock::StockRole::lines).toList();
    ASSERT_EQ(lines.size(), 1);
    // The inactive warehouse's name does not appear in the row, which shows # and the warehouse id
    // instead.
    EXPECT_TRUE(lines[0].value<StockMark>().text.startsWith(QStringLiteral("#") + QString::number(inactive)));
    const QVariantList counted = model->index(0, 0).data(features::stock::StockRole::lines).toList();
    EXPECT_TRUE(counted[0].value<StockMark>().text.endsWith(QStringLiteral("1") + StockTexts::countLinesSuffix()));

    // A user whose scope allows no active warehouse gets no sheet.
    session = stockSession(allStockRights());
    // The scope allows only the inactive warehouse, so no active one is left to choose. The page
    // is opened after the session is changed.
    session.scopes.warehouseIds = {inactive};
    auto *scoped = open<StockCountsPage>("/erp/inventory/counts");
    ASSERT_TRUE(pumpUntil([&] { return scoped->warehousesLoaded(); }));
    dismissSnacks(scoped);
    scoped->create();
    EXPECT_EQ(desk::snackOn(scoped), StockTexts::noWarehouseForYou());
    EXPECT_EQ(shownTopLevel<CountWarehouseSheet>(), nullptr);
    // The right to view balances alone does not open the counts list.
    session = stockSession({"inventory.balances.view"});
    EXPECT_TRUE(open<StockCountsPage>("/erp/inventory/counts")->locked());
    // The count itself needs the list's right too.
    EXPECT_TRUE(open<StockCountPage>("/erp/inventory/counts/" + std::to_string(asInt(jsonField(draft, "id"))))->locked());
}

}  // namespace
}  // namespace kelu
