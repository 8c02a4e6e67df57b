// Pictures of the customers, users and dashboard screens against the demo tenant's back
// office, wide and narrow, Arabic and English, light and dark, in build/screens/people.
#include "parties/customer_screens_fixture.h"
#include "support/tenant_routes_users.h"
#include "../presentation/kit/picture_language.h"

#include "data/api/inventory/inventory_api.h"
#include "data/api/platform/platform_api.h"
#include "data/api/reports/reports_api.h"
#include "features/dashboard/dashboard_page.h"
#include "features/users/user_form_page.h"
#include "features/users/users_list_page.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace kelu {

namespace {

// Fills a demo tenant, puts the customer, user and dashboard pages one after another on the shared
// stack, and saves a picture of the stack for each. The test goes through two languages, two
// themes and two sizes, which makes 8 rounds of 7 pictures, 56 files in all. Within a round each
// loaded page is waited for until its data is in, since a picture taken earlier would show it half
// filled. The stack is emptied at the end of a round, so the next one builds its pages under the
// new language, theme and size.
class PeoplePictures : public CustomerScreensTest {
protected:
    void SetUp() override {
        CustomerScreensTest::SetUp();
        seedDemoCompany(*store, calendarDay(2026, 3, 15));
        seedDemoParties(*store);
        seedDemoUsers(*store);
        folder = QStringLiteral(KELU_BUILD_DIR "/screens/people");
        QDir().mkpath(folder);
    }
    // Several rounds of events let pending layout and paint work run before the grab. The parts
    // are joined with dashes, so users, narrow and a look give a name that starts with
    // users-narrow-. A picture that cannot be written fails the test but does not stop it.
    void save(QWidget *page, const QString &name, const QString &shape, const QString &look) {
        for (int pass = 0; pass < 6; ++pass) QCoreApplication::processEvents();
        EXPECT_TRUE(page->grab().save(QStringLiteral("%1/%2-%3-%4.png").arg(folder, name, shape, look)));
    }
    QString folder;
};

TEST_F(PeoplePictures, EveryScreenWideAndNarrowInBothLanguagesAndThemes) {
    const PictureLanguage keep;
    // A copy is extended here, so the shared manager rights stay as they are.
    std::vector<std::string> rights = kManager;
    for (const char *key : {"users.users.view", "users.users.create", "users.users.update", "settings.branches.view", "treasury.cash_accounts.view",
                            "catalog.groups.view", "catalog.price_lists.view", "reports.dashboard.view", "reports.cost.view",
                            "sales.documents.view", "platform.approvals.view", "inventory.reports.view"}) {
        rights.push_back(key);
    }
    // The fixed positions lean on the seeds: there must be at least six parties here and two users
    // below, and a change in the order of the seeds changes who is pictured.
    const std::int64_t customer = asInt(jsonField(store->collection("parties")[5], "id"));
    // This is a reference into the store, so the edits reach the pages that load later. A balance
    // of 1620.4 against a limit of 1500 puts the customer 120.4 over it.
    Json &shown = *store->find("parties", customer);
    shown["credit_limit"] = 1500.0;
    shown["balance"] = Json{{"customer", 1620.4}};
    const std::int64_t user = asInt(jsonField(store->collection("users")[1], "id"));
    auto platform = std::make_shared<PlatformApi>(v2);
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            PictureLanguage::use(language, dark);
            const QString look = language.code() + QLatin1Char('-') + PictureLanguage::themeName(dark);
            for (const auto &[size, shape] : {std::pair{QSize(1100, 900), QStringLiteral("wide")}, std::pair{QSize(420, 860), QStringLiteral("narrow")}}) {
                session = partySessionWith(rights);
                stack->resize(size);
                auto *list = open<features::parties::CustomersListPage>("/erp/customers");
                // The lookups load apart from the rows, so content alone does not mean that the
                // page is complete. The same holds for the sections of the detail page and the
                // roles and branches further down.
                ASSERT_TRUE(pumpUntil([&] { return list->lookupsLoaded() && list->state() == Page::State::content; }));
                save(stack, QStringLiteral("customers"), shape, look);
                auto *detail = open<features::parties::CustomerDetailPage>("/erp/customers/" + std::to_string(customer));
                ASSERT_TRUE(pumpUntil([&] { return detail->state() == Page::State::content && !detail->sectionsLoading(); }));
                save(stack, QStringLiteral("customer-detail"), shape, look);
                auto *form = open<features::parties::CustomerFormPage>("/erp/customers/" + std::to_string(customer) + "/edit");
                ASSERT_TRUE(pumpUntil([&] { return form->state() == Page::State::content; }));
                // The salesman role is clicked and the name cleared before submitting, so the
                // picture shows the form just after a save was tried without a name.
                form->roleBox("salesman")->click();
                form->field("name")->clear();
                form->submit();
                save(stack, QStringLiteral("customer-form"), shape, look);

                // The page is built directly, not opened by location, and its callback for
                // locations does nothing, so it cannot lead away from the picture.
                auto *users = new features::users::UsersListPage(platform, session, [](const std::string &) {});
                stack->push(users);
                ASSERT_TRUE(pumpUntil([&] { return users->rolesLoaded() && users->state() == Page::State::content; }));
                save(stack, QStringLiteral("users"), shape, look);
                features::users::UserFormApis apis{platform, std::make_shared<InventoryApi>(v2), std::make_shared<TreasuryApi>(v2),
                                                   std::make_shared<CatalogApi>(v2)};
                auto *userForm = new features::users::UserFormPage(apis, user, session, [] {});
                stack->push(userForm);
                ASSERT_TRUE(pumpUntil([&] { return userForm->state() == Page::State::content; }));
                // The form is left to settle after each of the two clicks, so the next click and
                // the picture meet its final state.
                userForm->findChild<QToolButton *>(QStringLiteral("module_sales"))->click();
                ASSERT_TRUE(pumpUntil([&] { return !userForm->settling(); }));
                userForm->permissionChip("sales.documents.post")->click();
                ASSERT_TRUE(pumpUntil([&] { return !userForm->settling(); }));
                save(stack, QStringLiteral("user-form"), shape, look);
                // The lower half: the overrides and the cashier settings with the PIN.
                auto *scroll = userForm->findChild<QScrollArea *>();
                // The bar's maximum is right only once the form has been laid out, which the event
                // rounds of the save just above have seen to.
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                save(stack, QStringLiteral("user-form-pos"), shape, look);

                auto *dashboard = new features::dashboard::DashboardPage({std::make_shared<ReportsApi>(v2), platform}, session,
                                                                          [](const std::string &) {});
                stack->push(dashboard);
                ASSERT_TRUE(pumpUntil([&] { return dashboard->state() == Page::State::content && dashboard->branchesLoaded(); }));
                save(stack, QStringLiteral("dashboard"), shape, look);
                // Takes pages off until pop reports that there is nothing more to take, so that
                // pages in the old language and size do not pile up under the next round.
                while (stack->pop()) {
                }
            }
        }
    }
}

}  // namespace

}  // namespace kelu
