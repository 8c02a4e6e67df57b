// The users list and the user form as a manager uses them against the demo tenant: the chips
// and the role filter, the row's badges, a new user with scopes and cashier settings (the sent
// lists sorted), two permission chips cycled, the staff PIN set and removed, a lookup skipped
// for lack of its right that still sends the loaded ids, the checks, and the rights that gate
// creating and changing users.
#include "support/erp_store.h"
#include "support/pump_until.h"
#include "support/tenant_fixture.h"
#include "support/tenant_routes_erp.h"
#include "support/tenant_routes_users.h"
#include "../../presentation/kit/shown_top_level.h"

#include "features/users/user_screen_texts.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/inventory/inventory_api.h"
#include "data/api/platform/platform_api.h"
#include "data/api/treasury/treasury_api.h"
#include "data/v2/v2_api.h"
#include "features/users/user_draft.h"
#include "features/users/user_form_page.h"
#include "features/users/users_list_page.h"
#include "presentation/erp/erp_routes.h"
#include "presentation/navigation/page_registry.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/debounced_search.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/person_row_delegate.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"
#include "presentation/navigation/page_stack.h"

#include <QApplication>
#include <QUrl>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace kelu {

namespace features::users {
void registerPages(PageRegistry &registry);
}

namespace {

using features::users::UserFormPage;
using features::users::UsersListPage;
namespace fu = features::users;

// Walks the limits of the form's checks, each with a value on either side where there is one: a
// password needs six characters, a discount may reach 100, a PIN has four to six digits.
TEST(UserChecks, PasswordsNumbersAndPins) {
    using fu::UserCheck;
    EXPECT_EQ(fu::checkPassword("12345", false), UserCheck::passwordShort);
    EXPECT_EQ(fu::checkPassword("", false), UserCheck::passwordShort);
    // The flag lets an empty password through, but a password that was typed must still be long
    // enough, as "abc" on the next line shows.
    EXPECT_EQ(fu::checkPassword("", true), UserCheck::none);
    EXPECT_EQ(fu::checkPassword("abc", true), UserCheck::passwordShort);
    // Blanks are characters of a password.
    EXPECT_EQ(fu::checkPassword("      ", false), UserCheck::none);
    EXPECT_EQ(fu::checkName(std::string(61, 'a')), UserCheck::nameLong);
    // Unlike a password, a name made of blanks counts as empty.
    EXPECT_EQ(fu::checkName("  "), UserCheck::nameEmpty);
    EXPECT_EQ(fu::checkAmountLimit("1.2.3"), UserCheck::invalid);
    // A number that reads well but is below zero gets its own answer, apart from text that is no
    // number at all.
    EXPECT_EQ(fu::checkAmountLimit("-1"), UserCheck::negative);
    EXPECT_EQ(fu::checkDiscountLimit(""), UserCheck::none);
    // The upper bound is inclusive: 100 passes and 100.5 is out of range.
    EXPECT_EQ(fu::checkDiscountLimit("100"), UserCheck::none);
    EXPECT_EQ(fu::checkDiscountLimit("100.5"), UserCheck::outOfRange);
    EXPECT_EQ(fu::checkDiscountLimit("1.2.3"), UserCheck::invalid);
    for (const char *pin : {"1357", "24680", "975310"}) EXPECT_TRUE(fu::pinPasses(pin)) << pin;
    // Three and seven characters fall outside the length, a letter fails, and so do Arabic-Indic
    // digits: a PIN takes ASCII digits alone.
    for (const char *pin : {"135", "1357924", "12a4", "١٢٣٤", ""}) EXPECT_FALSE(fu::pinPasses(pin)) << pin;
    // The result is a JSON number, not the typed text. Empty text gives no value, which is
    // different from zero.
    EXPECT_EQ(fu::typedNumber("1500"), Json(1500));
    EXPECT_EQ(fu::typedNumber("10.0"), Json(10.0));
    EXPECT_FALSE(fu::typedNumber(""));
}

// The draft holds permission overrides as a state for each key; one cycle takes a key from inherit
// to allow, to deny and back.
TEST(UserDraftKeys, AKeyCyclesInheritAllowDenyAndBack) {
    fu::UserDraft draft;
    const std::string key = "sales.documents.post";
    EXPECT_EQ(draft.stateOf(key), fu::KeyState::inherit);
    draft.cycle(key);
    EXPECT_EQ(draft.stateOf(key), fu::KeyState::allow);
    draft.cycle(key);
    EXPECT_EQ(draft.stateOf(key), fu::KeyState::deny);
    // A denied key has left the allow set, so the same key is not sent in both lists.
    EXPECT_FALSE(draft.allow.contains(key));
    draft.cycle(key);
    EXPECT_EQ(draft.stateOf(key), fu::KeyState::inherit);
    // After the full circle the key is no longer an override, so the count is back at zero.
    EXPECT_EQ(draft.overrideCount(), 0);
    // Off, the point of sale sends 0 and nulls whatever was typed.
    draft.discountLimit = "150";
    draft.posPriceListId = 4;
    // The draft was not given a password, so the body has no such key. The discount of 150 would
    // fail the range check if it were sent as typed; here it becomes 0.
    const Json body = draft.payload(true, false);
    EXPECT_EQ(body["pos_discount_limit"], Json(0));
    EXPECT_TRUE(body["pos_price_list_id"].is_null());
    EXPECT_FALSE(body.contains("password"));
    // The key is absent rather than an empty list. The new cashier further down, whose point of
    // sale is on, does send it.
    EXPECT_FALSE(body["scopes"].contains("item_group_ids"));
}

// Builds a session in which the named rights are true; a right not named has no entry at all.
AppSession withRights(const std::vector<std::string> &rights) {
    AppSession out;
    for (const std::string &right : rights) out.permissions[right] = true;
    return out;
}

// The rights a helper uses when the test names none: viewing, creating and changing users, plus
// the view rights of the other collections. A test about a missing right passes its own shorter
// list.
const std::vector<std::string> kAdmin = {"users.users.view", "users.users.create", "users.users.update", "settings.branches.view",
                                         "inventory.warehouses.view", "treasury.cash_accounts.view", "catalog.price_lists.view",
                                         "catalog.groups.view"};

class UsersScreensTest : public TenantFixture {
protected:
    void SetUp() override {
        TenantFixture::SetUp();
        store = std::make_shared<ErpStore>();
        installErpRoutes(api, store);
        seedDemoCompany(*store, calendarDay(2026, 3, 15));
        seedDemoUsers(*store);
        // The demo's price lists: a default sales list, another, a stopped one and a purchase list.
        store->add("price-lists", Json{{"name", "سعر التجزئة"}, {"type", "sales"}, {"is_active", true}});
        store->add("price-lists", Json{{"name", "أسعار الشراء"}, {"type", "purchase"}, {"is_active", true}});
        // The folder's routes, as its registration declares them.
        features::users::registerPages(routes);
        v2 = std::make_shared<V2Api>(client, api.baseUrl());
        platform = std::make_shared<PlatformApi>(v2);
        // The stack has no parent, so TearDown deletes it. It gets a fixed size because one test
        // clicks a row by its rectangle, which needs a laid-out view.
        stack = new PageStack;
        stack->resize(1000, 760);
    }
    // Undoes SetUp in reverse. A test that stopped at an open question leaves its dialog behind,
    // so visible dialogs are rejected first; then the pages go, and the base's server and client
    // last.
    void TearDown() override {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible()) dialog->done(QDialog::Rejected);
        }
        delete stack;
        TenantFixture::TearDown();
    }
    // Resolves a location with the registered routes, so a wrong route declaration shows up as a
    // wrong page. The caller puts the returned widget on the stack.
    QWidget *build(const std::string &location) {
        const ErpRoute route = matchErpRoute(routes.backOffice(), location);
        pushed.push_back(location);
        // Navigation from inside a page calls build() again and pushes the result, so the list's
        // create button leads to a real form with the same session.
        auto push = [this](const std::string &next) { stack->push(build(next)); };
        if (route.screen == "UsersListScreen") return new UsersListPage(platform, session, push);
        if (route.screen == "UserFormScreen") {
            fu::UserFormApis apis{platform, std::make_shared<InventoryApi>(v2), std::make_shared<TreasuryApi>(v2), std::make_shared<CatalogApi>(v2)};
            return new UserFormPage(std::move(apis), route.id, session, [] {});
        }
        // A location outside the two screens becomes a bare widget carrying the location as its
        // name; openForm() uses one as the page underneath the form.
        auto *other = new QWidget;
        other->setObjectName(QString::fromStdString(location));
        return other;
    }
    // Builds the page, pushes it and shows the stack. The result is null when the location led to
    // a page of another type.
    template <typename T>
    T *open(const std::string &location) {
        stack->push(build(location));
        stack->show();
        return qobject_cast<T *>(stack->top());
    }
    template <typename T>
    T *top() const {
        return qobject_cast<T *>(stack->top());
    }
    bool back() { return stack->pop(); }
    // Waits for the roles as well as the rows, because the role filter is filled by a load of its
    // own. The session is replaced before the page is built.
    UsersListPage *openList(const std::vector<std::string> &rights = kAdmin) {
        session = withRights(rights);
        auto *list = open<UsersListPage>("/erp/users");
        EXPECT_TRUE(pumpUntil([&] { return list->rolesLoaded() && list->state() != Page::State::loading; }));
        return list;
    }
    // Puts a placeholder under the form, so that a form which closes after saving uncovers
    // something else and the test can see it go. It waits just for loading to end: a locked form
    // is a valid outcome and comes back like an open one.
    UserFormPage *openForm(std::optional<std::int64_t> id, const std::vector<std::string> &rights = kAdmin) {
        session = withRights(rights);
        open<QWidget>("/erp/elsewhere");
        auto *form = open<UserFormPage>(id ? "/erp/users/" + std::to_string(*id) + "/edit" : "/erp/users/new");
        EXPECT_TRUE(pumpUntil([&] { return form->state() != Page::State::loading; }));
        return form;
    }
    // A press may reshape the form, as when a module shows its permission chips. Waiting here lets
    // the next lookup find the new widgets.
    static void settle(UserFormPage *form) { pumpUntil([&] { return !form->settling(); }); }
    // Presses through the button's own click(), which needs no visible position but does nothing
    // on a disabled button. A null button fails the test and leaves this helper; the test itself
    // goes on.
    static void click(UserFormPage *form, QAbstractButton *button) {
        ASSERT_NE(button, nullptr);
        button->click();
        settle(form);
    }
    // Empties the field and sends key strokes, so the typed text passes the field's validator and
    // signals as it would from a keyboard; setText() would go around both.
    static void type(UserFormPage *form, const std::string &key, const QString &text) {
        QLineEdit *edit = form->field(key);
        ASSERT_NE(edit, nullptr) << key;
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Counts the requests recorded since the test began. The count is not reset, so tests note it
    // before an action and look for the difference. The path is given without its API prefix.
    int asked(const QByteArray &method, const QString &path) const { return static_cast<int>(api.requestsTo(method, QStringLiteral("/api/v2") + path).size()); }
    // Gives the query of the latest GET in readable form, and an empty text before the first one,
    // which lets a wait poll it from the start.
    QString lastQuery(const QString &path) const {
        const QList<StandInRequest> all = api.requestsTo("GET", QStringLiteral("/api/v2") + path);
        return all.isEmpty() ? QString() : QUrl::fromPercentEncoding(all.last().query.toUtf8());
    }
    // A request that was not sent gives a null Json rather than a failure, so a comparison against
    // the expected body fails plainly.
    Json lastBody(const QByteArray &method, const QString &path) const {
        const QList<StandInRequest> all = api.requestsTo(method, QStringLiteral("/api/v2") + path);
        return all.isEmpty() ? Json() : all.last().json();
    }
    // The question appears some turns of the event loop after the action, so this waits for it.
    // False means that no question came, which callers assert on.
    static bool answer(bool yes) {
        ConfirmDialog *question = nullptr;
        if (!pumpUntil([&] { return (question = shownTopLevel<ConfirmDialog>()) != nullptr; })) return false;
        if (yes) question->accept();
        else question->reject();
        return true;
    }
    // Finds a seeded record's id by its position in the collection, so tests hold no literal ids.
    // Among the users, 0 is sami, 1 laila and 2 rami; a record seeded before them would shift
    // these.
    std::int64_t idOf(const char *collection, int index) { return asInt(jsonField(store->collection(collection)[static_cast<std::size_t>(index)], "id")); }

    std::shared_ptr<ErpStore> store;
    std::shared_ptr<V2Api> v2;
    std::shared_ptr<PlatformApi> platform;
    // Empty until openList() or openForm() fills it, and replaced each time one of them is called.
    std::optional<AppSession> session;
    PageRegistry routes;
    // Owned by the fixture and deleted in TearDown; the pages pushed on it go with it.
    PageStack *stack = nullptr;
    std::vector<std::string> pushed;
};

TEST_F(UsersScreensTest, TheChipsAndTheRoleNarrowTheListAndTheRowsWearTheirBadges) {
    UsersListPage *list = openList();
    ASSERT_EQ(list->state(), Page::State::content);
    EXPECT_EQ(lastQuery(QStringLiteral("/platform/users")), QStringLiteral("page=1&per_page=30"));
    // Reads what the delegate is given from the model, so badges and lines are checked without
    // looking at painted pixels.
    const auto role = [&](int row, int which) { return list->list()->model()->index(row, 0).data(which); };
    // The general manager wins over the manager; no contact data says so.
    EXPECT_EQ(role(0, PersonRole::badge).toMap().value(QStringLiteral("text")).toString(), UserScreenTexts::generalManager());
    EXPECT_EQ(role(1, PersonRole::badge).toMap().value(QStringLiteral("text")).toString(), UserScreenTexts::manager());
    // The first line joins the user name and the mobile. Row 0 has both with a dot between them,
    // rows 2 and 3 have one each without the dot, and row 4 has neither and gets a text of its
    // own.
    EXPECT_EQ(role(2, PersonRole::lines).toStringList()[0], QStringLiteral("rami"));
    EXPECT_EQ(role(3, PersonRole::lines).toStringList()[0], QStringLiteral("0599100400"));
    EXPECT_EQ(role(4, PersonRole::lines).toStringList()[0], UserScreenTexts::noContact());
    EXPECT_EQ(role(0, PersonRole::lines).toStringList()[0], QStringLiteral("sami • 0599100100"));
    EXPECT_EQ(role(1, PersonRole::chips).toList().size(), 2);

    EXPECT_TRUE(list->chip(QStringLiteral("all"))->isChecked());
    QTest::mouseClick(list->chip(QStringLiteral("active")), Qt::LeftButton);
    // A request is recorded before its answer reaches the rows, so the wait needs both the new
    // query and the end of loading.
    ASSERT_TRUE(pumpUntil([&] { return lastQuery(QStringLiteral("/platform/users")).contains(QStringLiteral("status=1")) && list->state() != Page::State::loading; }));
    EXPECT_FALSE(list->chip(QStringLiteral("all"))->isChecked());
    // Inactive while active is on: straight to the inactive users.
    QTest::mouseClick(list->chip(QStringLiteral("inactive")), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return lastQuery(QStringLiteral("/platform/users")).contains(QStringLiteral("status=0")) && list->state() != Page::State::loading; }));
    // The demo tenant has exactly one inactive user.
    EXPECT_EQ(list->list()->model()->dataRows(), 1);
    // A second press on a chip turns it off. The exact query two lines on proves it: pos_enabled
    // stands there without a status.
    QTest::mouseClick(list->chip(QStringLiteral("inactive")), Qt::LeftButton);
    QTest::mouseClick(list->chip(QStringLiteral("cashier")), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return lastQuery(QStringLiteral("/platform/users")) == QStringLiteral("pos_enabled=1&page=1&per_page=30"); }));
    ASSERT_NE(list->roleChoice(), nullptr);
    // Entry 2 is the second role of the store, index 1 there, because the first entry is not a
    // role.
    EXPECT_EQ(list->roleChoice()->itemText(2), QStringLiteral("كاشير (2)"));
    list->roleChoice()->setCurrentIndex(2);
    // Setting the index from code does not emit activated(), which Qt keeps for a person's choice,
    // so the test emits it.
    emit list->roleChoice()->activated(2);
    ASSERT_TRUE(pumpUntil([&] { return lastQuery(QStringLiteral("/platform/users")).contains(QStringLiteral("role_id=%1").arg(idOf("roles", 1))); }));
    // "All" clears the chips and keeps the role.
    QTest::mouseClick(list->chip(QStringLiteral("all")), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] {
        // The whole query is compared, which shows both that the role stayed and that the cashier
        // filter is gone.
        return lastQuery(QStringLiteral("/platform/users")) == QStringLiteral("role_id=%1&page=1&per_page=30").arg(idOf("roles", 1)) &&
               list->state() != Page::State::loading;
    }));
    EXPECT_FALSE(list->chip(QStringLiteral("cashier"))->isChecked());
}

// Follows the row's toggle action through a "no" and a "yes", then opens the list again with the
// view right alone.
TEST_F(UsersScreensTest, DeactivatingAsksFirstAndReloadsWithoutTheUpdateRightNothingChanges) {
    UsersListPage *list = openList();
    const std::int64_t sami = idOf("users", 0);
    std::vector<ListAction> actions = list->actionsOf(0);
    // With the update right a row offers two actions, and the second is the one that changes its
    // status.
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[1].label, UserScreenTexts::userDeactivate());
    list->runAction(0, actions[1]);
    ASSERT_TRUE(answer(false));
    // After a "no" the row must be released again, otherwise the second attempt below would find
    // it still busy.
    ASSERT_TRUE(pumpUntil([&] { return !list->rowBusy(0); }));
    EXPECT_EQ(asked("POST", QStringLiteral("/platform/users/%1/toggle").arg(sami)), 0);
    const int loads = asked("GET", QStringLiteral("/platform/users"));
    list->runAction(0, actions[1]);
    ASSERT_TRUE(answer(true));
    // Exactly one reload follows the toggle; the count taken just before makes a second one show.
    ASSERT_TRUE(pumpUntil([&] { return asked("GET", QStringLiteral("/platform/users")) == loads + 1 && list->state() == Page::State::content; }));
    EXPECT_EQ(Snackbar::showingOn(list)->message(), UserScreenTexts::userStatusUpdated());
    // Read from the server's own record, so this proves the change was stored and not merely
    // shown.
    EXPECT_FALSE(asBool(jsonField(*store->find("users", sami), "status"), true));

    // Takes the administrator's list off the stack, so the viewer's list is not stacked on top of
    // it.
    back();
    UsersListPage *viewer = openList({"users.users.view"});
    EXPECT_TRUE(viewer->actionsOf(0).empty());
    EXPECT_EQ(viewer->createButton(), nullptr);
    QListView *view = viewer->list()->list();
    // An item view receives its mouse events in the viewport, so the click goes there, at the
    // middle of the first row.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    // There is no event to wait for when nothing should happen. A few turns of the loop give an
    // unwanted push the chance to show itself before the check.
    for (int pass = 0; pass < 5; ++pass) QCoreApplication::processEvents();
    EXPECT_EQ(top<UsersListPage>(), viewer);
}

// Fills in a whole new cashier, with lists picked out of order, and compares the request body
// exactly.
TEST_F(UsersScreensTest, ANewCashierWithScopesGoesWithSortedListsAndTheListReloads) {
    UsersListPage *list = openList();
    const int loads = asked("GET", QStringLiteral("/platform/users"));
    QTest::mouseClick(list->createButton(), Qt::LeftButton);
    UserFormPage *form = top<UserFormPage>();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return form->state() == Page::State::content; }));
    EXPECT_EQ(form->titleLabel()->text(), UserScreenTexts::newUser());
    // The PIN travels in a request whose path carries the user's id, and a new user has none yet.
    EXPECT_EQ(form->findChild<QWidget *>(QStringLiteral("pinSection")), nullptr);

    type(form, "name", QStringLiteral("Omar"));
    type(form, "username", QStringLiteral("omar"));
    type(form, "password", QStringLiteral("12345"));
    // Five characters are one too few: the form's own check stops the save, writes the note and
    // sends no request.
    form->submit();
    EXPECT_EQ(form->noteUnder("password"), UserScreenTexts::passwordShort());
    EXPECT_EQ(asked("POST", QStringLiteral("/platform/users")), 0);
    type(form, "password", QStringLiteral("s3cret!"));
    form->choice("role_id")->setCurrentIndex(2);
    // As with the list's filter, the choice counts as a person's when activated() is emitted.
    emit form->choice("role_id")->activated(2);
    settle(form);
    // Branches chosen the second one first: sent sorted.
    const std::int64_t b1 = idOf("branches", 0), b2 = idOf("branches", 1);
    click(form, form->scopeChip("branch_ids", b2));
    click(form, form->scopeChip("branch_ids", b1));
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("count_branch_ids"))->text(),
              UserScreenTexts::selected().replace(QStringLiteral("{n}"), QStringLiteral("2")));
    // Typed as text, this goes into the body as the number 1500 without quotes.
    type(form, "scopes.amount_limit", QStringLiteral("1500"));
    // Two permission chips: one allowed, one pressed twice to deny.
    click(form, form->findChild<QToolButton *>(QStringLiteral("module_sales")));
    // One press on an inheriting key allows it; the two presses on the cancel key below carry it
    // on to deny.
    click(form, form->permissionChip("sales.documents.post"));
    click(form, form->permissionChip("sales.documents.cancel"));
    click(form, form->permissionChip("sales.documents.cancel"));
    click(form, form->findChild<QToolButton *>(QStringLiteral("module_pos")));
    click(form, form->permissionChip("pos.cashier.edit_price"));
    // A module's summary counts its own keys alone: one allowed and one denied here. The key
    // allowed in the other module is not in it.
    EXPECT_EQ(form->findChild<QToolButton *>(QStringLiteral("module_sales"))->property("summary").toString(),
              UserScreenTexts::allowCount().replace(QStringLiteral("{n}"), QStringLiteral("1")) + QStringLiteral(" · ") +
                  UserScreenTexts::denyCount().replace(QStringLiteral("{n}"), QStringLiteral("1")));
    // The clear button counts across modules: two allowed and one denied make 3.
    EXPECT_EQ(form->button(QStringLiteral("clearOverrides"))->text(), UserScreenTexts::clearCount().replace(QStringLiteral("{n}"), QStringLiteral("3")));
    // Turning the point of sale on brings up its own fields and the item group chips used below,
    // so this press has to come first.
    click(form, form->toggle("pos_enabled"));
    type(form, "pos_discount_limit", QStringLiteral("12.5"));
    ASSERT_NE(form->choice("pos_cash_account_id"), nullptr);
    const std::int64_t g3 = idOf("item-groups", 2), g1 = idOf("item-groups", 0);
    click(form, form->scopeChip("item_group_ids", g3));
    click(form, form->scopeChip("item_group_ids", g1));

    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    // The form closes onto the very same list object, which then loads once more.
    ASSERT_TRUE(pumpUntil([&] { return top<UsersListPage>() == list && asked("GET", QStringLiteral("/platform/users")) == loads + 1; }));
    const Json sent = lastBody("POST", QStringLiteral("/platform/users"));
    // Untouched parts are sent too: no mobile and no allowed addresses go as null, and scopes
    // without a choice as empty lists. The branches and item groups were pressed with the later id
    // first but stand here in ascending order, and the allowed keys are in alphabetical order.
    const Json expected = Json::parse(QStringLiteral(R"({"name":"Omar","username":"omar","mobile":null,"is_admin":false,"status":true,
        "role_id":%1,"allowed_ips":null,
        "permission_overrides":{"allow":["pos.cashier.edit_price","sales.documents.post"],"deny":["sales.documents.cancel"]},
        "scopes":{"branch_ids":[%2,%3],"warehouse_ids":[],"cash_account_ids":[],"item_group_ids":[%4,%5],"amount_limit":1500},
        "pos_enabled":true,"pos_discount_limit":12.5,"pos_price_list_id":null,"pos_cash_account_id":null,"password":"s3cret!"})")
                                          .arg(idOf("roles", 1))
                                          .arg(b1)
                                          .arg(b2)
                                          .arg(g1)
                                          .arg(g3)
                                          .toStdString());
    // Comparing the dumped text is stricter than comparing values: the order of the keys and the
    // form of the numbers must match as well.
    EXPECT_EQ(sent.dump(), expected.dump());
}

// The PIN has its own PUT, apart from saving the form. Removing it is that same PUT with a null.
TEST_F(UsersScreensTest, TheStaffPinIsSetAndRemovedByItsOwnRequest) {
    const std::int64_t rami = idOf("users", 2);
    UserFormPage *form = openForm(rami);
    ASSERT_EQ(form->state(), Page::State::content);
    QLineEdit *pin = form->field("pin");
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(form->findChild<StatusChip *>(QStringLiteral("pinChip"))->label(), UserScreenTexts::pinNotSet());
    QTest::keyClicks(pin, QStringLiteral("12a"));
    // The field refuses the letter as it is typed, so two digits remain.
    EXPECT_EQ(pin->text(), QStringLiteral("12"));
    QTest::keyClicks(pin, QStringLiteral("3"));
    // Three digits are too few to save; the fourth enables the button.
    EXPECT_FALSE(form->button(QStringLiteral("savePin"))->isEnabled());
    QTest::keyClicks(pin, QStringLiteral("4"));
    EXPECT_TRUE(form->button(QStringLiteral("savePin"))->isEnabled());
    // A weak code: the server's own message, the code stays.
    QTest::mouseClick(form->button(QStringLiteral("savePin")), Qt::LeftButton);
    // Waits for the answer to be worked through as well as for the request, because the message
    // and the chip change after it. The code 1234 passes the form's length check, so the refusal
    // comes from the server.
    ASSERT_TRUE(pumpUntil([&] { return asked("PUT", QStringLiteral("/rst/staff/%1/pin").arg(rami)) == 1 && !form->pinBusy() && !form->settling(); }));
    EXPECT_EQ(Snackbar::showingOn(form)->message(), QStringLiteral("الرمز ضعيف، اختر رمزاً آخر"));
    EXPECT_EQ(form->field("pin")->text(), QStringLiteral("1234"));
    // Takes the field from the form again instead of using the earlier pointer, since the form may
    // have been rebuilt after the save.
    form->field("pin")->setText(QStringLiteral("2580"));
    QTest::keyClicks(form->field("pin"), QStringLiteral("99"));
    EXPECT_EQ(form->field("pin")->text(), QStringLiteral("258099"));
    QTest::keyClicks(form->field("pin"), QStringLiteral("7"));
    // The seventh digit is refused, so the field stays at its six.
    EXPECT_EQ(form->field("pin")->text(), QStringLiteral("258099"));
    QTest::mouseClick(form->button(QStringLiteral("savePin")), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return asked("PUT", QStringLiteral("/rst/staff/%1/pin").arg(rami)) == 2 && !form->pinBusy() && !form->settling(); }));
    EXPECT_EQ(lastBody("PUT", QStringLiteral("/rst/staff/%1/pin").arg(rami)), (Json{{"pin", "258099"}}));
    EXPECT_EQ(form->findChild<StatusChip *>(QStringLiteral("pinChip"))->label(), UserScreenTexts::pinSet());
    // A saved PIN does not stay in the field; a refused one did.
    EXPECT_EQ(form->field("pin")->text(), QString());
    EXPECT_EQ(Snackbar::showingOn(form)->message(), UserScreenTexts::pinSaved());

    // The removal asks; no: nothing is sent.
    QTest::mouseClick(form->button(QStringLiteral("removePin")), Qt::LeftButton);
    ASSERT_TRUE(answer(false));
    for (int pass = 0; pass < 5; ++pass) QCoreApplication::processEvents();
    // Still the two earlier saves: the "no" added no request.
    EXPECT_EQ(asked("PUT", QStringLiteral("/rst/staff/%1/pin").arg(rami)), 2);
    QTest::mouseClick(form->button(QStringLiteral("removePin")), Qt::LeftButton);
    ASSERT_TRUE(answer(true));
    ASSERT_TRUE(pumpUntil([&] { return asked("PUT", QStringLiteral("/rst/staff/%1/pin").arg(rami)) == 3 && !form->pinBusy() && !form->settling(); }));
    EXPECT_TRUE(lastBody("PUT", QStringLiteral("/rst/staff/%1/pin").arg(rami))["pin"].is_null());
    EXPECT_EQ(form->findChild<StatusChip *>(QStringLiteral("pinChip"))->label(), UserScreenTexts::pinNotSet());
    // Without a PIN there is nothing to remove, so the button is gone and not merely disabled.
    EXPECT_EQ(form->button(QStringLiteral("removePin")), nullptr);
    EXPECT_EQ(Snackbar::showingOn(form)->message(), UserScreenTexts::pinRemoved());
}

// Guards against a save that drops ids the form could not show. The user's record is prepared with
// scopes and point-of-sale ids, then saved by someone who may change users but may not view the
// lookups.
TEST_F(UsersScreensTest, ALookupSkippedForLackOfItsRightStillSendsTheLoadedIds) {
    const std::int64_t laila = idOf("users", 1);
    // A reference to the store's own record, changed before the form opens so that its load brings
    // these values.
    Json &record = *store->find("users", laila);
    record["scopes"] = Json{{"branch_ids", Json::array({idOf("branches", 1)})}, {"warehouse_ids", Json::array({5})},
                            {"cash_account_ids", Json::array({9, 3})}, {"amount_limit", "1500.0000"}};
    record["pos"] = Json{{"discount_limit", 10.0}, {"price_list_id", 999}, {"cash_account_id", 77}};
    record["permission_overrides"] = Json{{"allow", Json::array({"zeta.x.view", "alpha.y.view"})}, {"deny", Json::array()}};
    UserFormPage *form = openForm(laila, {"users.users.update"});
    ASSERT_EQ(form->state(), Page::State::content);
    // No branch, warehouse or cash account right: no scope card, none of their requests.
    EXPECT_EQ(form->section(QStringLiteral("scopesSection")), nullptr);
    EXPECT_EQ(asked("GET", QStringLiteral("/branches")), 0);
    EXPECT_EQ(asked("GET", QStringLiteral("/price-lists")), 0);
    EXPECT_EQ(form->choice("pos_price_list_id"), nullptr);
    // The stored 10.0 is shown without its empty decimals.
    EXPECT_EQ(form->field("pos_discount_limit")->text(), QStringLiteral("10"));
    // The role the user holds is among the roles: shown.
    EXPECT_EQ(form->choice("role_id")->currentText(), QStringLiteral("مدير فرع"));
    // Saves without touching anything, so what is sent comes from the loaded record alone.
    form->submit();
    ASSERT_TRUE(pumpUntil([&] { return asked("PUT", QStringLiteral("/platform/users/%1").arg(laila)) == 1 && !form->saving(); }));
    const Json sent = lastBody("PUT", QStringLiteral("/platform/users/%1").arg(laila));
    EXPECT_EQ(sent["scopes"].dump(), (Json{{"branch_ids", Json::array({idOf("branches", 1)})}, {"warehouse_ids", Json::array({5})},
                                           {"cash_account_ids", Json::array({3, 9})}, {"amount_limit", 1500}})
                                         .dump());
    // The price list has no choice on this form, yet its id goes back as it came, and so does the
    // cash account's.
    EXPECT_EQ(sent["pos_price_list_id"], Json(999));
    EXPECT_EQ(sent["pos_cash_account_id"], Json(77));
    EXPECT_EQ(sent["permission_overrides"]["allow"], Json::array({"alpha.y.view", "zeta.x.view"}));
    // A form saved without a typed password leaves the key out of the body.
    EXPECT_FALSE(sent.contains("password"));
    EXPECT_TRUE(sent["mobile"].is_string());
}

// Asks the form whether it may be left in three situations: nothing changed, a PIN typed, and a
// name typed and restored.
TEST_F(UsersScreensTest, LeavingAsksOnlyAfterAChangeAndATypedPinIsOne) {
    const std::int64_t rami = idOf("users", 2);
    UserFormPage *form = openForm(rami);
    ASSERT_EQ(form->state(), Page::State::content);
    std::optional<bool> left;
    // Runs the form's own leave check and keeps its answer. The reset matters: without it a later
    // wait would be satisfied by the previous answer.
    const auto leave = [&] {
        left.reset();
        form->tasks()->start(form->mayLeave(), [&](bool go) { left = go; });
    };
    // Opened and reshaped (a module shown), nothing changed: it goes at once.
    click(form, form->findChild<QToolButton *>(QStringLiteral("module_sales")));
    leave();
    ASSERT_TRUE(pumpUntil([&] { return left.has_value(); }));
    EXPECT_TRUE(*left);
    EXPECT_EQ(shownTopLevel<ConfirmDialog>(), nullptr);
    // A PIN typed and not saved is a change: the question comes, "stay" keeps the form.
    QTest::keyClicks(form->field("pin"), QStringLiteral("2580"));
    leave();
    ASSERT_TRUE(answer(false));
    ASSERT_TRUE(pumpUntil([&] { return left.has_value(); }));
    EXPECT_FALSE(*left);
    // A typed name changed back is no change.
    form->field("pin")->clear();
    QTest::keyClicks(form->field("name"), QStringLiteral("x"));
    // The name equals the loaded one again, so a form that merely remembered having been touched
    // would ask here.
    QTest::keyClick(form->field("name"), Qt::Key_Backspace);
    leave();
    ASSERT_TRUE(pumpUntil([&] { return left.has_value(); }));
    EXPECT_TRUE(*left);
}

// Proves that saving again after a lost answer does not create the user twice. Both attempts must
// carry the same idempotency key, by which the server recognises the repeat.
TEST_F(UsersScreensTest, AUserTheServerMadeButAnsweredAsFailedIsMadeOnceWhenSavedAgain) {
    UserFormPage *form = openForm(std::nullopt);
    ASSERT_EQ(form->state(), Page::State::content);
    type(form, "name", QStringLiteral("Once only"));
    type(form, "username", QStringLiteral("once.only"));
    type(form, "password", QStringLiteral("s3cret!"));
    // Counts the store's users with this name; each comparison adds 0 or 1.
    const auto named = [this] {
        int found = 0;
        for (const Json &user : store->collection("users")) found += asString(jsonField(user, "username")) == "once.only";
        return found;
    };
    // The server makes the user and answers 503: the person sees a failure and saves again.
    store->failAfterNextWrite = true;
    form->submit();
    ASSERT_TRUE(pumpUntil([&] { return asked("POST", QStringLiteral("/platform/users")) == 1 && !form->saving(); }));
    // After the failure the form is still there with its content, ready for another press.
    EXPECT_EQ(top<UserFormPage>(), form);
    EXPECT_EQ(named(), 1);
    form->submit();
    // The second save succeeds and the form closes, uncovering the placeholder openForm() put
    // below it.
    ASSERT_TRUE(pumpUntil([&] { return top<UserFormPage>() != form; }));
    EXPECT_EQ(named(), 1);
    const auto posts = api.requestsTo("POST", QStringLiteral("/api/v2/platform/users"));
    ASSERT_EQ(posts.size(), 2);
    // Two missing keys would also be equal, so the first is checked for content before they are
    // compared.
    EXPECT_FALSE(posts.first().header("idempotency-key").value_or(QByteArray()).isEmpty());
    EXPECT_EQ(posts.first().header("idempotency-key"), posts.last().header("idempotency-key"));
}

TEST_F(UsersScreensTest, CreatingAndChangingUsersAreGatedByTheirRights) {
    // Holding the update right does not open the form for a new user; that takes the create right.
    // The edit form below is the mirror case.
    UserFormPage *form = openForm(std::nullopt, {"users.users.view", "users.users.update"});
    EXPECT_EQ(form->state(), Page::State::locked);
    EXPECT_EQ(form->findChild<EmptyView *>(QStringLiteral("pageLocked"))->messageLabel()->text(), UserScreenTexts::userNoEditRight());
    form = openForm(idOf("users", 2), {"users.users.view", "users.users.create"});
    EXPECT_EQ(form->state(), Page::State::locked);
    // A 422 for the user name stands under it.
    form = openForm(idOf("users", 2));
    // The demo's first user already has this user name, so the form's own checks pass and the
    // server refuses it.
    type(form, "username", QStringLiteral("sami"));
    form->submit();
    ASSERT_TRUE(pumpUntil([&] { return asked("PUT", QStringLiteral("/platform/users/%1").arg(idOf("users", 2))) == 1 && !form->saving(); }));
    EXPECT_EQ(form->noteUnder("username"), QStringLiteral("اسم المستخدم مستخدم من قبل"));
}

}  // namespace

}  // namespace kelu
