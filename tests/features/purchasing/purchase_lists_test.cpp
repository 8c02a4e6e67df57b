// The purchase lists and the purchase detail against the demo tenant's back office: the lock,
// the month's query with the status chips and the supplier filter (each change from page 1),
// the rows' titles and remainders, a partly paid invoice's chips and totals, the actions by
// right and status, a post after its question, a cancel with a reason (blanks send nothing),
// and pictures of both screens.
#include "purchasing_desk.h"
#include "features/purchasing/purchasing_texts.h"
#include "purchasing_screen_helpers.h"
#include "support/text_contrast.h"
#include "../../presentation/kit/picture_language.h"

#include "base/money/money_format.h"
#include "features/purchasing/purchase_detail_page.h"
#include "features/purchasing/purchase_rows.h"
#include "features/purchasing/purchases_list_page.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/doc_filter_bar.h"
#include "presentation/kit/amount_row.h"
#include "presentation/kit/status_doc_filters.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/party_field.h"
#include "presentation/kit/prompt_text.h"
#include "presentation/kit/state_views.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QUrlQuery>

namespace kelu {

namespace {

using features::purchasing::PurchaseDetailPage;
using features::purchasing::PurchasesListPage;

// The default rights of openList and openDetail. They leave out reports.cost.view, so a test that
// wants the landed costs copies this list and adds that right.
const std::vector<std::string> kManager = {"purchasing.documents.view", "purchasing.documents.create", "purchasing.documents.update",
                                           "purchasing.documents.post", "purchasing.documents.cancel"};

// Both open helpers set the session before they push the route, so the page is built under the
// rights the test asks for. A test may call them more than once; each call replaces the session
// and puts another page on the stack.
class PurchaseListsTest : public PurchasingDeskTest {
protected:
    // Returns the opened page, or null after a recorded failure. It uses EXPECT because the ASSERT
    // macros of GoogleTest work only in functions returning void, so each caller has to check for
    // null before using the page.
    PurchasesListPage *openList(const std::string &location, const std::vector<std::string> &rights = kManager) {
        session = purchasingSession(rights);
        push(location);
        auto *list = top<PurchasesListPage>();
        EXPECT_NE(list, nullptr);
        // The wait is skipped when the page has no list to load, which lets the lock test use this
        // helper too. Otherwise the first page of rows has arrived on return, and the query can be
        // read from the recorded requests at once.
        if (list && list->list()) { EXPECT_TRUE(pumpUntil([&] { return !list->list()->model()->loadingFirst(); })); }
        return list;
    }
    // Waits until the document is there, so it suits only a user who may view it. With a locked
    // page the wait would fail, which is why the lock test pushes the detail's route by itself.
    PurchaseDetailPage *openDetail(std::int64_t id, bool isReturn = false, const std::vector<std::string> &rights = kManager) {
        session = purchasingSession(rights);
        push((isReturn ? "/erp/inventory/purchase-returns/" : "/erp/inventory/purchases/") + std::to_string(id));
        auto *detail = top<PurchaseDetailPage>();
        EXPECT_NE(detail, nullptr);
        if (detail) { EXPECT_TRUE(pumpUntil([&] { return detail->document().has_value(); })); }
        return detail;
    }
    // With no request recorded this gives an empty query, in which every hasQueryItem is false. A
    // check that a parameter is missing therefore means something only once a request is known to
    // have gone out.
    QUrlQuery lastListQuery(const char *kind = "purchase-invoices") const {
        const auto requests = api.requestsTo("GET", QStringLiteral("/api/v2/") + QLatin1String(kind));
        return requests.isEmpty() ? QUrlQuery() : QUrlQuery(requests.last().query);
    }
    int listRequests() const { return int(api.requestsTo("GET", QStringLiteral("/api/v2/purchase-invoices")).size()); }
    // A posted invoice of 100 with 40 settled.
    Json partlyPaid() {
        // The figures agree with each other: 10 units at 9 make the subtotal of 90, the landed
        // cost of 10 brings the total to 100, and 40 settled leaves 60. The row and detail tests
        // expect that 60, so a change to one amount has to be carried through the others and into
        // the tests.
        const Json &party = demoSupplier(*store, 0);
        return store->add("purchase-invoices",
                          Json{{"number", "PI-PART"}, {"status", "posted"}, {"document_date", apiDate(localToday())},
                               {"party_id", jsonField(party, "id")}, {"party_name", jsonField(party, "name")}, {"warehouse_id", 1},
                               {"subtotal", 90.0}, {"landed_cost_total", 10.0}, {"grand_total", 100.0}, {"settled_amount", 40.0},
                               {"settlement_status", "partial"}, {"currency", "ILS"}, {"posted_at", "2026-03-01T10:00:00Z"},
                               {"lines", Json::array({Json{{"id", 1}, {"item_id", 5}, {"item_name", "سكر"}, {"qty", 10.0}, {"unit_cost", 9.0},
                                                           {"landed_cost_alloc", 10.0}, {"gross_amount", 100.0}}})}});
    }
    // One line of 5 at 10 gives the total of 50. The id of the document is not set here; the tests
    // read it from the returned record to build routes and expected titles.
    Json draftOfFirstSupplier() {
        const Json &party = demoSupplier(*store, 0);
        const Json &item = demoItem(*store, 3);
        return store->add("purchase-invoices",
                          Json{{"number", ""}, {"status", "draft"}, {"document_date", apiDate(localToday())}, {"party_id", jsonField(party, "id")},
                               {"party_name", jsonField(party, "name")}, {"warehouse_id", jsonField(store->collection("warehouses").front(), "id")},
                               {"grand_total", 50.0},
                               {"lines", Json::array({Json{{"id", 77}, {"item_id", jsonField(item, "id")}, {"item_name", jsonField(item, "name")},
                                                           {"qty", 5.0}, {"qty_base", 5.0}, {"unit_cost", 10.0}, {"gross_amount", 50.0}}})}});
    }
};

// The sessions here hold other purchasing rights but not the view right, to show that neither
// creating nor updating nor posting implies viewing.
TEST_F(PurchaseListsTest, WithoutTheViewRightTheListAndTheDetailAreLocked) {
    PurchasesListPage *list = openList("/erp/inventory/purchases", {"purchasing.documents.create"});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->state(), Page::State::locked);
    EXPECT_EQ(list->findChild<EmptyView *>(QStringLiteral("pageLocked"))->messageLabel()->text(), PurchasingTexts::purNoViewRight());
    // The lock has to come before the loading: no list request may have gone out, not merely a
    // hidden answer.
    EXPECT_EQ(listRequests(), 0);
    // The detail checks the list's right too, and asks for nothing without it.
    const Json doc = draftOfFirstSupplier();
    session = purchasingSession({"purchasing.documents.update", "purchasing.documents.post"});
    push("/erp/inventory/purchases/" + std::to_string(asInt(jsonField(doc, "id"))));
    auto *detail = top<PurchaseDetailPage>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->state(), Page::State::locked);
    EXPECT_TRUE(api.requestsTo("GET", QStringLiteral("/api/v2/purchase-invoices/%1").arg(asInt(jsonField(doc, "id")))).isEmpty());
}

TEST_F(PurchaseListsTest, TheMonthsQueryFollowsTheStatusAndTheSupplier) {
    PurchasesListPage *list = openList("/erp/inventory/purchases");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->titleLabel()->text(), PurchasingTexts::purchaseInvoices());
    ASSERT_NE(list->createButton(), nullptr);
    QUrlQuery query = lastListQuery();
    const CalendarDay today = localToday();
    // The range runs from the first of the current month to today, both taken from the local day.
    // On the 17th it covers 17 days; on the 1st both ends are the same date.
    EXPECT_EQ(query.queryItemValue("from"), QString::fromStdString(apiDate(calendarDay(int(today.year()), unsigned(today.month()), 1))));
    EXPECT_EQ(query.queryItemValue("to"), QString::fromStdString(apiDate(today)));
    // Decoded fully so that the colon compares equal whether or not it was percent-encoded in the
    // request.
    EXPECT_EQ(query.queryItemValue("sort", QUrl::FullyDecoded), QStringLiteral("document_date:desc"));
    EXPECT_EQ(query.queryItemValue("per_page"), QStringLiteral("50"));
    // A filter that is not set is left out of the query altogether rather than sent with a blank
    // value.
    EXPECT_FALSE(query.hasQueryItem("status"));
    EXPECT_FALSE(query.hasQueryItem("q"));

    // The count is taken before the click because loadingFirst is already false at that moment.
    // Waiting on the flag alone could end before the new request starts, and the checks below
    // would then read the old query and the old rows.
    const int before = listRequests();
    QTest::mouseClick(list->filterBar()->statusChips()[1], Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return listRequests() > before && !list->list()->model()->loadingFirst(); }));
    EXPECT_EQ(lastListQuery().queryItemValue("status"), QStringLiteral("draft"));
    EXPECT_EQ(lastListQuery().queryItemValue("page"), QStringLiteral("1"));
    // Checks the rows as well as the query, so an answer that ignored the status would be noticed.
    // With no rows the loop checks nothing.
    for (int i = 0; i < list->list()->model()->dataRows(); ++i) {
        const auto &doc = std::any_cast<const rest::PurchaseDoc &>(list->list()->model()->rowAt(i));
        EXPECT_TRUE(doc.isDraft());
    }
    // Chip 0 stands for no status: the wait ends when the latest request has no status parameter,
    // not when some special value is sent.
    QTest::mouseClick(list->filterBar()->statusChips()[0], Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !lastListQuery().hasQueryItem("status"); }));

    // A supplier narrows the list; its clear button widens it again.
    const Json party = demoSupplier(*store, 1);
    QTest::mouseClick(list->supplierField()->field(), Qt::LeftButton);
    ASSERT_TRUE(pickInSheet(qs(jsonField(party, "code")), qs(jsonField(party, "name"))));
    ASSERT_TRUE(pumpUntil([&] { return lastListQuery().queryItemValue("party_id") == QString::number(asInt(jsonField(party, "id"))); }));
    // The clear button is waited for separately, as the request with the supplier may be recorded
    // before the button exists.
    ASSERT_TRUE(pumpUntil([&] { return list->clearSupplierButton() != nullptr; }));
    QTest::mouseClick(list->clearSupplierButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !lastListQuery().hasQueryItem("party_id"); }));
    // The page's own choice has to be emptied along with the query, or the field and the rows
    // would disagree.
    EXPECT_FALSE(list->supplier().has_value());
}

TEST_F(PurchaseListsTest, RowsNameDraftsAndShowWhatIsLeft) {
    // The row texts are asked for directly from purchaseRowData, so no page or request is
    // involved.
    const rest::PurchaseDoc part = rest::PurchaseDoc::fromJson(partlyPaid());
    using features::purchasing::purchaseRowData;
    namespace Role = features::purchasing::PurchaseRowRole;
    const QString subtitle = purchaseRowData(part, false, Role::subtitle).toString();
    // 100 less the 40 settled is 60, formatted by the same MoneyFormat as the expected text.
    EXPECT_TRUE(subtitle.contains(PurchasingTexts::purLeftPart().replace(QStringLiteral("{a}"), QString::fromStdString(MoneyFormat::format(60)))))
        << subtitle.toStdString();
    rest::PurchaseDoc paid = part;
    paid.settlementStatus = "paid";
    paid.settledAmount = 100;
    // Looks for just the first four characters of the wording. The whole template still holds its
    // {a} mark, which a finished row would not contain, so searching for it would pass even if a
    // remainder were shown.
    EXPECT_FALSE(purchaseRowData(paid, false, Role::subtitle).toString().contains(PurchasingTexts::purLeftPart().left(4)));
    const rest::PurchaseDoc draft = rest::PurchaseDoc::fromJson(draftOfFirstSupplier());
    EXPECT_EQ(purchaseRowData(draft, false, Role::title).toString(),
              PurchasingTexts::purDraftNumber().replace(QStringLiteral("{id}"), QString::number(draft.id)));
}

TEST_F(PurchaseListsTest, APartlyPaidInvoiceShowsItsChipsTotalsAndActionsByRight) {
    const Json doc = partlyPaid();
    // The first opening has the view right alone, so whatever is missing below is missing by
    // right; the second opening of the same invoice shows what its status decides.
    PurchaseDetailPage *detail = openDetail(asInt(jsonField(doc, "id")), false, {"purchasing.documents.view"});
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->titleLabel()->text(), QStringLiteral("PI-PART"));
    auto *chip = detail->findChild<StatusChip *>(QStringLiteral("settlementChip"));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->label(), PurchasingTexts::purPartialLabel());
    ASSERT_NE(detail->findChild<AmountRow *>(QStringLiteral("settledRow")), nullptr);
    EXPECT_EQ(detail->findChild<AmountRow *>(QStringLiteral("remainingRow"))->amountLabel()->text(),
              QString::fromStdString(MoneyFormat::format(60)));
    // No cost right: no landed costs; no other right: no action.
    EXPECT_EQ(detail->findChild<AmountRow *>(QStringLiteral("landedTotal")), nullptr);
    // A cut-off piece of the wording is searched for, since the amount is filled in at run time.
    EXPECT_FALSE(detail->findChild<QLabel *>(QStringLiteral("lineSubtitle"))->text().contains(PurchasingTexts::purLandedPart().left(5)));
    // An action that is not offered is null rather than a disabled button.
    for (const char *name : {"edit", "post", "return", "cancel"}) EXPECT_EQ(detail->action(name), nullptr) << name;

    std::vector<std::string> rights = kManager;
    rights.push_back("reports.cost.view");
    PurchaseDetailPage *full = openDetail(asInt(jsonField(doc, "id")), false, rights);
    ASSERT_NE(full, nullptr);
    EXPECT_NE(full->findChild<AmountRow *>(QStringLiteral("landedTotal")), nullptr);
    // This user may edit and post, so here it is the posted status that removes both actions.
    EXPECT_EQ(full->action("edit"), nullptr);
    EXPECT_EQ(full->action("post"), nullptr);
    ASSERT_NE(full->action("return"), nullptr);
    EXPECT_NE(full->action("cancel"), nullptr);
    QTest::mouseClick(full->action("return"), Qt::LeftButton);
    // The click is answered by leaving this page: the wait ends once the top of the stack is no
    // longer the invoice's detail.
    ASSERT_TRUE(pumpUntil([&] { return top<PurchaseDetailPage>() != full; }));

    // A posted return offers no return of its own.
    const Json &made = store->collection("purchase-returns").front();
    PurchaseDetailPage *back = openDetail(asInt(jsonField(made, "id")), true);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->action("return"), nullptr);
    EXPECT_NE(back->action("cancel"), nullptr);
}

TEST_F(PurchaseListsTest, ADraftIsPostedAfterItsQuestionAndCancelledOnlyWithAReason) {
    const Json doc = draftOfFirstSupplier();
    const std::int64_t id = asInt(jsonField(doc, "id"));
    PurchaseDetailPage *detail = openDetail(id);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->titleLabel()->text(), PurchasingTexts::purDraftNumber().replace(QStringLiteral("{id}"), QString::number(id)));
    ASSERT_NE(detail->action("post"), nullptr);
    QTest::mouseClick(detail->action("post"), Qt::LeftButton);
    ConfirmDialog *question = nullptr;
    // The dialog is a window of its own and appears some time after the click, so it is looked for
    // among the top-level windows and kept in the pointer by the same condition that waits for it.
    ASSERT_TRUE(pumpUntil([&] { return (question = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    EXPECT_EQ(question->windowTitle(), PurchasingTexts::purPostTitle());
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    // The document is checked for presence before its status is read, so the condition also holds
    // up if the page has none for a moment while it reloads.
    ASSERT_TRUE(pumpUntil([&] { return detail->document() && detail->document()->isPosted(); }));
    // Exactly one request: neither the click on the action nor the answer to the question may send
    // a second.
    EXPECT_EQ(api.requestsTo("POST", QStringLiteral("/api/v2/purchase-invoices/%1/post").arg(id)).size(), 1);
    EXPECT_NE(detail->findChild<StatusChip *>(QStringLiteral("settlementChip")), nullptr);

    // Blanks as the reason send nothing.
    const QString cancelPath = QStringLiteral("/api/v2/purchase-invoices/%1/cancel").arg(id);
    ASSERT_NE(detail->action("cancel"), nullptr);
    QTest::mouseClick(detail->action("cancel"), Qt::LeftButton);
    PromptDialog *prompt = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (prompt = shownTopLevel<PromptDialog>()) != nullptr; }));
    QTest::keyClicks(prompt->field(), QStringLiteral("   "));
    QTest::mouseClick(prompt->confirmButton(), Qt::LeftButton);
    // The first prompt has to be gone before the action is clicked again, or the next search could
    // find the old dialog.
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<PromptDialog>() == nullptr; }));
    // A request that must not happen cannot be waited for. Running the event loop a few more times
    // gives a late one the chance to show up before the check.
    for (int pass = 0; pass < 10; ++pass) QCoreApplication::processEvents();
    EXPECT_TRUE(api.requestsTo("POST", cancelPath).isEmpty());
    QTest::mouseClick(detail->action("cancel"), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return (prompt = shownTopLevel<PromptDialog>()) != nullptr; }));
    // Inserted as text because QTest::keyClicks passes each character on as Latin-1, which would
    // lose the Arabic letters.
    prompt->field()->insert(QStringLiteral("  خطأ في الكمية "));
    QTest::mouseClick(prompt->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return detail->document() && detail->document()->status == "cancelled"; }));
    ASSERT_EQ(api.requestsTo("POST", cancelPath).size(), 1);
    // The two blanks in front and the one behind are trimmed, while those between the words stay.
    // The reason is the only field in the body.
    EXPECT_EQ(api.requestsTo("POST", cancelPath).first().json(), (Json{{"reason", "خطأ في الكمية"}}));
    EXPECT_EQ(detail->action("cancel"), nullptr);
}

TEST_F(PurchaseListsTest, PicturesOfTheListAndTheDetail) {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/purchasing");
    // Saving a picture does not create missing folders, so the path is made first.
    QDir().mkpath(folder);
    // One invoice, added before the loops, serves every picture.
    const Json doc = partlyPaid();
    std::vector<std::string> rights = kManager;
    rights.push_back("reports.cost.view");
    const PictureLanguage keep;
    // Two languages, two themes and two widths give eight rounds with two screens each, so sixteen
    // pictures. The file name carries all of these, which keeps one round from overwriting
    // another.
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            // Set before the pages are opened, so that they are built with the language and theme
            // of their picture.
            PictureLanguage::use(language, dark);
            for (const auto &[size, shape] : {std::pair{QSize(1100, 900), QStringLiteral("wide")}, std::pair{QSize(420, 900), QStringLiteral("narrow")}}) {
                stack->resize(size);
                ASSERT_NE(openList("/erp/inventory/purchases", rights), nullptr);
                // Lets pending layout and paint events run before the stack is grabbed.
                for (int pass = 0; pass < 20; ++pass) QCoreApplication::processEvents();
                EXPECT_TRUE(stack->grab().save(QStringLiteral("%1/invoices-list-%2-%3-%4.png").arg(folder, shape, language.code(), PictureLanguage::themeName(dark))));
                EXPECT_THAT(unreadableTexts(stack), ::testing::IsEmpty());
                // Each page is removed after its picture, so the stack does not grow from round to
                // round.
                stack->pop();
                ASSERT_NE(openDetail(asInt(jsonField(doc, "id")), false, rights), nullptr);
                for (int pass = 0; pass < 20; ++pass) QCoreApplication::processEvents();
                EXPECT_TRUE(stack->grab().save(QStringLiteral("%1/invoice-detail-%2-%3-%4.png").arg(folder, shape, language.code(), PictureLanguage::themeName(dark))));
                EXPECT_THAT(unreadableTexts(stack), ::testing::IsEmpty());
                stack->pop();
            }
        }
    }
}

}  // namespace

}  // namespace kelu
