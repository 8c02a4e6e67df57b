// Pictures of every stock screen against the demo tenant, wide and narrow, Arabic and English,
// light and dark, under build/screens/stock, each checked for texts that do not read against
// their background.
#include "features/stock/stock_desk.h"

#include "core/i18n/app_language.h"
#include "features/stock/stock_count_page.h"
#include "features/stock/stock_movements_page.h"
#include "features/stock/stock_transfer_form_page.h"
#include "presentation/kit/page.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/warehouse_dropdown.h"

#include <QLineEdit>

#include <gmock/gmock.h>

namespace kelu {
namespace {

// Opens the stock screens one after another, waits until each has its data, saves a picture and
// checks the contrast of its texts. The test first fills the store with transfers and counts in
// different states, so that the screens have something to show. It then goes through the
// languages, themes and window shapes, pushing a page, bringing it to a useful state and popping
// it again. The waiting comes before the picture, as the data arrives asynchronously.
class StockPicturesTest : public StockDeskTest {
protected:
    // Waits until the page shown is done loading: its own states, and any paged list or
    // warehouse drop-down on it (a picture taken before would show its spinner).
    static bool settled(QWidget *page) {
        return pumpUntil([&] {
            // The cast gives null for a widget that is not a Page. Such a widget is judged by its
            // lists and drop-downs alone.
            auto *kit = qobject_cast<Page *>(page);
            if (kit && kit->state() == Page::State::loading) return false;
            // findChildren searches the whole tree below the page, so nested lists are waited for
            // too.
            for (PagedListView *list : page->findChildren<PagedListView *>()) {
                if (list->model()->loadingFirst()) return false;
            }
            for (WarehouseDropdown *dropdown : page->findChildren<WarehouseDropdown *>()) {
                if (dropdown->loading()) return false;
            }
            return true;
        });
    }
};

TEST_F(StockPicturesTest, EveryScreenInBothLanguagesAndThemes) {
    const std::int64_t from = warehouseId(0);
    const std::int64_t to = warehouseId(1);
    // A posted transfer still in transit and received in part: 3 of 10 on the first line and
    // nothing of 4 on the second. The second line also has a note of its own.
    const Json transfer = store->add(
        "stock-transfers",
        Json{{"number", "TR-00001"}, {"status", "posted"}, {"document_date", apiDate(localToday())}, {"from_warehouse_id", from},
             {"to_warehouse_id", to}, {"in_transit", true}, {"posted_at", "2026-03-09T10:30:00"}, {"notes", "نقل إلى الفرع"},
             {"lines", Json::array({Json{{"id", 1}, {"item_id", itemId(0)}, {"qty", 10.0}, {"qty_base", 10.0}, {"received_qty_base", 3.0}},
                                    Json{{"id", 2}, {"item_id", itemId(1)}, {"qty", 4.0}, {"qty_base", 4.0}, {"received_qty_base", 0.0},
                                         {"notes", "كرتونة مفتوحة"}}})}});
    // A draft without a number gives the transfers list a second state beside the posted one.
    store->add("stock-transfers", Json{{"number", ""}, {"status", "draft"}, {"document_date", apiDate(localToday())},
                                       {"from_warehouse_id", from}, {"to_warehouse_id", to}, {"in_transit", false},
                                       {"lines", Json::array({Json{{"id", 3}, {"item_id", itemId(2)}, {"qty", 2.0}}})}});
    Json lines = Json::array();
    for (int at = 0; at < 6; ++at) {
        lines.push_back(Json{{"id", 100 + at}, {"item_id", itemId(at)}, {"item_name", jsonField(item(at), "name")},
                             {"system_qty", 8.0 + at}, {"counted_qty", at == 0 ? Json(8.0) : Json()},
                             {"diff_qty", 0.0}, {"unit_cost", at == 1 ? 0.0 : 3.25}});
    }
    // This count is frozen, so its page has quantity fields to type into. The one added next is
    // not frozen, which gives the counts list both kinds.
    const Json count = store->add("stock-counts", Json{{"number", "CNT-1"}, {"status", "draft"}, {"document_date", apiDate(localToday())},
                                                      {"warehouse_id", to}, {"frozen_at", "2026-03-09T09:00:00"}, {"lines", lines}});
    store->add("stock-counts", Json{{"number", ""}, {"status", "draft"}, {"document_date", apiDate(localToday())},
                                    {"warehouse_id", from}, {"frozen_at", nullptr}, {"lines", Json::array()}});
    const std::string itemPath = std::to_string(itemId(0));
    const std::vector<std::pair<std::string, QString>> screens = {
        {"/erp/inventory", QStringLiteral("home")},
        {"/erp/inventory/stocks", QStringLiteral("balances")},
        {"/erp/inventory/movements?item=" + itemPath, QStringLiteral("movements")},
        {"/erp/inventory/transfers", QStringLiteral("transfers")},
        {"/erp/inventory/transfers/" + std::to_string(asInt(jsonField(transfer, "id"))), QStringLiteral("transfer-detail")},
        {"/erp/inventory/transfers/new", QStringLiteral("transfer-form")},
        {"/erp/inventory/counts", QStringLiteral("counts")},
        {"/erp/inventory/counts/" + std::to_string(asInt(jsonField(count, "id"))), QStringLiteral("count")},
        {"/erp/inventory/reports?report=value", QStringLiteral("reports-value")},
        {"/erp/inventory/reports?report=below_min", QStringLiteral("reports-below-min")},
        {"/erp/inventory/settings", QStringLiteral("settings")},
    };
    const QString folder = pictureFolder();
    const PictureLanguage keep;
    // Two languages, two themes and two shapes make eight rounds over the 11 screens, so a full
    // run saves 88 pictures.
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            // The language and theme are set before the pages are pushed, so each page is built
            // under them.
            PictureLanguage::use(language, dark);
            const QString tail = QStringLiteral("%1-%2").arg(language.code(), PictureLanguage::themeName(dark));
            for (const auto &[size, shape] : {std::pair{QSize(1100, 900), QStringLiteral("wide")},
                                              std::pair{QSize(420, 860), QStringLiteral("narrow")}}) {
                // The stack is resized before the push, so the page is laid out at the size its
                // picture is taken in.
                stack->resize(size);
                for (const auto &[path, name] : screens) {
                    push(path);
                    QWidget *page = stack->top();
                    // A page that never settles ends the test here, with its path in the message.
                    // The later EXPECT checks let the run go on to the remaining pictures.
                    ASSERT_TRUE(settled(page)) << path;
                    if (auto *form = qobject_cast<features::stock::StockTransferFormPage *>(page)) {
                        // Adds one item to the new transfer, so that the picture shows a filled
                        // line and not just an empty form.
                        form->addItem(rest::Item{.id = itemId(0), .sku = asString(jsonField(item(0), "sku")),
                                                 .name = asString(jsonField(item(0), "name"))});
                    }
                    if (auto *ledger = qobject_cast<features::stock::StockMovementsPage *>(page)) {
                        // The movements page loads more than the general wait looks at: the item,
                        // the movement kinds and the stock card. At least one row is needed as
                        // well.
                        ASSERT_TRUE(pumpUntil([&] {
                            return ledger->item() && !ledger->kinds().isEmpty() && ledger->stockCard() && ledger->list()->model()->dataRows() > 0;
                        }));
                    }
                    if (auto *counting = qobject_cast<features::stock::StockCountPage *>(page)) {
                        // Item 2 is on a line without a count and with 10 in the system. Typing 7
                        // puts the line into its edited state, with a difference of -3, for the
                        // picture.
                        ASSERT_TRUE(pumpUntil([&] { return counting->countField(itemId(2)) != nullptr; }));
                        desk::typeInto(counting->countField(itemId(2)), QStringLiteral("7"));
                    }
                    desk::settle();
                    // The file name is made of the screen, the shape, the language and the theme,
                    // so no picture overwrites another of the same run.
                    EXPECT_TRUE(stack->grab().save(QStringLiteral("%1/%2-%3-%4.png").arg(folder, name, shape, tail)));
                    EXPECT_THAT(unreadableTexts(stack), ::testing::IsEmpty()) << name.toStdString() << " " << tail.toStdString();
                    // Popping the page brings the stack back to where it was, so pages do not pile
                    // up over the rounds.
                    stack->pop();
                }
            }
        }
    }
}

}  // namespace
}  // namespace kelu
