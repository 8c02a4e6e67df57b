// The back-office menu model over the program's menu entries, one table per section's
// conditions, and the route matcher over its route rows; their titles come from the back
// office's text table in the current language.
#include "program_back_office.h"

#include "presentation/erp/erp_menu.h"
#include "presentation/erp/erp_routes.h"
#include "presentation/navigation/redirect_rules.h"
#include "presentation/navigation/menu_access.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string_view>

namespace kelu {

namespace {

// Checks the menu model and the route matcher against the back office that the real feature
// folders register. Helpers build sessions out of permissions, features and simple-mode switches.
// erpMenuSections, erpHubShortcuts and erpMenuOpens turn such a session into what its holder sees
// or may open, while matchErpRoute turns a location into a screen and its arguments. Two
// parameterised tables hold most of the cases, one for sections and one for paths. Titles are
// compared as text in the current language, so a test that switches the language must leave it
// Arabic for those that follow.
AppSession withPermissions(std::initializer_list<const char *> keys) {
    AppSession session;
    for (const char *key : keys) session.permissions[key] = true;
    return session;
}

// Finds the section by its displayed title, so the title passed in must be in the current
// language. A section that is absent and one without items both give an empty list, which is why a
// case expecting no labels holds for either.
std::vector<std::string> labelsOf(const std::vector<ErpMenuSection> &sections, const std::string &title) {
    for (const ErpMenuSection &section : sections) {
        if (section.title != title) continue;
        std::vector<std::string> labels;
        for (const ErpMenuItem &item : section.items) labels.push_back(item.label);
        return labels;
    }
    return {};
}

// A session with the permissions and features that the full menu needs. Simple mode is left at its
// default, so the entries it would hide still count. A new menu entry with a new permission needs
// its key here before the totals in the tests can include it.
AppSession everyGrant() {
    AppSession session;
    for (const char *key :
         {"reports.dashboard.view", "platform.approvals.view", "catalog.items.view", "catalog.groups.view",
          "catalog.price_lists.view", "inventory.balances.view", "inventory.warehouses.view",
          "inventory.counts.view", "inventory.transfers.view", "inventory.reports.view",
          "inventory.warehouses.update", "parties.parties.view", "accounting.ledger_statements.view",
          "treasury.cash_accounts.view", "sales.documents.view", "purchasing.documents.view",
          "treasury.vouchers.view", "treasury.vouchers.create", "treasury.vouchers.post",
          "treasury.transfers.view", "treasury.reports.view", "sales.sessions.view",
          "catalog.promotions.view", "catalog.quick_products.view", "settings.company.view",
          "reports.builder.view", "reports.financial.view", "accounting.chart.view",
          "accounting.journal.view", "users.users.view"}) {
        session.permissions[key] = true;
    }
    session.features["restaurant"] = true;
    session.features["pos"] = true;
    return session;
}

// Looks for one code unit of the Arabic block, U+0600 to U+06FF. One is enough, so a text that
// mixes Arabic with digits or Latin letters counts as Arabic too.
bool hasArabicLetter(const std::string &text) {
    const QString wide = QString::fromStdString(text);
    for (QChar c : wide) {
        if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF) return true;
    }
    return false;
}

class ErpTextsTest : public ::testing::Test {
protected:
    // Puts back the Arabic that the section table and other tests compare with, also when a test
    // of this fixture stops early at a failed ASSERT.
    void TearDown() override { TextTable::use(AppLanguage::ar); }
};

}  // namespace

TEST(ErpMenu, NoSessionGivesAnEmptyMenu) {
    EXPECT_TRUE(erpMenuSections(programBackOffice(), nullptr).empty());
    EXPECT_TRUE(erpHubShortcuts(programBackOffice(), nullptr).empty());
}

TEST(ErpMenu, EverythingGrantedGivesTenSectionsOf48Items14Shortcuts) {
    const AppSession session = everyGrant();
    // The totals cover the whole program, so adding or removing one menu entry in any folder
    // changes them, and they have to be updated together with it.
    const auto sections = erpMenuSections(programBackOffice(), &session);
    EXPECT_EQ(sections.size(), 10u);
    EXPECT_EQ(erpMenuItemCount(sections), 48u);
    EXPECT_EQ(erpHubShortcuts(programBackOffice(), &session).size(), 14u);
}

// A row's words as the test's name shows them: letters and digits, the rest as "_".
void printCase(std::string_view words, std::ostream *out) {
    // "pos: settings" becomes "pos__settings", the colon and the space each giving one underscore.
    // The cast is needed because isalnum is undefined for negative values, which a plain char
    // above 127 can be.
    for (const char c : words) *out << (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
}

// Each row: the session's grants, the section, the labels it shows.
struct SectionCase {
    const char *name;
    AppSession session;
    std::string section;
    std::vector<std::string> labels;
};

// GoogleTest finds this through the namespace of its argument, so it must stay in the same one as
// SectionCase. Without it the parameter would be printed as raw bytes, pointers included, which
// change from one run to the next.
void PrintTo(const SectionCase &c, std::ostream *out) { printCase(c.name, out); }

class ErpMenuSectionTable : public ::testing::TestWithParam<SectionCase> {};

TEST_P(ErpMenuSectionTable, ShowsExactlyTheItemsWhoseConditionsHold) {
    const SectionCase &c = GetParam();
    // Comparing the whole list catches an item that should have been hidden as well as one that is
    // missing or out of order.
    EXPECT_EQ(labelsOf(erpMenuSections(programBackOffice(), &c.session), c.section), c.labels) << c.name;
}

// Takes the session by value and returns the changed copy, so calls can be nested around
// withPermissions. An empty list turns simple mode on and leaves the interface switches unset,
// which is a case of its own: advanced accounting is hidden when its switch is unset and shown
// when it is true.
AppSession simple(AppSession session, std::initializer_list<std::pair<const char *, bool>> ui) {
    session.simpleMode = true;
    for (const auto &[key, value] : ui) session.uiFeatures[key] = value;
    return session;
}

// Features are kept apart from permissions. Some items ask for both, such as the point-of-sale
// settings, which need settings.company.view and the pos feature.
AppSession featured(AppSession session, const char *feature) {
    session.features[feature] = true;
    return session;
}

// Several rows come in pairs that differ in one condition, so that the condition alone explains
// the result. With only treasury.vouchers.create the documents section shows nothing; adding
// treasury.vouchers.post brings the field receipt. The simple-mode price list case also grants the
// item groups, so its section still has something to show and only the price lists are seen to go.
INSTANTIATE_TEST_SUITE_P(
    Sections, ErpMenuSectionTable,
    ::testing::Values(
        SectionCase{"main", withPermissions({"reports.dashboard.view", "platform.approvals.view"}), "الرئيسية",
                    {"لوحة المعلومات", "الموافقات"}},
        SectionCase{"items: price lists outside simple mode", withPermissions({"catalog.price_lists.view"}),
                    "الأصناف", {"قوائم الأسعار"}},
        SectionCase{"items: price lists hidden in simple mode",
                    simple(withPermissions({"catalog.price_lists.view", "catalog.groups.view"}), {}), "الأصناف",
                    {"مجموعات الأصناف"}},
        SectionCase{"items: option library needs the restaurant",
                    featured(withPermissions({"catalog.items.view"}), "restaurant"), "الأصناف",
                    {"الأصناف", "الشركات المصنّعة", "الوحدات", "خصائص المتغيّرات", "مكتبة الخيارات"}},
        SectionCase{"accounts: salesmen hidden in simple mode",
                    simple(withPermissions({"parties.parties.view"}), {{"salesmen", false}}), "الحسابات",
                    {"الحسابات", "حساب جديد", "المناطق", "مجموعات الحسابات"}},
        SectionCase{"sales", withPermissions({"sales.documents.view"}), "المبيعات", {"الفواتير", "المرتجعات"}},
        SectionCase{"documents: field receipt needs create and post",
                    withPermissions({"treasury.vouchers.create"}), "المستندات", {}},
        SectionCase{"documents: field receipt", withPermissions({"treasury.vouchers.create", "treasury.vouchers.post"}),
                    "المستندات", {"سند قبض ميداني"}},
        SectionCase{"pos: settings need the pos feature", withPermissions({"settings.company.view"}), "نقطة البيع", {}},
        SectionCase{"pos: settings", featured(withPermissions({"settings.company.view"}), "pos"), "نقطة البيع",
                    {"إعدادات نقاط البيع"}},
        SectionCase{"advanced accounting skipped in simple mode",
                    simple(withPermissions({"accounting.chart.view"}), {}), "المحاسبة المتقدمة", {}},
        SectionCase{"advanced accounting shown when enabled",
                    simple(withPermissions({"accounting.chart.view"}), {{"advanced_accounting", true}}),
                    "المحاسبة المتقدمة", {"دليل الحسابات"}},
        SectionCase{"settings", withPermissions({"settings.company.view", "users.users.view"}), "الإعدادات",
                    {"إعدادات المتجر", "المستخدمون"}}));

TEST(ErpMenu, OnlySalesGivesOneSectionOfTwoShortcuts) {
    TextTable::use(AppLanguage::ar);  // the titles it reads are the Arabic ones, whatever ran before
    const AppSession session = withPermissions({"sales.documents.view"});
    const auto sections = erpMenuSections(programBackOffice(), &session);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].title, "المبيعات");
    // Both sales items are shortcuts. Had neither been flagged, the section would give just its
    // first item, as the next test shows, and the count would be one.
    EXPECT_EQ(erpHubShortcuts(programBackOffice(), &session).size(), 2u);
}

TEST(ErpMenu, WithoutFlaggedItemsTheFirstOfEachSectionIsAShortcut) {
    TextTable::use(AppLanguage::ar);  // the titles it reads are the Arabic ones, whatever ran before
    // Each permission opens one item in a different section, and neither item is flagged as a
    // shortcut. The fallback therefore gives one shortcut for each section, in the order of the
    // sections: approvals first, then item groups.
    const AppSession session = withPermissions({"platform.approvals.view", "catalog.groups.view"});
    const auto shortcuts = erpHubShortcuts(programBackOffice(), &session);
    ASSERT_EQ(shortcuts.size(), 2u);
    EXPECT_EQ(shortcuts[0].label, "الموافقات");
    EXPECT_EQ(shortcuts[1].label, "مجموعات الأصناف");
}

TEST(ErpMenu, MenuOpensPathsBelowAnItemOnlyAfterASlash) {
    const AppSession session = withPermissions({"inventory.balances.view"});
    // The item's route is "/erp/inventory/stocks", and the path goes on with "/12", so a record
    // below the item opens with it. The next line covers the exact route.
    EXPECT_TRUE(erpMenuOpens(programBackOffice(), &session, "/erp/inventory/stocks/12"));
    EXPECT_TRUE(erpMenuOpens(programBackOffice(), &session, "/erp/inventory/stocks"));
    // This session holds no permission at all, so the path that opened above is closed: the answer
    // comes from what the session is shown, not from the path being known.
    const AppSession stocksOnly = withPermissions({});
    EXPECT_FALSE(erpMenuOpens(programBackOffice(), &stocksOnly, "/erp/inventory/stocks"));
    // "/erp/inventoryx" continues "/erp/inventory" without a slash.
    EXPECT_FALSE(erpMenuOpens(programBackOffice(), &session, "/erp/inventoryx"));
    // The router's rule: the menu opens the inventory path without the inventory service.
    const auto opens = [](const AppSession &holder, std::string_view path) {
        return menuOpens(programBackOffice(), holder, path);
    };
    EXPECT_TRUE(erpRouteOpens(session, "/erp/inventory/stocks", opens));
    // The session holds only the stock balances permission, so no menu item leads here and the
    // path stays closed.
    EXPECT_FALSE(erpRouteOpens(session, "/erp/accounting/accounts", opens));
    // A path outside "/erp" is not the back office's to refuse, so it opens although no menu entry
    // leads to it.
    EXPECT_TRUE(erpRouteOpens(session, "/somewhere", opens));
}

// The last two members have defaults, so most rows stop at the id. An empty id means that the
// screen opens without a record, which differs from notFound, where no screen opens.
struct RouteCase {
    const char *location;
    ErpRoute::Kind kind;
    const char *screen;
    std::optional<std::int64_t> id;
    const char *redirect = "";
    bool returnFlag = false;
};

// Turns "/erp/invoices/42" into "_erp_invoices_42". Like the other PrintTo, it must share a
// namespace with its type to be found.
void PrintTo(const RouteCase &c, std::ostream *out) { printCase(c.location, out); }

class ErpRouteTable : public ::testing::TestWithParam<RouteCase> {};

TEST_P(ErpRouteTable, MapsThePathToItsScreenAndArgument) {
    const RouteCase &c = GetParam();
    const ErpRoute route = matchErpRoute(programBackOffice(), c.location);
    // Each part is checked separately and with EXPECT, so one wrong row reports everything that
    // differs about it at once.
    EXPECT_EQ(route.kind, c.kind) << c.location;
    EXPECT_EQ(route.screen, c.screen) << c.location;
    EXPECT_EQ(route.id, c.id) << c.location;
    EXPECT_EQ(route.redirect, c.redirect) << c.location;
    EXPECT_EQ(route.returnFlag, c.returnFlag) << c.location;
}

using K = ErpRoute::Kind;
// The id can come from the path or from the query: "/erp/returns/5/edit" gives 5 and
// "/erp/returns/new?invoice=12" gives 12. A query value that is no number is dropped and the
// screen still opens, as "invoice=x" shows. A bad number in the path usually gives notFound, and
// "12x" counts as bad although it starts with digits. The product form is the exception:
// "/erp/products/abc/edit" opens it without an id.
INSTANTIATE_TEST_SUITE_P(
    Routes, ErpRouteTable,
    ::testing::Values(
        RouteCase{"/erp", K::redirect, "", std::nullopt, "/erp/dashboard"},
        RouteCase{"/erp/price-types", K::redirect, "", std::nullopt, "/erp/price-lists"},
        RouteCase{"/erp/dashboard", K::screen, "DashboardScreen", std::nullopt},
        RouteCase{"/erp/products/abc/edit", K::screen, "ProductFormPage", std::nullopt},
        RouteCase{"/erp/products/7/edit", K::screen, "ProductFormPage", 7},
        RouteCase{"/erp/invoices/42", K::screen, "InvoiceDetailScreen", 42},
        RouteCase{"/erp/invoices/new", K::screen, "SalesDocFormPage", std::nullopt},
        // A record address with no number names no record.
        RouteCase{"/erp/invoices/abc", K::notFound, "", std::nullopt},
        RouteCase{"/erp/shifts/12x", K::notFound, "", std::nullopt},
        RouteCase{"/erp/returns/new", K::screen, "SalesDocFormPage", std::nullopt, "", true},
        RouteCase{"/erp/returns/new?invoice=12", K::screen, "SalesDocFormPage", 12, "", true},
        RouteCase{"/erp/returns/new?invoice=x", K::screen, "SalesDocFormPage", std::nullopt, "", true},
        RouteCase{"/erp/returns/5/edit", K::screen, "SalesDocFormPage", 5, "", true},
        RouteCase{"/erp/treasury/field-receipt?party=9", K::screen, "FieldReceiptScreen", 9},
        RouteCase{"/erp/customers/3", K::screen, "CustomerDetailScreen", 3},
        RouteCase{"/erp/customers/new", K::screen, "CustomerFormScreen", std::nullopt},
        RouteCase{"/erp/customers/3/edit", K::screen, "CustomerFormScreen", 3},
        RouteCase{"/erp/customers/x", K::notFound, "", std::nullopt},
        RouteCase{"/erp/inventory/stocks", K::screen, "StocksPage", std::nullopt},
        RouteCase{"/erp/no-such", K::notFound, "", std::nullopt}));

TEST_F(ErpTextsTest, EveryRouteTitleAndMenuTextIsAKeyOfATable) {
    const BackOfficeTitles &titles = programBackOffice().titles();
    for (const ErpRouteRow &row : programBackOffice().routes()) {
        if (std::string_view(row.screen).empty()) continue;  // a redirect names a path
        // A missing title would not fail by itself, since the key is then shown in its place;
        // has() is what exposes it.
        EXPECT_TRUE(titles.has(row.title)) << row.pattern << ": " << row.title;
    }
    for (const ErpMenuEntry &entry : programBackOffice().menuEntries()) {
        EXPECT_TRUE(titles.has(entry.label)) << entry.route << ": " << entry.label;
        if (*entry.group) { EXPECT_TRUE(titles.has(entry.group)) << entry.route << ": " << entry.group; }
    }
}

TEST_F(ErpTextsTest, MenuAndRoutesFollowTheLanguage) {
    const AppSession session = everyGrant();
    // The back office is built once and shared by the tests, perhaps while another language was in
    // use. The switch therefore has to reach titles of rows registered long before it.
    TextTable::use(AppLanguage::en);
    const auto sections = erpMenuSections(programBackOffice(), &session);
    ASSERT_FALSE(sections.empty());
    // The group check below runs only for items that have a group. This flag makes the test fail
    // if none has one, instead of passing without having looked.
    bool sawGroup = false;
    for (const ErpMenuSection &section : sections) {
        EXPECT_FALSE(hasArabicLetter(section.title)) << section.title;
        // Searching backwards from position 0 can match only at the start, so this means "does not
        // begin with erp". The keys begin that way, so a title that does is a key left without its
        // text.
        EXPECT_EQ(section.title.rfind("erp", 0), std::string::npos) << section.title;
        for (const ErpMenuItem &item : section.items) {
            EXPECT_FALSE(hasArabicLetter(item.label)) << item.route;
            EXPECT_EQ(item.label.rfind("erp", 0), std::string::npos) << item.route;
            if (!item.group.empty()) {
                sawGroup = true;
                EXPECT_EQ(item.group, "Inventory") << item.route;
            }
        }
    }
    EXPECT_TRUE(sawGroup);
    EXPECT_EQ(sections.front().title, "Home");
    // From here on the titles come from the matcher, not the menu. They include record pages such
    // as an invoice, whose title belongs to the pattern and is the same for any id.
    EXPECT_EQ(matchErpRoute(programBackOffice(), "/erp/invoices/7").title, "Invoice");
    EXPECT_EQ(matchErpRoute(programBackOffice(), "/erp/accounting/transfers").title, "Money transfers");
    EXPECT_EQ(matchErpRoute(programBackOffice(), "/erp/inventory").title, "Inventory");
    EXPECT_EQ(matchErpRoute(programBackOffice(), "/erp/customers/3").title, "Customer details");

    // The same address is read in two languages with nothing registered in between, so the matcher
    // has to look the title up at each call.
    TextTable::use(AppLanguage::he);
    EXPECT_EQ(matchErpRoute(programBackOffice(), "/erp/shifts/1").title, "משמרת");
    TextTable::use(AppLanguage::ar);
    EXPECT_EQ(matchErpRoute(programBackOffice(), "/erp/shifts/1").title, "وردية");
    EXPECT_EQ(erpMenuSections(programBackOffice(), &session).front().title, "الرئيسية");
}

}  // namespace kelu
