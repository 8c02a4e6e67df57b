// The sales documents' other screens against the demo tenant's back office: an invoice made in
// the form shows in today's list and opens its detail, and the list loads again when the
// detail closes; the list's first request carries only the dates, the sort and the page; the
// detail's actions follow the status and the rights, and its post asks first; the receipt
// detail posts a draft onto the open invoices; the report view's cell texts as a table, a
// report filtered by item that keeps its totals card, and the measures asked without the cost
// right. Pictures of the detail, the list, the receipt and a report go to build/screens/sales.
#include "sales_desk.h"
#include "core/l10n/kit_texts.h"
#include "features/sales/sales_doc_texts.h"
#include "support/text_contrast.h"
#include "../../presentation/kit/picture_language.h"
#include "../../presentation/kit/shown_top_level.h"

#include "base/money/money_format.h"

#include "features/sales/receipt_detail_page.h"
#include "features/sales/report_view.h"
#include "features/sales/sales_doc_detail.h"
#include "features/sales/sales_doc_form_page.h"
#include "features/sales/sales_list_page.h"
#include "features/sales/sales_report_page.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/doc_filters.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/pdf_button.h"
#include "presentation/kit/state_views.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include <map>

namespace kelu {

namespace {

using namespace features::sales;

// The rights a page is opened with unless a test passes its own. Tests about a missing button or a
// locked page pass a shorter list, so adding a right here does not affect them.
const std::vector<std::string> kEverything = {
    "sales.documents.view", "sales.documents.create", "sales.documents.update", "sales.documents.post",
    "sales.documents.cancel", "reports.cost.view", "treasury.vouchers.view", "treasury.vouchers.post",
    "treasury.vouchers.cancel", "reports.builder.view"};

// The tests share the base desk's parts: store holds the back office's data and can be edited
// directly, api keeps the requests that were sent, and stack holds the pages. Each open() leaves
// its page on the stack until a test pops it.
class SalesScreensTest : public SalesDeskTest {
protected:
    // Opens a location under the given rights and waits until the page is no longer loading.
    // Locked and failed states end the wait too, so callers that need content must check for it.
    // It returns a value, so it can only use EXPECT and may hand back null; callers assert on the
    // pointer.
    template <typename T>
    T *open(const std::string &location, const std::vector<std::string> &rights = kEverything) {
        // The session has to be in place before the push, because the page is created under the
        // rights it finds then.
        session = deskSession(rights);
        push(location);
        T *page = top<T>();
        EXPECT_NE(page, nullptr) << location;
        if (page) { EXPECT_TRUE(pumpUntil([&] { return page->state() != Page::State::loading; })); }
        return page;
    }
    // Returns a pointer into the store itself, so a test can change a document before a page asks
    // for it. Null means no document has that status.
    Json *firstDoc(const char *collection, const char *status) {
        for (Json &doc : store->collection(collection)) {
            if (asString(jsonField(doc, "status")) == status) return &doc;
        }
        return nullptr;
    }
    // A missing row gives an empty text, so the callers' isEmpty checks fail cleanly instead of
    // crashing. A row that is found must contain a label named "amount".
    static QString totalOf(QWidget *page, const char *name) {
        QWidget *row = page->findChild<QWidget *>(QString::fromLatin1(name));
        return row ? row->findChild<QLabel *>(QStringLiteral("amount"))->text() : QString();
    }
    // mkpath also creates missing parent folders and succeeds when the folder is already there, so
    // repeated runs need no cleanup.
    QString picturesFolder() const {
        const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/sales");
        QDir().mkpath(folder);
        return folder;
    }
};

TEST_F(SalesScreensTest, TodaysListAsksForTodayOnlyAndReloadsWhenTheDetailCloses) {
    auto *list = open<SalesListPage>("/erp/invoices");
    ASSERT_NE(list, nullptr);
    // Leaving the loading state is not enough here; the rows themselves must have arrived before
    // the requests are counted.
    ASSERT_TRUE(pumpUntil([&] { return list->list()->model()->dataRows() > 0; }));
    const auto asked = api.requestsTo("GET", QStringLiteral("/api/v2/sales-invoices"));
    ASSERT_EQ(asked.size(), 1);
    const QUrlQuery query(asked[0].query);
    QStringList keys;
    for (const auto &[key, value] : query.queryItems()) keys << key;
    // The comparison covers order and completeness: with no status or salesman chosen, their keys
    // are absent and not sent empty.
    EXPECT_EQ(keys, (QStringList{"from", "to", "sort", "page", "per_page"}));
    EXPECT_EQ(query.queryItemValue("from"), QString::fromStdString(apiDate(localToday())));
    EXPECT_EQ(query.queryItemValue("to"), QString::fromStdString(apiDate(localToday())));
    EXPECT_EQ(query.queryItemValue("per_page"), QStringLiteral("25"));
    // Full decoding makes the check independent of whether the colon was percent-encoded in the
    // address.
    EXPECT_EQ(query.queryItemValue("sort", QUrl::FullyDecoded), QStringLiteral("document_date:desc"));
    ASSERT_NE(list->createButton(), nullptr);

    // Choosing a salesman and a status adds them; the list reloads from page 1.
    const std::int64_t salesman = asInt(jsonField(store->collection("salesmen")[0], "id"));
    // Only the two wrapped fields are replaced; the dates of the current filter carry over. Each
    // filter change should cost exactly one request, so the counts below go from 1 to 2 to 3.
    list->changeFilter(list->filterValue().copyWith({.status = FilterArg<std::string>::of("posted"), .salesmanId = FilterArg<std::int64_t>::of(salesman)}));
    ASSERT_TRUE(pumpUntil([&] { return api.requestsTo("GET", QStringLiteral("/api/v2/sales-invoices")).size() == 2; }));
    const QUrlQuery second(api.requestsTo("GET", QStringLiteral("/api/v2/sales-invoices")).at(1).query);
    EXPECT_EQ(second.queryItemValue("status"), QStringLiteral("posted"));
    EXPECT_EQ(second.queryItemValue("salesman_id"), QString::number(salesman));
    // The chosen filters are written ahead of the dates, sort and page.
    EXPECT_EQ(second.queryItems().first().first, QStringLiteral("status"));
    // Going back to today's plain filter brings the rows back. The wait covers both the third
    // request and the rows, since the click below needs a row at index 0.
    list->changeFilter(DocFilterState::today(localToday()));
    ASSERT_TRUE(pumpUntil([&] { return api.requestsTo("GET", QStringLiteral("/api/v2/sales-invoices")).size() == 3 && list->list()->model()->dataRows() > 0; }));

    // A row opens its detail; going back loads the list again.
    QListView *view = list->list()->list();
    // An item view takes its mouse events on the viewport, and visualRect is in viewport
    // coordinates, so the click goes there and not to the view itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    auto *detail = top<SalesDocDetail>();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return detail->state() == Page::State::content; }));
    // Request number four can only come from the pop, as nothing else touches the list after the
    // third.
    stack->pop();
    ASSERT_TRUE(pumpUntil([&] { return api.requestsTo("GET", QStringLiteral("/api/v2/sales-invoices")).size() == 4; }));
}

TEST_F(SalesScreensTest, WithoutTheCreateRightThereIsNoNewInvoiceAndWithoutTheViewRightNoRequest) {
    auto *list = open<SalesListPage>("/erp/returns", {"sales.documents.view"});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->createButton(), nullptr);
    // The create right does not imply the view right: the page locks itself and must not ask the
    // server at all. The returns list opened above uses another address, so the count of zero
    // stays meaningful.
    auto *locked = open<SalesListPage>("/erp/invoices", {"sales.documents.create"});
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->state(), Page::State::locked);
    EXPECT_EQ(locked->findChild<EmptyView *>(QStringLiteral("pageLocked"))->messageLabel()->text(), SalesDocTexts::noViewDocs());
    EXPECT_EQ(requestsTo("GET", QStringLiteral("/api/v2/sales-invoices")), 0);
    // Receipts go by the treasury right and not the sales one. They have no salesman filter, so
    // the bar has no such field and the request no such key.
    auto *receipts = open<SalesListPage>("/erp/receipts", {"treasury.vouchers.view"});
    ASSERT_NE(receipts, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return requestsTo("GET", QStringLiteral("/api/v2/receipts")) == 1; }));
    EXPECT_EQ(receipts->filterBar()->salesman(), nullptr);
    EXPECT_FALSE(QUrlQuery(api.requestsTo("GET", QStringLiteral("/api/v2/receipts")).at(0).query).hasQueryItem("salesman_id"));
}

TEST_F(SalesScreensTest, TheNewInvoiceShowsInTheListAndItsDetailWhereItIsPosted) {
    auto *list = open<SalesListPage>("/erp/invoices");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return list->list()->model()->dataRows() > 0; }));
    // The count is taken before the form opens, so the check after saving does not depend on how
    // many invoices the demo data has for today.
    const int before = list->list()->model()->dataRows();
    QTest::mouseClick(list->createButton(), Qt::LeftButton);
    auto *form = top<SalesDocFormPage>();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return form->state() == Page::State::content; }));
    rest::Item item = rest::Item::fromJson(store->collection("items")[200]);
    form->addItem(item);
    QTest::mouseClick(form->draftButton(), Qt::LeftButton);
    // Saving the draft closes the form and uncovers the same list object, which then loads again
    // and shows one row more.
    ASSERT_TRUE(pumpUntil([&] { return top<SalesListPage>() == list; }));
    ASSERT_TRUE(pumpUntil([&] { return list->list()->model()->dataRows() == before + 1; }));
    // The store appends new documents, so the last one is the draft just saved.
    const std::int64_t id = asInt(jsonField(store->collection("sales-invoices").back(), "id"));

    // The narrower session replaces the full one before the detail is pushed; the button checks
    // below rest on exactly these three rights.
    session = deskSession({"sales.documents.view", "sales.documents.update", "sales.documents.post"});
    push("/erp/invoices/" + std::to_string(id));
    auto *detail = top<SalesDocDetail>();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return detail->state() == Page::State::content; }));
    // A draft with the update and post rights but not the cancel one.
    ASSERT_NE(detail->barButton("edit"), nullptr);
    ASSERT_NE(detail->barButton("post"), nullptr);
    EXPECT_EQ(detail->barButton("cancel"), nullptr);
    EXPECT_NE(detail->editAction(), nullptr);
    // A draft has no number yet, so its title is the label followed by a bare space. The number
    // with its INV- prefix appears after posting.
    EXPECT_EQ(detail->titleLabel()->text(), SalesDocTexts::invoiceLabel() + QLatin1Char(' '));
    QTest::mouseClick(detail->barButton("post"), Qt::LeftButton);
    ConfirmDialog *question = nullptr;
    // The dialog is looked up among the top-level windows on every turn of the event loop, and the
    // condition stores what it finds. The click on post must return while the question is still
    // open, or the confirming click would never be reached.
    ASSERT_TRUE(pumpUntil([&] { return (question = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    EXPECT_EQ(question->windowTitle(), SalesDocTexts::postDocTitle());
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    // The page updates in place after the post. The null check covers the moments when it holds no
    // document.
    ASSERT_TRUE(pumpUntil([&] { return detail->document() && detail->document()->isPosted(); }));
    EXPECT_TRUE(detail->titleLabel()->text().startsWith(SalesDocTexts::invoiceLabel() + QStringLiteral(" INV-")));
    // A posted invoice offers nothing more to a user who may not make a return.
    EXPECT_EQ(detail->barButton("return"), nullptr);
    EXPECT_EQ(detail->barButton("post"), nullptr);
    // isVisibleTo asks whether the bar would show if the detail were shown, so the result does not
    // depend on the window really being on screen.
    EXPECT_FALSE(detail->findChild<QWidget *>(QStringLiteral("detailBar"))->isVisibleTo(detail));
    EXPECT_NE(detail->findChild<QWidget *>(QStringLiteral("settlementChip")), nullptr);
    EXPECT_FALSE(totalOf(detail, "remaining").isEmpty());
}

TEST_F(SalesScreensTest, TheDetailsActionsFollowTheStatusAndTheRights) {
    Json *draft = firstDoc("sales-invoices", "draft");
    Json *cancelled = firstDoc("sales-invoices", "cancelled");
    Json *posted = firstDoc("sales-returns", "posted");
    // All three are checked before the first one is dereferenced.
    ASSERT_TRUE(draft && cancelled && posted);
    // Every line gets a cost so that a profit can be worked out for the return. This must precede
    // opening its page, which loads the document from the store.
    for (Json &line : (*posted)["lines"]) line["unit_cost"] = 3.0;
    auto *viewer = open<SalesDocDetail>("/erp/invoices/" + std::to_string(asInt(jsonField(*draft, "id"))), {"sales.documents.view"});
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->editAction(), nullptr);
    EXPECT_FALSE(viewer->findChild<QWidget *>(QStringLiteral("detailBar"))->isVisibleTo(viewer));

    // Even with the full set of rights a cancelled invoice offers no actions, so here the status
    // decides and not the rights.
    auto *gone = open<SalesDocDetail>("/erp/invoices/" + std::to_string(asInt(jsonField(*cancelled, "id"))));
    ASSERT_NE(gone, nullptr);
    EXPECT_FALSE(gone->findChild<QWidget *>(QStringLiteral("detailBar"))->isVisibleTo(gone));
    bool reasonShown = false;
    // The caption is looked for by its text across all labels of the page, and one match is
    // enough.
    for (QLabel *label : gone->findChildren<QLabel *>()) reasonShown = reasonShown || label->text() == SalesDocTexts::cancelReason();
    EXPECT_TRUE(reasonShown);

    // The full rights are in force here too, yet a return cannot itself be returned.
    auto *ret = open<SalesDocDetail>("/erp/returns/" + std::to_string(asInt(jsonField(*posted, "id"))));
    ASSERT_NE(ret, nullptr);
    EXPECT_EQ(ret->returnAction(), nullptr);
    EXPECT_FALSE(ret->findChild<QWidget *>(QStringLiteral("detailBar"))->isVisibleTo(ret));
    EXPECT_FALSE(totalOf(ret, "settled").isEmpty());
    // A return's profit is negated.
    const rest::SalesDoc doc = rest::SalesDoc::fromJson(*posted);
    // The same document is computed as a return and as an invoice. Both must have the same size
    // with opposite signs, and the page must show the return's value, which needs the cost right
    // that the default list includes.
    const std::optional<double> profit = estimatedProfit(doc, true);
    ASSERT_TRUE(profit.has_value());
    EXPECT_DOUBLE_EQ(*profit, -*estimatedProfit(doc, false));
    EXPECT_EQ(totalOf(ret, "profit"), QString::fromStdString(MoneyFormat::format(*profit)));
}

TEST_F(SalesScreensTest, ADocumentsPdfOpensInThePrintPreview) {
    Json *posted = firstDoc("sales-invoices", "posted");
    ASSERT_NE(posted, nullptr);
    const std::int64_t id = asInt(jsonField(*posted, "id"));
    auto *detail = open<SalesDocDetail>("/erp/invoices/" + std::to_string(id));
    ASSERT_NE(detail, nullptr);
    auto *pdf = detail->findChild<PdfButton *>();
    ASSERT_NE(pdf, nullptr);
    QToolButton *button = pdf->findChild<QToolButton *>();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    // The preview opens some time after the click, once the PDF has arrived, hence the wait.
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<QPrintPreviewDialog>() != nullptr; }));
    // Closing with Rejected leaves the preview without printing. The store still has one entry
    // afterwards, so its list records the PDF being asked for and not a sheet leaving a printer.
    shownTopLevel<QPrintPreviewDialog>()->done(QDialog::Rejected);
    ASSERT_EQ(store->printed.size(), 1u);
    EXPECT_EQ(store->printed.back(), "sales-invoices/" + std::to_string(id));
}

TEST_F(SalesScreensTest, TheReceiptDetailPostsADraftOntoTheOpenInvoices) {
    Json *draft = firstDoc("receipts", "draft");
    ASSERT_NE(draft, nullptr);
    // The party owes on a posted invoice.
    Json *owed = firstDoc("sales-invoices", "posted");
    // Giving this invoice the draft's party name and nothing settled ensures that the posting has
    // an open invoice to settle. Without it the settlement rows checked at the end would depend on
    // the demo data.
    ASSERT_NE(owed, nullptr);
    (*owed)["customer_name"] = jsonField(*draft, "party_name");
    (*owed)["settled_amount"] = 0.0;
    const std::string path = "/erp/receipts/" + std::to_string(asInt(jsonField(*draft, "id")));
    // The same draft is opened twice: first without the cancel right, which removes only that
    // button, then with every right for the posting itself.
    auto *postOnly = open<ReceiptDetailPage>(path, {"treasury.vouchers.view", "treasury.vouchers.post"});
    ASSERT_NE(postOnly, nullptr);
    EXPECT_NE(postOnly->barButton("post"), nullptr);
    EXPECT_EQ(postOnly->barButton("cancel"), nullptr);
    auto *screen = open<ReceiptDetailPage>(path);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->barButton("cancel"), nullptr);
    // The count of two comes from the first draft receipt in the demo data and changes if that
    // receipt does.
    EXPECT_EQ(screen->findChildren<QWidget *>(QStringLiteral("voucherLine")).size(), 2);
    QTest::mouseClick(screen->barButton("post"), Qt::LeftButton);
    ConfirmDialog *question = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (question = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return screen->voucher() && screen->voucher()->isPosted(); }));
    // The cancel right is held here, yet the bar still disappears: a posted receipt offers no
    // action on this page.
    EXPECT_FALSE(screen->findChild<QWidget *>(QStringLiteral("receiptBar"))->isVisibleTo(screen));
    EXPECT_FALSE(totalOf(screen, "allocated").isEmpty());
    EXPECT_FALSE(screen->findChildren<QWidget *>(QStringLiteral("settlement")).isEmpty());
}

TEST_F(SalesScreensTest, TheReportCellsReadTheirColumnsType) {
    // The key defaults to a neutral name; only the "day" cases set it, because that key changes
    // how a text column is read.
    const auto column = [](const char *type, const char *key = "v") { return rest::ReportColumn{key, "", type}; };
    struct Case {
        rest::ReportColumn column;
        Json value;
        QString text;
    };
    // Numbers may come as text with separators: "1,234.5" is read as 1234.5. An int column rounds
    // 12345.6 to 12,346, and a percent is already in percent, so 12.345 gives 12.3% and is not
    // multiplied by 100. An unreadable date becomes a dash in a date column, but a text column
    // keyed "day" keeps the text as it came.
    const std::vector<Case> cases = {
        {column("money"), Json(), KitTexts::dash()},
        {column("money"), Json(""), KitTexts::dash()},
        {column("money"), Json("1,234.5"), QString::fromStdString(MoneyFormat::format(1234.5))},
        {column("number"), Json(3.0), QStringLiteral("3")},
        {column("number"), Json(2.5), QStringLiteral("2.50")},
        {column("int"), Json(12345.6), QStringLiteral("12,346")},
        {column("percent"), Json(12.345), QStringLiteral("12.3%")},
        {column("percent"), Json(true), QStringLiteral("1.0%")},
        {column("date"), Json("2026-03-05"), QStringLiteral("2026/03/05")},
        {column("date"), Json("soon"), KitTexts::dash()},
        {column("text", "day"), Json("soon"), QStringLiteral("soon")},
        {column("text", "day"), Json("2026-03-05T10:00:00"), QStringLiteral("2026/03/05")},
        {column("text"), Json("نص"), QStringLiteral("نص")},
    };
    for (const Case &one : cases) EXPECT_EQ(formatReportCell(one.column, one.value), one.text) << one.value.dump();
    // Without the cost right the report by period names its measures one by one, leaving cost out.
    // With the right, the report by item names none and sends only the salesman. The report by
    // cashier ignores the salesman and sends nothing.
    EXPECT_EQ(reportFilters(SalesReport::byPeriod, std::nullopt, false),
              (Json{{"measures[0]", "docs"}, {"measures[1]", "net"}, {"measures[2]", "tax"}, {"measures[3]", "gross"}}));
    EXPECT_EQ(reportFilters(SalesReport::byItem, 4, true), (Json{{"filters[salesman_id]", 4}}));
    EXPECT_EQ(reportFilters(SalesReport::byCashier, 4, false), Json::object());
}

TEST_F(SalesScreensTest, AnItemReportFilteredToNothingKeepsItsTotals) {
    auto *report = open<SalesReportPage>("/erp/reports/product-quantities", {"reports.builder.view"});
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->state(), Page::State::content);
    // A map lets the parameters be checked by name whatever their order. An absent key is tested
    // with count, since operator[] would insert it and return an empty text.
    std::map<QString, QString> asked;
    for (const auto &[key, value] : QUrlQuery(api.requestsTo("GET", QStringLiteral("/api/v2/reports/catalog/sales_by_item")).at(0).query)
                                        .queryItems(QUrl::FullyDecoded)) {
        asked[key] = value;
    }
    EXPECT_EQ(asked["measures[0]"], QStringLiteral("qty"));
    EXPECT_EQ(asked["measures[1]"], QStringLiteral("net"));
    EXPECT_EQ(asked.count("filters[salesman_id]"), 0U);
    EXPECT_EQ(asked["from"], QString::fromStdString(apiDate(firstOfMonth(localToday()))));
    // The row count is saved before filtering, to compare with the row label while nothing matches
    // and with the table once the filter is cleared.
    const std::size_t rows = report->result()->rows.size();
    ASSERT_GT(rows, 0U);
    QTest::keyClicks(report->itemFilter(), QStringLiteral("zzzz"));
    ReportResultView *view = nullptr;
    // The views are searched afresh on each turn, because the one showing the empty result need
    // not be the one shown before the filter.
    ASSERT_TRUE(pumpUntil([&] {
        for (ReportResultView *one : report->findChildren<ReportResultView *>()) {
            if (one->noMatches()) view = one;
        }
        return view != nullptr;
    }));
    ASSERT_NE(view->totalsCard(), nullptr);
    // The label still gives the full number of rows, not the zero that match.
    EXPECT_EQ(view->findChild<QLabel *>(QStringLiteral("reportRowCount"))->text(),
              SalesDocTexts::reportRows().replace(QStringLiteral("{n}"), QString::number(rows)));
    ASSERT_NE(view->noMatches(), nullptr);
    EXPECT_EQ(qobject_cast<QLabel *>(view->noMatches())->text(), QStringLiteral("لا نتائج للبحث"));
    // Still one request: the filter works on the rows already loaded, so the totals continue to
    // describe the whole report.
    EXPECT_EQ(requestsTo("GET", QStringLiteral("/api/v2/reports/catalog/sales_by_item")), 1);
    report->itemFilter()->clear();
    ASSERT_TRUE(pumpUntil([&] {
        // Without this reset the pointer left from the empty search would end the wait at once,
        // and table() would be called on the wrong view.
        view = nullptr;
        for (ReportResultView *one : report->findChildren<ReportResultView *>()) {
            if (one->table()) view = one;
        }
        return view != nullptr;
    }));
    EXPECT_EQ(view->table()->rowCount(), int(rows));
}

TEST_F(SalesScreensTest, PicturesOfTheDetailTheListAndAReport) {
    const QString folder = picturesFolder();
    Json *posted = firstDoc("sales-invoices", "posted");
    ASSERT_NE(posted, nullptr);
    const PictureLanguage keep;
    // Two languages, two themes, two sizes and four pages make 32 pictures. Nothing in the loop
    // posts or cancels, so the same documents serve every round.
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            // Language and theme are set before any page of the round is created, so each page is
            // built with them from the start.
            PictureLanguage::use(language, dark);
            // The tail keeps the file names apart: an Arabic wide detail begins
            // "invoice-detail-wide-ar-", followed by the theme name.
            const QString tail = QStringLiteral("%1-%2").arg(language.code(), PictureLanguage::themeName(dark));
            for (const auto &[size, shape] : {std::pair{QSize(1100, 900), QStringLiteral("wide")},
                                              std::pair{QSize(420, 900), QStringLiteral("narrow")}}) {
                stack->resize(size);
                auto *detail = open<SalesDocDetail>("/erp/invoices/" + std::to_string(asInt(jsonField(*posted, "id"))));
                ASSERT_NE(detail, nullptr);
                // A few turns of the event loop let layouts and queued updates settle before the
                // grab; there is no single condition to wait for here.
                for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
                EXPECT_TRUE(stack->grab().save(QStringLiteral("%1/invoice-detail-%2-%3.png").arg(folder, shape, tail)));
                EXPECT_THAT(unreadableTexts(stack), ::testing::IsEmpty()) << "invoice-detail";
                // Each page is popped after its picture, so the pages do not pile up over the
                // rounds.
                stack->pop();
                auto *list = open<SalesListPage>("/erp/invoices");
                ASSERT_NE(list, nullptr);
                // Moving the start back six days makes a seven-day span including today, enough
                // for more than five rows in the picture. Only the start is replaced; the end
                // stays as it was.
                list->changeFilter(list->filterValue().copyWith({.from = FilterArg<CalendarDay>::of(addDays(localToday(), -6))}));
                ASSERT_TRUE(pumpUntil([&] { return list->list()->model()->dataRows() > 5; }));
                for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
                EXPECT_TRUE(stack->grab().save(QStringLiteral("%1/invoice-list-%2-%3.png").arg(folder, shape, tail)));
                stack->pop();
                Json *receipt = firstDoc("receipts", "draft");
                ASSERT_NE(receipt, nullptr);
                auto *voucher = open<ReceiptDetailPage>("/erp/receipts/" + std::to_string(asInt(jsonField(*receipt, "id"))));
                ASSERT_NE(voucher, nullptr);
                for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
                EXPECT_TRUE(stack->grab().save(QStringLiteral("%1/receipt-detail-%2-%3.png").arg(folder, shape, tail)));
                EXPECT_THAT(unreadableTexts(stack), ::testing::IsEmpty()) << "receipt-detail";
                stack->pop();
                auto *report = open<SalesReportPage>("/erp/reports/sales-by-period");
                ASSERT_NE(report, nullptr);
                for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
                EXPECT_TRUE(stack->grab().save(QStringLiteral("%1/report-by-period-%2-%3.png").arg(folder, shape, tail)));
                EXPECT_THAT(unreadableTexts(stack), ::testing::IsEmpty()) << "report-by-period";
                stack->pop();
            }
        }
    }
}

}  // namespace

}  // namespace kelu
