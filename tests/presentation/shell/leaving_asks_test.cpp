// Nothing a person typed is thrown away without asking: in the program as the owner uses it, a
// changed back-office form asks before a menu entry or the back control takes it away, Home
// from the till asks while the cart holds items, and signing out asks while a stock count holds
// counts not saved. "Stay" keeps everything as it was; "leave" goes; an untouched page goes at
// once.
#include "owner_program_fixture.h"

#include "../kit/leave_question.h"
#include "../kit/shown_top_level.h"
#include "../kit/typed_keys.h"

#include "support/pump_until.h"

#include "core/l10n/kit_texts.h"
#include "core/l10n/page_texts.h"
#include "core/l10n/sale_texts.h"
#include "features/parties/customer_form_page.h"
#include "features/stock/stock_count_page.h"
#include "presentation/erp/erp_shell.h"
#include "presentation/kit/gate_view.h"
#include "presentation/gates/pos_gate.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/dialog_action_button.h"
#include "features/till/pos_top_bar.h"
#include "features/till/sale_controller.h"
#include "features/till/sale_page.h"
#include "features/till/unified_search_field.h"
#include "presentation/navigation/leave_guard.h"
#include "presentation/navigation/page_stack.h"
#include "presentation/navigation/session_controller.h"
#include "shell/app_router.h"
#include "shell/kelu_app.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kelu {

namespace {

using features::parties::CustomerFormPage;
using features::stock::StockCountPage;

// The menu bar entry of a route in the frame of the page shown.
QAction *menuEntry(ErpShell *frame, const QString &route) {
    // Submenus are searched as descendants of the menu bar at any depth, so an entry nested in a
    // deeper menu is found too. The match is on the route kept in the action's data, not on its
    // text, so the language shown does not matter. The first match wins, and a route with no entry
    // gives nullptr, which the caller has to check before triggering it.
    for (QMenu *menu : frame->menuBar()->findChildren<QMenu *>()) {
        for (QAction *action : menu->actions()) {
            if (action->data().toString() == route) return action;
        }
    }
    return nullptr;
}

// Starts each test signed in as the owner, on the hub. The helpers read the page stack afresh on
// each call, because the top page changes with every move the tests make.
class LeavingAsksTest : public OwnerProgramFixture {
protected:
    // The base SetUp has to come first: it stores the sign-in that start() then finds, which is
    // why the hub opens and not the sign-in page. A failed assertion here keeps the test body from
    // running.
    void SetUp() override {
        OwnerProgramFixture::SetUp();
        start();
        ASSERT_TRUE(waitForRoute("/hub")) << shell->router().location();
    }
    PageStack &stack() { return shell->window().stack(); }
    // Null when the top of the stack is no back-office frame, as on the till, where the top is a
    // PosGate.
    ErpShell *frame() { return qobject_cast<ErpShell *>(stack().top()); }
    // Gives nullptr both when no frame is shown and when the frame holds a page of another type.
    // That makes it fit for polling inside pumpUntil while a page is still on its way.
    template <typename T>
    T *shownPage() {
        ErpShell *top = frame();
        return top ? qobject_cast<T *>(top->page()) : nullptr;
    }
};

}  // namespace

TEST_F(LeavingAsksTest, AChangedFormAsksBeforeAMenuEntryOrTheBackControlTakesItAway) {
    // The list goes in first so that the pushed form lies on top of it. The later waits for a
    // stack count of 1 then mean that the form went and the list stayed.
    open("/erp/customers");
    // The form opens over the list, as the list's create does.
    shell->router().push("/erp/customers/new");
    // Waits for the field as well as the page, since the lines below use the field's pointer at
    // once.
    ASSERT_TRUE(pumpUntil([&] { return shownPage<CustomerFormPage>() && shownPage<CustomerFormPage>()->field("name"); }));
    CustomerFormPage *form = shownPage<CustomerFormPage>();
    QLineEdit *name = form->field("name");
    name->setFocus();
    typeKeys(name, QStringLiteral("مها"));

    // A menu entry: "stay" keeps the form with what was typed.
    QAction *dashboard = menuEntry(frame(), QStringLiteral("/erp/dashboard"));
    ASSERT_NE(dashboard, nullptr);
    dashboard->trigger();
    ASSERT_TRUE(answer(questionSaying(PageTexts::leaveUnsaved()), false));
    // Comparing pointers shows that the same form object is still there, not a new one filled with
    // the same text.
    ASSERT_EQ(shownPage<CustomerFormPage>(), form);
    EXPECT_EQ(name->text(), QStringLiteral("مها"));
    EXPECT_NE(shell->router().location(), "/erp/dashboard");

    // The back control asks too; "leave" returns to the list.
    ASSERT_TRUE(frame()->backButton()->isVisible());
    // Staying did not clear the change, so the same form has to ask a second time, now through the
    // back control.
    QTest::mouseClick(frame()->backButton(), Qt::LeftButton);
    ASSERT_TRUE(answer(questionSaying(PageTexts::leaveUnsaved()), true));
    ASSERT_TRUE(pumpUntil([&] { return stack().count() == 1; }));
    EXPECT_EQ(shell->router().location(), "/erp/customers");

    // An untouched form goes at once, and a typed value typed back is no change.
    shell->router().push("/erp/customers/new");
    ASSERT_TRUE(pumpUntil([&] { return shownPage<CustomerFormPage>() && shownPage<CustomerFormPage>()->field("name"); }));
    QLineEdit *again = shownPage<CustomerFormPage>()->field("name");
    again->setFocus();
    // The field goes from empty to "x" and back to empty. Keys were pressed, yet the value equals
    // the one the form opened with, so the back control has to leave without a question.
    QTest::keyClicks(again, QStringLiteral("x"));
    QTest::keyClick(again, Qt::Key_Backspace);
    QTest::mouseClick(frame()->backButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return stack().count() == 1; }));
    // A question would have kept the form on the stack and failed the wait above; this also rules
    // out a dialog left open after the page went.
    EXPECT_EQ(shownTopLevel<ConfirmDialog>(), nullptr);
}

TEST_F(LeavingAsksTest, HomeFromTheTillAsksWhileTheCartHoldsItems) {
    open("/pos");
    // The till is not inside an ErpShell, so shownPage() cannot reach it. The gate on the stack
    // holds the sale page and has none to give until it is ready, hence the wait below.
    auto *gate = qobject_cast<PosGate *>(stack().top());
    ASSERT_NE(gate, nullptr) << shell->router().location();
    ASSERT_TRUE(pumpUntil([&] { return gate->view()->readyPage() != nullptr; }));
    auto *till = qobject_cast<SalePage *>(gate->view()->readyPage());
    ASSERT_NE(till, nullptr);
    // The grid and the payment accounts are loaded before anything is typed, so the sale starts
    // from a complete configuration.
    ASSERT_TRUE(pumpUntil([&] { return till->gridLoads() > 0 && !till->sale().config().accounts.empty(); }));
    QMenu *menu = till->topBar()->userMenu();
    QAction *home = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->data().toString() == QLatin1String("hub")) home = action;
    }
    ASSERT_NE(home, nullptr) << "the owner's till offers Home";
    EXPECT_FALSE(till->topBar()->userButton()->accessibleName().isEmpty());
    EXPECT_FALSE(till->topBar()->userButton()->toolTip().isEmpty());

    QLineEdit *field = till->searchField()->edit();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("7291000001"));
    QTest::keyClick(field, Qt::Key_Return);
    // Waits for the line and for the till to be idle, so that Home is tried on a settled cart of
    // one line and not in the middle of adding it.
    ASSERT_TRUE(pumpUntil([&] { return till->sale().lines().size() == 1 && !till->busy(); }));

    home->trigger();
    ASSERT_TRUE(answer(questionSaying(SaleTexts::leaveCartMessage()), false));
    EXPECT_EQ(shell->router().location(), "/pos");
    EXPECT_EQ(till->sale().lines().size(), 1u) << "staying keeps the cart";

    // An earlier "stay" settles nothing for later: the same action has to ask again, and only the
    // second answer leads to the hub.
    home->trigger();
    ASSERT_TRUE(answer(questionSaying(SaleTexts::leaveCartMessage()), true));
    EXPECT_TRUE(waitForRoute("/hub")) << shell->router().location();
}

TEST_F(LeavingAsksTest, SigningOutWithCountsNotSavedAsksFirst) {
    const std::int64_t warehouse = asInt(jsonField(store->collection("warehouses").front(), "id"));
    // The count starts as a draft with no lines and no freeze time. The lines to count appear only
    // after the freeze below.
    const Json made = store->add("stock-counts", Json{{"number", ""}, {"status", "draft"}, {"document_date", "2026-03-15"},
                                                     {"warehouse_id", warehouse}, {"frozen_at", nullptr},
                                                     {"lines", Json::array()}});
    const std::string location = "/erp/inventory/counts/" + std::to_string(asInt(jsonField(made, "id")));
    open(location);
    StockCountPage *count = shownPage<StockCountPage>();
    ASSERT_NE(count, nullptr) << shell->router().location();
    ASSERT_TRUE(pumpUntil([&] { return count->freezeButton() != nullptr; }));
    // Freezing has a confirmation of its own, which must be accepted before the page offers any
    // field to count in.
    QTest::mouseClick(count->freezeButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<ConfirmDialog>() != nullptr; }));
    ASSERT_TRUE(answer(shownTopLevel<ConfirmDialog>(), true));
    // All four conditions matter: the save button marks the frozen state, an idle page has
    // finished its reload, and front() below needs a document with at least one line.
    ASSERT_TRUE(pumpUntil([&] { return count->saveButton() != nullptr && !count->busy() && count->doc() && !count->doc()->lines.empty(); }));
    const std::int64_t item = count->doc()->lines.front().itemId;
    QLineEdit *counted = count->countField(item);
    ASSERT_NE(counted, nullptr);
    counted->setFocus();
    QTest::keyClicks(counted, QStringLiteral("3"));
    // One typed count is now pending and not saved, which is what makes signing out ask.
    ASSERT_EQ(count->entries().pendingCount(), 1u);

    QAction *logout = frame()->menuBar()->findChild<QAction *>(QStringLiteral("logoutAction"));
    ASSERT_NE(logout, nullptr);
    logout->trigger();
    // Staying stops the sign-out before its own question comes up: the session, the page object
    // and the one pending count are all as they were.
    ASSERT_TRUE(answer(questionSaying(PageTexts::leaveUnsaved()), false));
    EXPECT_EQ(shell->session().state().status, SessionStatus::authenticated);
    EXPECT_EQ(shownPage<StockCountPage>(), count);
    EXPECT_EQ(count->entries().pendingCount(), 1u);

    // Leaving the counts, then the sign-out's own question.
    logout->trigger();
    ASSERT_TRUE(answer(questionSaying(PageTexts::leaveUnsaved()), true));
    ASSERT_TRUE(answer(questionSaying(KitTexts::logoutQuestion()), true));
    EXPECT_TRUE(waitForRoute("/login")) << shell->router().location();
}

}  // namespace kelu
