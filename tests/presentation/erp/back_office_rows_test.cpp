// The back office's rows as the folders register them: bad rows refused whole, the menu put in
// order by section and place whatever order the folders register in, and each folder's rows and
// entries opening screens of that folder, so that a screen's row cannot drift into another; the
// titles and labels read over the folders' own tables, then the shared one.
#include "core/l10n/text_table.h"
#include "presentation/erp/back_office_rows.h"
#include "presentation/erp/erp_menu.h"
#include "presentation/erp/erp_routes.h"
#include "presentation/navigation/page_registry.h"
#include "shell/feature_pages.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace kelu {

namespace {

// Tests the back office's rows at two levels. Hand-made rows and entries go straight into a
// BackOfficeRows to show what it refuses and how it sorts. Then each feature folder registers into
// a PageRegistry of its own, and the rows, menu entries and titles found there must lead to
// screens and texts of that same registry. The last test registers a small text table by hand and
// reads its titles through the route matcher and the menu model. The language is state shared by
// the whole test program, so the fixture that changes it also puts it back.
std::vector<std::string> patterns(const BackOfficeRows &rows) {
    std::vector<std::string> out;
    for (const ErpRouteRow &row : rows.routes()) out.emplace_back(row.pattern);
    return out;
}

TEST(BackOfficeRows, RefusesABadRowAndKeepsNothingOfItsCall) {
    struct Case {
        const char *name;
        ErpRouteRow bad;
    };
    // Each case breaks one rule of a row. The last one is a fault only because of its neighbour:
    // "/erp/good" is also the first row of the call built below, so the clash lies inside the call
    // and not with a row already held.
    const Case cases[] = {
        {"no pattern", {nullptr, "AScreen", "erpDashboard"}},
        {"outside the back office", {"/shop/things", "AScreen", "erpDashboard"}},
        {"a prefix without its slash", {"/erpthings", "AScreen", "erpDashboard"}},
        {"no screen", {"/erp/things", nullptr, "erpDashboard"}},
        {"no title", {"/erp/things", "AScreen", ""}},
        {"a path the shell declares", {"/erp/price-types", "AScreen", "erpDashboard"}},
        {"a path the same call declares", {"/erp/good", "AScreen", "erpDashboard"}},
    };
    for (const Case &c : cases) {
        BackOfficeRows rows;
        // A fresh object already holds the shell's rows, "/erp/price-types" among them, so the
        // result is compared with this snapshot and not with an empty list.
        const std::vector<std::string> before = patterns(rows);
        // The good row stands before the bad one. If rows were stored while they were being
        // checked, "/erp/good" would stay behind after the throw, and the two checks below would
        // see it.
        const ErpRouteRow call[] = {{"/erp/good", "GoodScreen", "erpDashboard"}, c.bad};
        EXPECT_THROW(rows.addRoutes(call), std::invalid_argument) << c.name;
        EXPECT_EQ(patterns(rows), before) << c.name;
        EXPECT_EQ(matchErpRoute(rows, "/erp/good").kind, ErpRoute::Kind::notFound) << c.name;
    }
}

TEST(BackOfficeRows, RefusesAMenuEntryWithoutIconLabelOrRoute) {
    // In turn: no route, no label, no icon, and a label that is explicitly null. The second and
    // fourth differ in that one leaves the label to the member's default and the other passes a
    // null pointer; both must be refused.
    for (const ErpMenuEntry &bad : {ErpMenuEntry{.icon = "x", .label = "erpUsers"}, ErpMenuEntry{.icon = "x", .route = "/erp/x"},
                                   ErpMenuEntry{.label = "erpUsers", .route = "/erp/x"},
                                   ErpMenuEntry{.icon = "x", .label = nullptr, .route = "/erp/x"}}) {
        BackOfficeRows rows;
        const std::size_t before = rows.menuEntries().size();
        // As with the routes, a sound entry comes first, so an unchanged count shows that the call
        // was dropped whole and not just from the bad entry on.
        const ErpMenuEntry call[] = {{.icon = "x", .label = "erpUsers", .route = "/erp/kept"}, bad};
        EXPECT_THROW(rows.addMenuEntries(call), std::invalid_argument);
        EXPECT_EQ(rows.menuEntries().size(), before);
    }
}

TEST(BackOfficeRows, PutsTheMenuInOrderBySectionThenPlaceThenArrival) {
    BackOfficeRows rows;
    const auto entry = [](ErpSection section, int order, const char *route) {
        return ErpMenuEntry{.section = section, .order = order, .icon = "x", .label = "erpUsers", .route = route};
    };
    // Two folders, each registering its entries out of the menu's order.
    const ErpMenuEntry first[] = {entry(ErpSection::settings, 5, "/erp/a"), entry(ErpSection::main, 30, "/erp/b"),
                                  entry(ErpSection::main, 10, "/erp/c")};
    const ErpMenuEntry second[] = {entry(ErpSection::main, 10, "/erp/d"), entry(ErpSection::pos, 50, "/erp/e"),
                                   entry(ErpSection::main, 20, "/erp/f")};
    rows.addMenuEntries(first);
    rows.addMenuEntries(second);
    std::vector<std::string> routes;
    for (const ErpMenuEntry &item : rows.menuEntries()) routes.emplace_back(item.route);
    // Section decides first, so "/erp/a" comes last with place 5, behind "/erp/e" with place 50,
    // because settings follows pos. Within main the places run 10, 10, 20, 30. "/erp/c" and
    // "/erp/d" share place 10 and keep the order they arrived in, across two separate calls.
    const std::vector<std::string> expected = {"/erp/c", "/erp/d", "/erp/f", "/erp/b", "/erp/e", "/erp/a"};
    EXPECT_EQ(routes, expected);
}

// What a folder's registration adds to the shell's rows, beside the screens it builds.
void expectOwnScreens(const char *folder, void (*registerPages)(PageRegistry &)) {
    PageRegistry registry;
    // New rows are appended behind the shell's, so this count, taken before the folder registers,
    // is the index of the folder's first row. Taken any later, it would skip rows that need
    // checking.
    const std::size_t shellRows = registry.backOffice().routes().size();
    registerPages(registry);
    const std::vector<ErpRouteRow> &routes = registry.backOffice().routes();
    for (std::size_t at = shellRows; at < routes.size(); ++at) {
        const ErpRouteRow &row = routes[at];
        // A redirect has an empty screen name, not a null one: a row with a null screen is refused
        // when added, so reading the first character is sound here.
        if (!*row.screen) continue;  // a redirect
        EXPECT_NE(registry.backOfficePage(row.screen), nullptr) << folder << " routes " << row.pattern << " to " << row.screen;
    }
    for (const ErpMenuEntry &entry : registry.backOffice().menuEntries()) {
        // The entry's route goes through the matcher, as a tapped entry would, so this covers both
        // the address and the row it lands on. Only this folder is registered, so an entry leading
        // to another folder's screen finds no page.
        const ErpRoute route = matchErpRoute(registry.backOffice(), entry.route);
        EXPECT_NE(registry.backOfficePage(route.screen), nullptr) << folder << "'s menu entry " << entry.route;
    }
}

// The folder registered alone gives every title and label of its rows a text: its own tables
// or the shared one hold them, never another folder's.
void expectOwnTitles(const char *folder, void (*registerPages)(PageRegistry &)) {
    PageRegistry registry;
    registerPages(registry);
    const BackOfficeTitles &titles = registry.backOffice().titles();
    for (const ErpRouteRow &row : registry.backOffice().routes()) {
        // Asks has() and not for the text itself, because a key without a text is shown as the key
        // and would look like an answer.
        if (*row.screen) { EXPECT_TRUE(titles.has(row.title)) << folder << " titles " << row.pattern << " " << row.title; }
    }
    for (const ErpMenuEntry &entry : registry.backOffice().menuEntries()) {
        EXPECT_TRUE(titles.has(entry.label)) << folder << " labels " << entry.route << " " << entry.label;
        // An empty group means that the entry stands directly in its section, so there is no key
        // to look up.
        if (*entry.group) { EXPECT_TRUE(titles.has(entry.group)) << folder << " groups " << entry.route << " " << entry.group; }
    }
}

TEST(BackOfficeRows, EachFolderRoutesToTheScreensItBuilds) {
    // With no folders the loop below would pass without having checked anything.
    ASSERT_FALSE(featureFolders().empty());
    for (const FeatureFolder &folder : featureFolders()) expectOwnScreens(folder.name, folder.registerPages);
}

TEST(BackOfficeRows, EachFolderHoldsTheTitlesOfItsOwnRows) {
    for (const FeatureFolder &folder : featureFolders()) expectOwnTitles(folder.name, folder.registerPages);
}

class BackOfficeTitlesTest : public ::testing::Test {
protected:
    // The language set by TextTable::use outlives the test that set it. Without this, later tests
    // that compare Arabic titles would depend on the order in which the tests run.
    void TearDown() override { TextTable::use(AppLanguage::ar); }
};

TEST_F(BackOfficeTitlesTest, AFoldersTitleIsReadThroughItsTableThenTheSharedOneElseItsKey) {
    // The texts after the key are Arabic, English and Hebrew. The position of a row matters: the
    // checks below read row 0 as the title and row 1 as the label. Static storage keeps the rows
    // and the table alive longer than the registry.
    static const TextRow ownRows[] = {{"tstOwnTitle", "عنوان خاص", "Own title", "כותרת משלו"},
                                      {"tstOwnLabel", "بند خاص", "Own label", "פריט משלו"}};
    static const TextTable own(ownRows);
    PageRegistry registry;
    const ErpRouteRow routes[] = {{"/erp/own", "OwnScreen", "tstOwnTitle"},
                                  {"/erp/shared", "SharedScreen", "erpAccountsList"},
                                  {"/erp/lost", "LostScreen", "tstNoTableHoldsThis"}};
    // Neither entry gives a place, so they tie and keep this order; items[0] and items[1] below
    // rely on it.
    const ErpMenuEntry entries[] = {{.section = ErpSection::main, .icon = "x", .label = "tstOwnLabel", .route = "/erp/own"},
                                    {.section = ErpSection::main, .icon = "x", .label = "tstNoTableHoldsThis", .route = "/erp/lost"}};
    registry.addBackOfficeRoutes(routes);
    registry.addMenuEntries(entries);
    const BackOfficeRows &rows = registry.backOffice();
    // Before the folder's table is registered its keys show as themselves.
    EXPECT_EQ(matchErpRoute(rows, "/erp/own").title, "tstOwnTitle");
    EXPECT_FALSE(rows.titles().has("tstOwnTitle"));
    // The table arrives after the rows that use its keys. The checks below read through the same
    // rows, so they show that a title is looked up when asked for and not fixed when its row is
    // added.
    registry.addTexts("OwnTexts", own);

    // A session without a single grant is enough, since neither entry sets a condition. It still
    // has to be passed, because a null session gives no menu at all.
    AppSession session;
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en), AppLanguage(AppLanguage::he)}) {
        TextTable::use(language);
        const std::string at = language.code().toStdString();
        EXPECT_EQ(matchErpRoute(rows, "/erp/own").title, own.textAt(language, 0).toStdString()) << at;
        EXPECT_EQ(matchErpRoute(rows, "/erp/shared").title, rows.titles().text("erpAccountsList")) << at;
        // Needed beside the line above: if the shared table lacked the key, both sides there would
        // give the bare key and still be equal.
        EXPECT_NE(matchErpRoute(rows, "/erp/shared").title, "erpAccountsList") << at;
        EXPECT_EQ(matchErpRoute(rows, "/erp/lost").title, "tstNoTableHoldsThis") << at;
        const std::vector<ErpMenuSection> sections = erpMenuSections(rows, &session);
        ASSERT_EQ(sections.size(), 1u) << at;
        ASSERT_EQ(sections[0].items.size(), 2u) << at;
        EXPECT_EQ(sections[0].items[0].label, own.textAt(language, 1).toStdString()) << at;
        EXPECT_EQ(sections[0].items[1].label, "tstNoTableHoldsThis") << at;
    }
    // Only this call tells a missing text from a present one: the lost key is displayed like a
    // title, yet has() answers false for it. The shared table's keys count as held too, as the
    // section's title shows.
    EXPECT_TRUE(rows.titles().has("tstOwnTitle"));
    EXPECT_TRUE(rows.titles().has("erpSectionMain"));
    EXPECT_FALSE(rows.titles().has("tstNoTableHoldsThis"));
}

}  // namespace

}  // namespace kelu
