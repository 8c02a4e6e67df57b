// The customer list as a manager uses it against the demo tenant: the lock, the search and the
// active chips, the area, group and salesman drop-downs (an inactive salesman never offered,
// no row of drop-downs without lists), what a row says, the suspend and activate question with
// the server's state in its message, and the reloads on the way back from the detail (always)
// and from the form (only after a save).
#include "customer_screens_fixture.h"

#include "features/parties/customer_screen_texts.h"
#include "presentation/kit/debounced_search.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/person_row_delegate.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace kelu {

namespace {

using features::parties::CustomerDetailPage;
using features::parties::CustomerFormPage;
using features::parties::CustomersListPage;

// Opens the list by route and reads its rows through the model and its queries through the
// recorded requests. The pages above the list are real ones, so going back to it can be tested
// too.
class CustomersListTest : public CustomerScreensTest {
protected:
    void SetUp() override {
        CustomerScreensTest::SetUp();
        seedDemoCompany(*store, calendarDay(2026, 3, 15));
        seedDemoParties(*store);
    }
    CustomersListPage *openList(const std::vector<std::string> &rights = kManager) {
        session = partySessionWith(rights);
        CustomersListPage *list = open<CustomersListPage>("/erp/customers");
        // The drop-downs and the rows are asked for separately and either may arrive last, so both
        // are awaited. A locked page ends the wait as well, since its state is not loading.
        EXPECT_TRUE(pumpUntil([&] { return list->lookupsLoaded() && list->state() != Page::State::loading; }));
        return list;
    }
    static bool shows(CustomersListPage *list) { return list->state() == Page::State::content; }
    // The number of list requests so far. Tests keep an earlier value to prove that a reload
    // happened or did not.
    int listLoads() const { return asked("GET", QStringLiteral("/parties")); }
    static QVariant roleOf(CustomersListPage *list, int row, int role) {
        return list->list()->model()->index(row, 0).data(role);
    }
};

TEST_F(CustomersListTest, WithoutTheViewRightOnlyThePartiesLockShowsYetTheLookupsAreAsked) {
    // The create right is held, yet no create button is expected: without the view right the lock
    // takes the whole page.
    CustomersListPage *list = openList({"parties.parties.create"});
    EXPECT_EQ(list->state(), Page::State::locked);
    auto *lock = list->findChild<EmptyView *>(QStringLiteral("pageLocked"));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->messageLabel()->text(), CustomerScreenTexts::noPartiesRight());
    EXPECT_EQ(list->createButton(), nullptr);
    // The lock must keep the list request from going out, not merely hide its answer. The lookups
    // are asked even so, once each.
    EXPECT_EQ(listLoads(), 0);
    EXPECT_EQ(asked("GET", QStringLiteral("/areas")), 1);
    EXPECT_EQ(asked("GET", QStringLiteral("/salesmen")), 1);
}

TEST_F(CustomersListTest, TheChipsTheSearchAndTheDropDownsNarrowTheList) {
    CustomersListPage *list = openList();
    ASSERT_TRUE(shows(list));
    // The whole first query is compared, so any parameter added by default would fail here. The
    // later checks look for one part only.
    EXPECT_EQ(lastQuery(QStringLiteral("/parties")), QStringLiteral("role=customer&sort=name:asc&page=1&per_page=30"));

    // Suspended only, then active only, then all again.
    QTest::mouseClick(list->filters()->button(2), Qt::LeftButton);
    // Both conditions are needed: the query is recorded as soon as the request goes out, while the
    // rows are there only when the page is back at its content.
    ASSERT_TRUE(pumpUntil([&] { return shows(list) && lastQuery(QStringLiteral("/parties")).contains(QStringLiteral("active=0")); }));
    for (int row = 0; row < list->list()->model()->dataRows(); ++row) {
        EXPECT_TRUE(roleOf(list, row, PersonRole::avatarOff).toBool());
    }
    QTest::mouseClick(list->filters()->button(1), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return shows(list) && lastQuery(QStringLiteral("/parties")).contains(QStringLiteral("active=1")); }));
    QTest::mouseClick(list->filters()->button(0), Qt::LeftButton);
    // The chip for all drops the parameter altogether and does not send another value for it.
    ASSERT_TRUE(pumpUntil([&] { return shows(list) && !lastQuery(QStringLiteral("/parties")).contains(QStringLiteral("active")); }));

    // Blanks only search nothing: the request carries no "q".
    const int before = listLoads();
    QTest::keyClicks(list->search()->field(), QStringLiteral("   "));
    // The search box waits for a pause in the typing; flush() applies the text at once, so the
    // test need not sit through it.
    list->search()->flush();
    QCoreApplication::processEvents();
    EXPECT_FALSE(lastQuery(QStringLiteral("/parties")).contains(QStringLiteral("q=")));
    // Selecting everything lets the typed code replace the blanks instead of following them.
    list->search()->field()->selectAll();
    QTest::keyClicks(list->search()->field(), QStringLiteral("C0007"));
    list->search()->flush();
    // A single row shows that the code was searched and that the answer has arrived. The count of
    // loads alone would already rise when the request is sent.
    ASSERT_TRUE(pumpUntil([&] { return listLoads() > before && shows(list) && list->list()->model()->dataRows() == 1; }));
    EXPECT_TRUE(lastQuery(QStringLiteral("/parties")).contains(QStringLiteral("q=C0007")));
    // The clear button shows once the search applies, and clears it.
    ASSERT_TRUE(list->search()->clearButton()->isVisibleTo(list));
    QTest::mouseClick(list->search()->clearButton(), Qt::LeftButton);
    list->search()->flush();
    ASSERT_TRUE(pumpUntil([&] { return shows(list) && list->list()->model()->dataRows() > 1; }));

    // Area, group and salesman: each choice reloads from page 1 with its id, in the query's order.
    QComboBox *area = list->lookup("area_id");
    QComboBox *group = list->lookup("group_id");
    QComboBox *salesman = list->lookup("salesman_id");
    ASSERT_NE(area, nullptr);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(salesman, nullptr);
    EXPECT_EQ(area->itemText(0), CustomerScreenTexts::allOf().replace(QStringLiteral("{n}"), CustomerScreenTexts::area()));
    // Six salesmen, the last stopped: five offered after "all".
    EXPECT_EQ(salesman->count(), 1 + 5);
    // The drop-downs have "all" at index 0, so a record is one place earlier in the store: area
    // index 2 is areas[1], group index 1 is party-groups[0].
    const std::int64_t areaId = asInt(jsonField(store->collection("areas")[1], "id"));
    const std::int64_t groupId = asInt(jsonField(store->collection("party-groups")[0], "id"));
    area->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which stands for a person's choice, so it is
    // emitted by hand for each box.
    emit area->activated(2);
    group->setCurrentIndex(1);
    emit group->activated(1);
    salesman->setCurrentIndex(1);
    emit salesman->activated(1);
    const std::int64_t salesmanId = asInt(jsonField(store->collection("salesmen")[0], "id"));
    // The area was chosen before the group, yet group_id comes first: the order belongs to the
    // query and not to the clicks.
    const QString expected = QStringLiteral("role=customer&group_id=%1&area_id=%2&salesman_id=%3&sort=name:asc&page=1&per_page=30")
                                 .arg(groupId)
                                 .arg(areaId)
                                 .arg(salesmanId);
    // The three choices follow each other without a wait, so only the last query has to carry all
    // three ids. Waiting for "not loading" instead of content lets an empty result reach the
    // assertion on the rows below.
    ASSERT_TRUE(pumpUntil([&] { return list->state() != Page::State::loading && lastQuery(QStringLiteral("/parties")) == expected; }));
    for (const StandInRequest &request : api.requestsTo("GET", QStringLiteral("/api/v2/parties"))) {
        // The text "page=2" does not occur in "per_page=30", so only a request for the second page
        // could match.
        EXPECT_FALSE(QUrl::fromPercentEncoding(request.query.toUtf8()).contains(QStringLiteral("page=2")));
    }
    ASSERT_GT(list->list()->model()->dataRows(), 0);
    for (int row = 0; row < list->list()->model()->dataRows(); ++row) {
        // A row is kept as std::any, and the cast must name the exact type or it throws.
        const auto &shown = std::any_cast<const rest::Party &>(list->list()->model()->rowAt(row));
        EXPECT_EQ(shown.areaId, areaId);
        EXPECT_EQ(shown.groupId, groupId);
        EXPECT_EQ(shown.salesmanId, salesmanId);
    }
}

TEST_F(CustomersListTest, WithNoLookupListsTheDropDownRowIsNotShown) {
    // All three lists are emptied before the page opens, because it asks for them on opening. One
    // list left with entries would be a different case from this one.
    store->collection("areas").clear();
    store->collection("party-groups").clear();
    store->collection("salesmen").clear();
    CustomersListPage *list = openList();
    EXPECT_EQ(list->findChild<QWidget *>(QStringLiteral("customerLookups")), nullptr);
    EXPECT_EQ(list->lookup("area_id"), nullptr);
}

TEST_F(CustomersListTest, ARowSaysWhatItHasOnly) {
    store->collection("parties").clear();
    // The names begin with alef and beh, so the order by name equals the order of adding, and rows
    // 0 and 1 below are certain.
    store->add("parties", Json{{"name", "أحمد فقط"}, {"roles", Json::array({"customer"})}, {"is_active", true}});
    store->add("parties", Json{{"name", "بيت التوريد"}, {"code", "C0900"}, {"phone", "022401234"}, {"area_name", "نابلس"},
                               {"roles", Json::array({"customer", "supplier"})}, {"is_active", false}});
    CustomersListPage *list = openList();
    ASSERT_TRUE(shows(list));
    ASSERT_EQ(list->list()->model()->dataRows(), 2);
    // The name alone: no code, no number, no area or group.
    QStringList lines = roleOf(list, 0, PersonRole::lines).toStringList();
    // An unused line may stand in the list as an empty string, so those are removed before asking
    // whether anything is left.
    lines.removeAll(QString());
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_TRUE(roleOf(list, 0, PersonRole::chips).toList().isEmpty());
    const QStringList full = roleOf(list, 1, PersonRole::lines).toStringList();
    EXPECT_EQ(full[0], CustomerScreenTexts::codeLine().replace(QStringLiteral("{c}"), QStringLiteral("C0900")));
    // Only the end is compared, since the line may have something in front of the number.
    EXPECT_TRUE(full[1].endsWith(QStringLiteral("022401234")));
    EXPECT_EQ(full[2], QStringLiteral("نابلس · ") + CustomerScreenTexts::alsoSupplier());
    // The one chip comes from is_active being false. The active row above has none, so an active
    // customer is not marked at all.
    ASSERT_EQ(roleOf(list, 1, PersonRole::chips).toList().size(), 1);
    EXPECT_EQ(roleOf(list, 1, PersonRole::chips).toList()[0].toMap().value(QStringLiteral("text")).toString(),
              CustomerScreenTexts::filterSuspended());
}

TEST_F(CustomersListTest, SuspendAndActivateAskFirstAndSayWhatTheServerAnswered) {
    CustomersListPage *list = openList();
    ASSERT_TRUE(shows(list));
    // This is a copy, not a reference, so the id stays usable after the list has reloaded its
    // rows.
    const auto first = std::any_cast<const rest::Party &>(list->list()->model()->rowAt(0));
    // The second action depends on the state of the row, so the rest makes sense only if the
    // customer starts out active.
    ASSERT_TRUE(first.isActive);
    std::vector<ListAction> actions = list->actionsOf(0);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].label, CustomerScreenTexts::customerEdit());
    EXPECT_EQ(actions[1].label, CustomerScreenTexts::suspend());

    // Called off: nothing is sent and the list stays.
    const int loads = listLoads();
    list->runAction(0, actions[1]);
    ASSERT_TRUE(answer(false));
    // The row is busy while the question is open, so its end tells that the refusal has been dealt
    // with. Only then do the unchanged counts mean anything.
    ASSERT_TRUE(pumpUntil([&] { return !list->rowBusy(0); }));
    EXPECT_EQ(asked("POST", QStringLiteral("/parties/%1/toggle").arg(first.id)), 0);
    EXPECT_EQ(listLoads(), loads);

    list->runAction(0, actions[1]);
    // answer() is not used here because the title has to be read before the question is accepted.
    ConfirmDialog *question = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (question = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    EXPECT_EQ(question->windowTitle(), CustomerScreenTexts::suspendTitle());
    question->accept();
    ASSERT_TRUE(pumpUntil([&] { return listLoads() > loads && shows(list); }));
    EXPECT_EQ(asked("POST", QStringLiteral("/parties/%1/toggle").arg(first.id)), 1);
    // The fallback is true, so a record without the field would fail the check instead of passing
    // as suspended.
    EXPECT_FALSE(asBool(jsonField(*store->find("parties", first.id), "is_active"), true));
    ASSERT_NE(Snackbar::showingOn(list), nullptr);
    EXPECT_EQ(Snackbar::showingOn(list)->message(), CustomerScreenTexts::suspended());

    // The server refuses: its message shows and the list is not reloaded.
    const int again = listLoads();
    // The party is taken out of the store while the list still shows it, so the toggle meets a
    // missing record. This relies on the same party still being row 0 after the reload.
    store->remove("parties", first.id);
    // The actions are asked for again, since those read earlier describe the row as it was before
    // it was suspended.
    list->runAction(0, list->actionsOf(0)[1]);
    ASSERT_TRUE(answer(true));
    ASSERT_TRUE(pumpUntil([&] { return !list->rowBusy(0); }));
    EXPECT_EQ(listLoads(), again);
    ASSERT_NE(Snackbar::showingOn(list), nullptr);
    EXPECT_EQ(Snackbar::showingOn(list)->message(), QStringLiteral("السجل غير موجود"));
}

TEST_F(CustomersListTest, WithoutTheUpdateRightARowHasNoMenuYetOpensTheDetail) {
    CustomersListPage *list = openList({"parties.parties.view"});
    ASSERT_TRUE(shows(list));
    EXPECT_TRUE(list->actionsOf(0).empty());
    EXPECT_EQ(list->createButton(), nullptr);
    const auto first = std::any_cast<const rest::Party &>(list->list()->model()->rowAt(0));
    QListView *view = list->list()->list();
    // An item view takes its mouse events on the viewport, and visualRect is given in the
    // viewport's coordinates, so the click lands in the middle of row 0.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    ASSERT_TRUE(pumpUntil([&] { return top<CustomerDetailPage>() != nullptr; }));
    EXPECT_EQ(pushed.back(), "/erp/customers/" + std::to_string(first.id));
}

TEST_F(CustomersListTest, BackFromTheDetailAlwaysReloadsAndBackFromTheFormOnlyAfterASave) {
    CustomersListPage *list = openList();
    ASSERT_TRUE(shows(list));
    int loads = listLoads();
    QListView *view = list->list()->list();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    ASSERT_TRUE(pumpUntil([&] { return top<CustomerDetailPage>() != nullptr; }));
    ASSERT_TRUE(back());
    // Exactly one more load is expected, so a list that reloaded twice on the way back could fail
    // this too.
    ASSERT_TRUE(pumpUntil([&] { return listLoads() == loads + 1 && shows(list); }));

    // The new customer's form left without saving: no reload.
    loads = listLoads();
    QTest::mouseClick(list->createButton(), Qt::LeftButton);
    // The form is on top right after the click, without pumping events, so the button has to push
    // it directly.
    ASSERT_NE(top<CustomerFormPage>(), nullptr);
    EXPECT_EQ(pushed.back(), "/erp/customers/new");
    ASSERT_TRUE(back());
    // There is nothing to wait for when no reload should come, so a few rounds of events give a
    // wrongly queued one the chance to show itself.
    for (int pass = 0; pass < 5; ++pass) QCoreApplication::processEvents();
    EXPECT_EQ(listLoads(), loads);

    // The edit of the row menu, saved: the form closes and the list reloads from page 1.
    const auto first = std::any_cast<const rest::Party &>(list->list()->model()->rowAt(0));
    list->runAction(0, list->actionsOf(0)[0]);
    // The form must have loaded its record before submit() is called; being on top of the stack is
    // not enough.
    ASSERT_TRUE(pumpUntil([&] { return top<CustomerFormPage>() != nullptr && top<CustomerFormPage>()->state() == Page::State::content; }));
    EXPECT_EQ(pushed.back(), "/erp/customers/" + std::to_string(first.id) + "/edit");
    top<CustomerFormPage>()->submit();
    // Comparing with the pointer shows that the person is back on the same list page and not on a
    // new one. The baseline still holds, since leaving the new form added no load.
    ASSERT_TRUE(pumpUntil([&] { return top<CustomersListPage>() == list && listLoads() == loads + 1 && shows(list); }));
    EXPECT_EQ(asked("PUT", QStringLiteral("/parties/%1").arg(first.id)), 1);
}

}  // namespace

}  // namespace kelu
