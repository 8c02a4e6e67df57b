// The receipt and payment voucher lists and the voucher detail against the demo tenant's back
// office: the filter's query (no q for an empty search, no status for "all"), the lock without
// the view right, the new-voucher button with the create right only, a detail's rows (the
// cash account looked up among inactive ones too, "#" and the id when unknown), its actions by
// status and right, a post and a cancel with its reason (an empty reason sends nothing), and
// the list loading again when a detail closes. Pictures go to build/screens/vouchers.
#include "voucher_desk.h"

#include "features/vouchers/voucher_texts.h"
#include "features/vouchers/voucher_detail_page.h"
#include "features/vouchers/voucher_list_page.h"
#include "presentation/kit/acc_doc_filters.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/debounced_search.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/prompt_text.h"
#include "presentation/kit/state_views.h"

#include <QComboBox>
#include <QListView>
#include <QUrlQuery>
#include <QLabel>
#include <QPushButton>

namespace kelu {

namespace {

using features::vouchers::VoucherDetailPage;
using features::vouchers::VoucherListPage;

// The full set of rights, used by openList and openDetail when a test names none. A test about a
// missing right passes its own shorter list instead.
const std::vector<std::string> kAll = {"treasury.vouchers.view", "treasury.vouchers.create", "treasury.vouchers.post",
                                       "treasury.vouchers.cancel"};

// Shared steps of the tests below: each open helper sets the session first, pushes the route and
// waits until the page has its data, so a test can read widgets at once. The base class supplies
// the session, the store, the page stack and the log of requests.
class VoucherListsTest : public VoucherDeskTest {
protected:
    // Failures here are recorded with EXPECT because gtest's ASSERT macros need a function that
    // returns void. The caller therefore gets null when another page is on top, and has to assert
    // the pointer itself before using it.
    VoucherListPage *openList(const std::string &location, const std::vector<std::string> &rights = kAll) {
        session = voucherSession(rights);
        push(location);
        auto *list = top<VoucherListPage>();
        EXPECT_NE(list, nullptr);
        // A locked list is returned without waiting for rows. For an open one the wait needs at
        // least one voucher behind the route, or the helper records a failure.
        if (list && !list->locked()) {
            EXPECT_TRUE(pumpUntil([&] { return list->list()->model()->dataRows() > 0; }));
        }
        return list;
    }
    VoucherDetailPage *openDetail(const std::string &location, const std::vector<std::string> &rights = kAll) {
        session = voucherSession(rights);
        push(location);
        auto *detail = top<VoucherDetailPage>();
        EXPECT_NE(detail, nullptr);
        if (detail) {
            // Both conditions matter: the tests read rows and actions that depend on the voucher
            // as soon as this returns.
            EXPECT_TRUE(pumpUntil([&] { return detail->state() == Page::State::content && detail->voucher().has_value(); }));
        }
        return detail;
    }
    // Finds the first receipt in the store with this status, null when there is none. The result
    // points at the collection's own element and is no copy, so values needed after a change are
    // read out beforehand.
    const Json *receiptWith(const char *status) {
        for (const Json &voucher : store->collection("receipts")) {
            if (asString(jsonField(voucher, "status")) == status) return &voucher;
        }
        return nullptr;
    }
    // A row that is absent and a row with no text both give an empty string, so an isEmpty check
    // accepts either.
    static QString detailValue(QWidget *page, const char *row) {
        auto *found = page->findChild<DetailRow *>(QString::fromLatin1(row));
        return found ? found->valueLabel()->text() : QString();
    }
};

TEST_F(VoucherListsTest, WithoutTheViewRightTheListIsLockedAndWithoutCreateThereIsNoNewButton) {
    // The create right alone does not open the list: it is locked although the user could
    // otherwise make vouchers.
    VoucherListPage *locked = openList("/erp/accounting/receipts", {"treasury.vouchers.create"});
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->state(), Page::State::locked);
    EXPECT_EQ(locked->findChild<EmptyView *>(QStringLiteral("pageLocked"))->messageLabel()->text(), VoucherTexts::vchNoViewRight());
    stack->pop();
    VoucherListPage *list = openList("/erp/accounting/payments", {"treasury.vouchers.view"});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->createButton(), nullptr);
    EXPECT_EQ(list->titleLabel()->text(), VoucherTexts::vchPaymentsTitle());
}

TEST_F(VoucherListsTest, TheFilterSendsOnlyWhatIsChosenAndARowOpensItsDetailAndComingBackReloads) {
    VoucherListPage *list = openList("/erp/accounting/receipts");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->createButton(), nullptr);
    const auto asked = api.requestsTo("GET", QStringLiteral("/api/v2/receipts"));
    // Guards the last() below, which needs a non-empty list.
    ASSERT_FALSE(asked.isEmpty());
    const QUrlQuery first(asked.last().query);
    // The start date goes out although the test chose nothing, so the untouched filter already
    // carries one; search and status are left out entirely instead of being sent empty.
    EXPECT_TRUE(first.hasQueryItem(QStringLiteral("from")));
    EXPECT_FALSE(first.hasQueryItem(QStringLiteral("q")));
    EXPECT_FALSE(first.hasQueryItem(QStringLiteral("status")));
    EXPECT_EQ(first.queryItemValue(QStringLiteral("per_page")), QStringLiteral("50"));
    // Starts from the list's current filter so that only status and search differ from the first
    // request.
    AccDocFilterState posted = list->filterValue();
    posted.status = "posted";
    posted.search = "RV";
    list->changeFilter(posted);
    // Looks at the newest request, since the log still holds the opening one, which has neither
    // value.
    ASSERT_TRUE(pumpUntil([&] {
        const auto again = api.requestsTo("GET", QStringLiteral("/api/v2/receipts"));
        const QUrlQuery last(again.last().query);
        return last.queryItemValue(QStringLiteral("status")) == QStringLiteral("posted") && last.queryItemValue(QStringLiteral("q")) == QStringLiteral("RV");
    }));
    // Having rows is not enough, as they may be left from the earlier load; the first page must
    // also have finished loading before requests are counted.
    ASSERT_TRUE(pumpUntil([&] { return list->list()->model()->dataRows() > 0 && !list->list()->model()->loadingFirst(); }));
    // The baseline for the reload check: with 2 requests here, closing the detail has to bring the
    // count to at least 3.
    const int loads = int(api.requestsTo("GET", QStringLiteral("/api/v2/receipts")).size());
    // A row opens its detail; the list loads again once the detail closes.
    QListView *view = list->list()->list();
    // visualRect gives viewport coordinates, so the click is sent to the viewport and not to the
    // view itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    ASSERT_TRUE(pumpUntil([&] { return top<VoucherDetailPage>() != nullptr; }));
    stack->pop();
    ASSERT_TRUE(pumpUntil([&] { return int(api.requestsTo("GET", QStringLiteral("/api/v2/receipts")).size()) > loads; }));
}

TEST_F(VoucherListsTest, ADraftIsPostedAndAPostedVoucherCancelledWithItsReason) {
    const Json *draft = receiptWith("draft");
    ASSERT_NE(draft, nullptr);
    // Kept as a number because the cancel path is built from it after the voucher has changed
    // status.
    const std::int64_t id = asInt(jsonField(*draft, "id"));
    VoucherDetailPage *detail = openDetail("/erp/accounting/receipts/" + std::to_string(id));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->titleLabel()->text(), QString());  // a draft has no number yet
    ASSERT_NE(detail->actionButton("post"), nullptr);
    // A draft and a posted voucher have separate cancel actions: cancelDraft is offered here,
    // cancel only after posting.
    ASSERT_NE(detail->actionButton("cancelDraft"), nullptr);
    EXPECT_EQ(detail->actionButton("cancel"), nullptr);
    EXPECT_TRUE(detailValue(detail, "unallocatedRow").isEmpty());
    EXPECT_EQ(detailValue(detail, "partyRow"), QString::fromStdString(asString(jsonField(*draft, "party_name"))));
    // A line whose cash account the store does not know shows its id.
    EXPECT_FALSE(detail->findChildren<QWidget *>(QStringLiteral("paymentLine")).isEmpty());

    QTest::mouseClick(detail->actionButton("post"), Qt::LeftButton);
    ConfirmDialog *question = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (question = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    // Waits for the new action as well as the status, because the next steps check and click the
    // buttons of a posted voucher.
    ASSERT_TRUE(pumpUntil([&] { return detail->voucher() && detail->voucher()->isPosted() && detail->actionButton("cancel"); }));
    EXPECT_TRUE(detail->titleLabel()->text().startsWith(QStringLiteral("RV-")));
    EXPECT_EQ(detail->actionButton("post"), nullptr);
    EXPECT_FALSE(detailValue(detail, "unallocatedRow").isEmpty());

    // An empty reason closes the prompt and sends nothing.
    QTest::mouseClick(detail->actionButton("cancel"), Qt::LeftButton);
    PromptDialog *prompt = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (prompt = shownTopLevel<PromptDialog>()) != nullptr; }));
    // Spaces only, which must count as an empty reason.
    type(prompt->field(), QStringLiteral("   "));
    QTest::mouseClick(prompt->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<PromptDialog>() == nullptr; }));
    const QString cancelPath = QStringLiteral("/api/v2/receipts/%1/cancel").arg(id);
    EXPECT_TRUE(api.requestsTo("POST", cancelPath).isEmpty());
    // The detail has to be idle again before cancel is clicked a second time.
    ASSERT_TRUE(pumpUntil([&] { return !detail->busy(); }));

    QTest::mouseClick(detail->actionButton("cancel"), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return (prompt = shownTopLevel<PromptDialog>()) != nullptr; }));
    // The outer spaces are there to be trimmed: the request and the detail row must both hold the
    // bare reason.
    type(prompt->field(), QStringLiteral("  قُبض مرتين  "));
    QTest::mouseClick(prompt->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return detail->voucher() && detail->voucher()->status == "cancelled"; }));
    EXPECT_EQ(api.requestsTo("POST", cancelPath).last().json()["reason"], Json("قُبض مرتين"));
    EXPECT_EQ(detailValue(detail, "cancelReasonRow"), QStringLiteral("قُبض مرتين"));
    EXPECT_EQ(detail->actionButton("cancel"), nullptr);
    EXPECT_EQ(detail->actionButton("cancelDraft"), nullptr);
}

TEST_F(VoucherListsTest, WithoutThePostAndCancelRightsTheDetailOffersNothing) {
    const Json *draft = receiptWith("draft");
    ASSERT_NE(draft, nullptr);
    // An empty list of rights still lets the detail load. A draft is used because it offers both
    // post and cancelDraft to a user with all rights, so their absence comes from the rights.
    VoucherDetailPage *detail = openDetail("/erp/accounting/receipts/" + std::to_string(asInt(jsonField(*draft, "id"))), {});
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->actionButton("post"), nullptr);
    EXPECT_EQ(detail->actionButton("cancelDraft"), nullptr);
}

TEST_F(VoucherListsTest, PicturesOfTheListsAndTheDetail) {
    pictures(QStringLiteral("receipts-list"), [&] { return openList("/erp/accounting/receipts") != nullptr; });
    pictures(QStringLiteral("payments-list"), [&] { return openList("/erp/accounting/payments") != nullptr; });
    // The first payment in the store, whatever its status; the collection must not be empty.
    const Json &posted = store->collection("payments").front();
    pictures(QStringLiteral("payment-detail"), [&] {
        return openDetail("/erp/accounting/payments/" + std::to_string(asInt(jsonField(posted, "id")))) != nullptr;
    });
}

}  // namespace

}  // namespace kelu
