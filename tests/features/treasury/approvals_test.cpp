// The approvals inbox against the demo tenant, as a person uses it: the segments and what each
// loads (the one shown chosen again loads nothing), the cards with their labels, approve with
// an empty note (no body), reject with a note, a cancelled prompt that sends nothing, a request
// decided meanwhile refused by the server, the decide right followed when the session names
// it, and the lock. Pictures go to build/screens/approvals.
#include "treasury_fixture.h"
#include "support/idempotency_key_of.h"

#include "features/treasury/treasury_texts.h"
#include "data/api/platform/platform_api.h"
#include "features/treasury/approval_row_delegate.h"
#include "features/treasury/approvals_page.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/state_views.h"

#include <QButtonGroup>
#include <QLabel>
#include <QListView>

namespace kelu {

namespace {

namespace ApprovalRole = features::treasury::ApprovalRole;
using features::treasury::ApprovalButton;
using features::treasury::ApprovalRowDelegate;
using features::treasury::ApprovalsPage;

// The base of every address these tests check: the list is read here, and a decision posts to this
// path plus "/<id>/approve" or "/<id>/reject".
const QString kApprovalsPath = QStringLiteral("/api/v2/approvals");

// Tests here show the page, press a card's button, answer the prompt, then check three sides: the
// requests sent, the model's rows and the record left in the store.
class ApprovalsTest : public TreasuryScreenTest {
protected:
    // The page goes before the base teardown because it still holds an API object built on the
    // fixture's v2 client. A test that showed no page deletes null, which does nothing.
    void TearDown() override {
        delete page;
        TreasuryScreenTest::TearDown();
    }
    // Replaces any page shown before, so a test may call it twice with different rights. The
    // returned pointer stays owned by the fixture. The default session holds the view right and
    // does not name the decide right at all.
    ApprovalsPage *showPage(AppSession session = treasurySession({"platform.approvals.view"})) {
        delete page;
        // Counted before the page is built, so a list request made during construction or showing
        // already counts as new.
        const int before = asked("GET", kApprovalsPath);
        page = new ApprovalsPage(std::make_shared<PlatformApi>(v2), session);
        page->resize(900, 900);
        page->show();
        // A locked page is not waited for: the wait ends on a new list request, and without one it
        // would run out its time and fail.
        if (!page->locked()) waitLoaded(before);
        return page;
    }
    // Both conditions are needed: the count alone passes while the answer is still on its way, and
    // the loading flag alone may pass before the request has started. Take `before` ahead of the
    // action that triggers the load.
    void waitLoaded(int before) {
        EXPECT_TRUE(pumpUntil([&] { return asked("GET", kApprovalsPath) > before && !page->list()->model()->loadingFirst(); }));
        desk::settle();
    }
    QModelIndex row(int at) const { return page->list()->model()->index(at, 0); }
    int rows() const { return page->list()->model()->dataRows(); }
    // Gives the first match, or -1 when no card has the title. Row numbers hold only until the
    // next load, so look a card up again after a decision.
    int rowTitled(const QString &title) const {
        for (int at = 0; at < rows(); ++at) {
            if (row(at).data(ApprovalRole::title).toString() == title) return at;
        }
        return -1;
    }
    // The card's buttons are not widgets of their own, so the click goes to the viewport at the
    // point the delegate computes for that button. The layout direction is passed along because
    // the place of a button depends on it.
    void press(int at, ApprovalButton button) {
        QListView *view = page->list()->list();
        const QRect rect = view->visualRect(row(at));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, ApprovalRowDelegate::buttonRect(rect, view->layoutDirection(), button).center());
    }

    // Null until showPage runs; deleted by the next showPage or by TearDown.
    ApprovalsPage *page = nullptr;
};

TEST_F(ApprovalsTest, SegmentsLoadEachStateAndTheCardsReadTheirLabels) {
    showPage();
    // Opening the page asks for pending requests without any segment being pressed.
    EXPECT_EQ(api.requestsTo("GET", kApprovalsPath).back().query, QStringLiteral("status=pending&page=1&per_page=30"));
    ASSERT_EQ(rows(), 3);
    const int invoice = rowTitled(QStringLiteral("فاتورة مبيعات INV-20031"));
    ASSERT_GE(invoice, 0);
    EXPECT_EQ(row(invoice).data(ApprovalRole::reason).toString(), QStringLiteral("تجاوز حد الائتمان"));
    EXPECT_EQ(row(invoice).data(ApprovalRole::statusLabel).toString(), QStringLiteral("بانتظار القرار"));
    EXPECT_EQ(row(invoice).data(ApprovalRole::amount).toString(), QStringLiteral("4,200.00 ₪"));
    // Decidable although the session names just the view right: a decide right that is absent does
    // not hide the buttons, while one named false does, as a later test checks.
    EXPECT_TRUE(row(invoice).data(ApprovalRole::decidable).toBool());
    // No number: "#" and the id; no requester: "—"; a stock adjustment overridden by hand in words.
    const int payment = rowTitled(QStringLiteral("سند صرف #92"));
    ASSERT_GE(payment, 0);
    // U+2068 and U+2069 isolate the requester, so a name in another script cannot reorder the
    // Arabic around it. What follows the dot is left unchecked.
    EXPECT_TRUE(row(payment).data(ApprovalRole::requested).toString().startsWith(QStringLiteral("طلبه \u2068—\u2069 · ")));
    EXPECT_EQ(row(payment).data(ApprovalRole::note).toString(), QStringLiteral("بيع تصفية"));
    const int other = rowTitled(TreasuryTexts::aprStockAdjustment() + QStringLiteral(" ADJ-0004"));
    ASSERT_GE(other, 0);
    EXPECT_EQ(row(other).data(ApprovalRole::reason).toString(), TreasuryTexts::aprManualOverride());

    // The segment shown chosen again loads nothing.
    int before = asked("GET", kApprovalsPath);
    QTest::mouseClick(page->filters()->button(0), Qt::LeftButton);
    // Gives a wrongly started request time to go out before the count is compared.
    desk::settle();
    EXPECT_EQ(asked("GET", kApprovalsPath), before);
    QTest::mouseClick(page->filters()->button(1), Qt::LeftButton);
    waitLoaded(before);
    EXPECT_EQ(api.requestsTo("GET", kApprovalsPath).back().query, QStringLiteral("status=approved&page=1&per_page=30"));
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(row(0).data(ApprovalRole::statusLabel).toString(), QStringLiteral("معتمد"));
    EXPECT_FALSE(row(0).data(ApprovalRole::decidable).toBool());

    // An empty state names the filter.
    store->collection("approvals").clear();
    // The count is taken afresh for this load; the older value has already been passed, so waiting
    // on it would not prove that a new request went out.
    before = asked("GET", kApprovalsPath);
    QTest::mouseClick(page->filters()->button(2), Qt::LeftButton);
    waitLoaded(before);
    EXPECT_EQ(page->list()->emptyView()->messageLabel()->text(), QStringLiteral("لا توجد طلبات"));
    before = asked("GET", kApprovalsPath);
    QTest::mouseClick(page->filters()->button(0), Qt::LeftButton);
    waitLoaded(before);
    // The pending segment has its own wording, "no pending requests", where the segment before it
    // says just "no requests".
    EXPECT_EQ(page->list()->emptyView()->messageLabel()->text(), QStringLiteral("لا توجد طلبات معلّقة"));
}

TEST_F(ApprovalsTest, ApproveWithAnEmptyNoteRejectWithANoteAndACancelSendsNothing) {
    showPage();
    const int invoice = rowTitled(QStringLiteral("فاتورة مبيعات INV-20031"));
    ASSERT_GE(invoice, 0);
    // The id comes from the row itself, as the tests know cards by title. The cast throws if the
    // model's rows hold another type.
    const std::int64_t id = std::any_cast<const rest::Approval &>(page->list()->model()->rowAt(invoice)).id;
    const QString approvePath = kApprovalsPath + QStringLiteral("/%1/approve").arg(id);

    // Cancelled: nothing is sent, nothing shows.
    press(invoice, ApprovalButton::approve);
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<PromptDialog>() != nullptr; }));
    EXPECT_EQ(shownTopLevel<PromptDialog>()->windowTitle(), QStringLiteral("اعتماد الطلب"));
    shownTopLevel<PromptDialog>()->reject();
    desk::settle();
    EXPECT_EQ(asked("POST", approvePath), 0);
    EXPECT_EQ(Snackbar::showingOn(page), nullptr);

    // Confirmed empty: sent without a body.
    int before = asked("GET", kApprovalsPath);
    press(invoice, ApprovalButton::approve);
    ASSERT_TRUE(desk::answerPrompt(QString()));
    // A decision that succeeds loads the list again, so the new list request marks the end of the
    // whole round.
    waitLoaded(before);
    ASSERT_EQ(asked("POST", approvePath), 1);
    EXPECT_TRUE(api.requestsTo("POST", approvePath).back().body.isEmpty());
    EXPECT_EQ(snack(page), QStringLiteral("تم اعتماد الطلب"));
    // Three pending cards become two: the approved one no longer matches the segment's filter.
    EXPECT_EQ(rows(), 2);

    const int payment = rowTitled(QStringLiteral("سند صرف #92"));
    const std::int64_t paymentId = std::any_cast<const rest::Approval &>(page->list()->model()->rowAt(payment)).id;
    before = asked("GET", kApprovalsPath);
    press(payment, ApprovalButton::reject);
    ASSERT_TRUE(desk::answerPrompt(QStringLiteral("  سعر غير مقبول ")));
    waitLoaded(before);
    // The spaces typed around the note are trimmed. Comparing the whole body also shows that no
    // other field is sent.
    EXPECT_EQ(lastBody("POST", kApprovalsPath + QStringLiteral("/%1/reject").arg(paymentId)).dump(), Json({{"note", "سعر غير مقبول"}}).dump());
    EXPECT_EQ(snack(page), QStringLiteral("تم رفض الطلب"));
    EXPECT_EQ(asString(jsonField(*store->find("approvals", paymentId), "status")), "rejected");
}

// The server made the decision and answered 503: the person sees a failure and approves again.
// The retry carries the first one's key, so the server answers it as it did the first time.
TEST_F(ApprovalsTest, ADecisionWhoseAnswerWasLostIsMadeOnceWhenPressedAgain) {
    showPage();
    const int invoice = rowTitled(QStringLiteral("فاتورة مبيعات INV-20031"));
    ASSERT_GE(invoice, 0);
    const std::int64_t id = std::any_cast<const rest::Approval &>(page->list()->model()->rowAt(invoice)).id;
    const QString approvePath = kApprovalsPath + QStringLiteral("/%1/approve").arg(id);
    store->failAfterNextWrite = true;
    press(invoice, ApprovalButton::approve);
    ASSERT_TRUE(desk::answerPrompt(QString()));
    // Waits on the post and the busy state rather than on a list load, since the decision is
    // reported as failed.
    ASSERT_TRUE(pumpUntil([&] { return asked("POST", approvePath) == 1 && !page->busy(); }));
    EXPECT_NE(snack(page), QStringLiteral("تم اعتماد الطلب"));
    // A copy, not a reference: it is compared with the stored record after the retry, and a
    // reference would then be comparing the record with itself.
    const Json decided = *store->find("approvals", id);
    EXPECT_EQ(asString(jsonField(decided, "status")), "approved");

    const int before = asked("GET", kApprovalsPath);
    // The card is still found by its title, though the store already holds it as approved, because
    // the list on screen is the one loaded before the failure.
    press(rowTitled(QStringLiteral("فاتورة مبيعات INV-20031")), ApprovalButton::approve);
    ASSERT_TRUE(desk::answerPrompt(QString()));
    waitLoaded(before);
    ASSERT_EQ(asked("POST", approvePath), 2);
    EXPECT_EQ(snack(page), QStringLiteral("تم اعتماد الطلب"));
    // The second post changed nothing in the record, so the decision was applied once although two
    // requests arrived.
    EXPECT_EQ(*store->find("approvals", id), decided);
    const QList<StandInRequest> sent = api.requestsTo("POST", approvePath);
    // Checked first because two missing keys would also compare as equal.
    EXPECT_FALSE(keyOf(sent[0]).isEmpty());
    EXPECT_EQ(keyOf(sent[0]).toStdString(), keyOf(sent[1]).toStdString());
}

TEST_F(ApprovalsTest, ARequestDecidedMeanwhileIsRefusedAndKeepsItsButtons) {
    showPage();
    const int invoice = rowTitled(QStringLiteral("فاتورة مبيعات INV-20031"));
    const std::int64_t id = std::any_cast<const rest::Approval &>(page->list()->model()->rowAt(invoice)).id;
    (*store->find("approvals", id))["status"] = "approved";
    const int before = asked("GET", kApprovalsPath);
    press(invoice, ApprovalButton::reject);
    ASSERT_TRUE(desk::answerPrompt(QString()));
    // The refusal is awaited through its message, as no new list request follows it.
    ASSERT_TRUE(pumpUntil([&] { return !page->busy() && !snack(page).isEmpty(); }));
    EXPECT_EQ(snack(page), QStringLiteral("تم البتّ في هذا الطلب من قبل"));
    EXPECT_EQ(asked("GET", kApprovalsPath), before);
    // The card keeps the state it was loaded with, even though the stored record is already
    // approved.
    EXPECT_TRUE(row(invoice).data(ApprovalRole::decidable).toBool());
    EXPECT_FALSE(page->busyLayer()->isVisible());
}

TEST_F(ApprovalsTest, TheDecideRightIsFollowedWhenTheSessionNamesItAndTheViewRightLocks) {
    AppSession named = treasurySession({"platform.approvals.view"});
    // Named and false, which differs from leaving it out: here the page must hide the decision.
    named.permissions["platform.approvals.decide"] = false;
    showPage(named);
    // Without a row the loop below would pass without checking anything.
    ASSERT_GT(rows(), 0);
    for (int at = 0; at < rows(); ++at) EXPECT_FALSE(row(at).data(ApprovalRole::decidable).toBool());
    // This session lacks the view right, so the page locks and showPage returns without waiting
    // for a load.
    showPage(treasurySession({"dashboard.view"}));
    EXPECT_TRUE(page->locked());
    EXPECT_EQ(page->findChild<EmptyView *>(QStringLiteral("pageLocked"))->messageLabel()->text(), QStringLiteral("لا تملك صلاحية عرض الموافقات"));
}

TEST_F(ApprovalsTest, PicturesOfTheInbox) {
    // The first function builds a page for a picture and the second holds the picture until the
    // first load has ended, so the cards are shown rather than the loading state. The fixture's
    // own page stays unused.
    pictures("approvals", "pending", [this](QSize) {
        return new ApprovalsPage(std::make_shared<PlatformApi>(v2), treasurySession({"platform.approvals.view"}));
    }, [](QWidget *widget) {
        // The cast holds because the function above creates nothing but an ApprovalsPage.
        auto *shown = static_cast<ApprovalsPage *>(widget);
        pumpUntil([shown] { return !shown->list()->model()->loadingFirst(); });
    });
}

}  // namespace

}  // namespace kelu
