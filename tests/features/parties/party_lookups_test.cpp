// The areas, account groups and salesmen on the lookup screen against the demo tenant: an
// account group's edit reads it again and keeps its price list (an add sends none); a salesman
// is made from a name (and a mobile when given), his edit shows only the switch and sends his
// party, user and commission back as read just before; a salesman gone meanwhile is a failure
// with nothing sent; the subtitle joins code and commission; the parties' rights gate the
// three screens. Pictures in build/screens/parties.
#include "../catalog/catalog_page_fixture.h"

#include "core/l10n/page_texts.h"
#include "features/parties/party_lookup_texts.h"
#include "features/parties/areas_page.h"
#include "features/parties/party_groups_page.h"
#include "features/parties/salesmen_page.h"
#include "presentation/kit/form_dialog.h"
#include "presentation/kit/form_fields.h"
#include "presentation/kit/form_page.h"
#include "presentation/kit/lookup_page.h"
#include "presentation/kit/snackbar.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kelu {

namespace {

const std::vector<std::string> kPartyRights = {"parties.parties.view", "parties.parties.update"};

class PartyLookupsTest : public CatalogScreenFixture {
protected:
    // The page was built from the base fixture's parties object, so it is deleted before the base
    // tears down. Deleting a null pointer does nothing, which covers a test that ends before its
    // first show.
    void TearDown() override {
        delete screen;
        CatalogScreenFixture::TearDown();
    }
    // Deletes the earlier page, so one test can show several screens in turn. The wait ends on
    // leaving the loading state, whatever follows, so a locked page passes it too. A failed ASSERT
    // here returns from this helper only; the calling test goes on.
    void show(LookupScreenDecl decl, const AppSession &session, QSize size = {900, 600}) {
        delete screen;
        screen = new LookupPage(std::move(decl), session);
        screen->resize(size);
        screen->show();
        ASSERT_TRUE(pumpUntil([&] { return screen->state() != Page::State::loading; }));
    }
    // The optional says which click to make: a number clicks that row's card, and row 0 counts as
    // a row because the test is for presence, not for zero. With nullopt the add button is
    // clicked. The dialog has to be up as soon as the click returns, since nothing is pumped here;
    // otherwise the result is null and callers must check it.
    FormPage *open(std::optional<int> row) {
        if (row) QTest::mouseClick(screen->rowCard(*row), Qt::LeftButton);
        else QTest::mouseClick(screen->addButton(), Qt::LeftButton);
        auto *dialog = shownTopLevel<FormDialog>();
        return dialog ? dialog->page() : nullptr;
    }
    // The cast gives null when the form has no such editor as well as when the editor is of
    // another type. Tests rely on that null to show that a field is left out of the form.
    static QLineEdit *line(FormPage *form, const char *key) { return qobject_cast<QLineEdit *>(form->form()->editor(key)); }
    static QCheckBox *toggle(FormPage *form) { return qobject_cast<QCheckBox *>(form->form()->editor("is_active")); }

    LookupPage *screen = nullptr;
};

TEST_F(PartyLookupsTest, AnAccountGroupsEditKeepsItsPriceListAndAnAddSendsNone) {
    // The 77 is not typed anywhere in this test, so finding it in the sent body shows that it came
    // from the stored group.
    const Json group = store->add("party-groups", Json{{"name", "الجملة"}, {"price_list_id", 77}, {"is_active", true}});
    show(features::parties::partyGroupsScreen(parties), sessionWith(kPartyRights));
    FormPage *form = open(0);
    ASSERT_NE(form, nullptr);
    toggle(form)->setChecked(false);
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    // The dialog closing marks the end of the save; the body is looked up only after that.
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<FormDialog>() == nullptr; }));
    const QString path = QStringLiteral("/party-groups/%1").arg(asInt(group["id"]));
    ASSERT_EQ(bodies("PUT", path).size(), 1u);
    EXPECT_EQ(bodies("PUT", path).front(), Json::parse(R"({"name":"الجملة","price_list_id":77,"is_active":false})"));
    // The group was read again just before the write.
    const QList<StandInRequest> &all = api.requests();
    // The loop runs to the end, so this holds the index of the last PUT. Requiring more than 1
    // means at least two requests came before it: with the PUT at index 2, the GET at index 1
    // cannot be the list's first load at index 0.
    int put = -1;
    for (int i = 0; i < all.size(); ++i) {
        if (all[i].method == "PUT") put = i;
    }
    ASSERT_GT(put, 1);
    EXPECT_EQ(all[put - 1].method, QByteArray("GET"));
    EXPECT_EQ(all[put - 1].path, QStringLiteral("/api/v2/party-groups"));

    // The add button is clicked only once the list shows content again after the save.
    ASSERT_TRUE(pumpUntil([&] { return screen->state() == Page::State::content; }));
    form = open(std::nullopt);
    ASSERT_NE(form, nullptr);
    QTest::keyClicks(line(form, "name"), QStringLiteral("Staff"));
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<FormDialog>() == nullptr; }));
    // The switch was left alone and goes as true, while the price list key is absent altogether
    // rather than sent as null.
    EXPECT_EQ(bodies("POST", QStringLiteral("/party-groups")).front(), Json::parse(R"({"name":"Staff","is_active":true})"));
}

TEST_F(PartyLookupsTest, ASalesmanIsMadeFromANameAndHisEditSendsWhatTheServerHolds) {
    // This salesman has both a code and a commission, so both halves of the subtitle are filled.
    // The next one has neither, and his card is expected to have no subtitle label at all, not an
    // empty one.
    const Json salesman = store->add("salesmen", Json{{"party_id", 5}, {"name", "سامي"}, {"code", "S1"}, {"user_id", 9},
                                                      {"commission_rule", Json{{"type", "percent"}, {"rate", 5}}}, {"is_active", true}});
    store->add("salesmen", Json{{"party_id", 6}, {"name", "رنا"}, {"is_active", false}});
    show(features::parties::salesmenScreen(parties), sessionWith(kPartyRights));
    ASSERT_EQ(screen->rows().size(), 2u);
    EXPECT_EQ(screen->rowCard(0)->findChild<QLabel *>(QStringLiteral("rowSubtitle"))->text(), QStringLiteral("S1 • عمولة 5.0%"));
    EXPECT_EQ(screen->rowCard(1)->findChild<QLabel *>(QStringLiteral("rowSubtitle")), nullptr);

    // The new salesman's form: name, mobile and the switch; an empty mobile is not sent.
    FormPage *form = open(std::nullopt);
    ASSERT_NE(form, nullptr);
    EXPECT_NE(line(form, "mobile"), nullptr);
    QTest::keyClicks(line(form, "name"), QStringLiteral("Omar"));
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<FormDialog>() == nullptr; }));
    // Only the name was typed, and only the name is sent: the untouched switch adds no key to the
    // body either.
    EXPECT_EQ(bodies("POST", QStringLiteral("/salesmen")).front(), Json::parse(R"({"name":"Omar"})"));
    // The state alone could still be the content from before the reload, so the wait also asks for
    // the third row: two seeded and the one just made.
    ASSERT_TRUE(pumpUntil([&] { return screen->state() == Page::State::content && screen->rows().size() == 3; }));

    // The edit: only the switch; the body is the record as the server holds it now.
    store->find("salesmen", asInt(salesman["id"]))->operator[]("user_id") = 10;
    form = open(0);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(line(form, "name"), nullptr);
    EXPECT_EQ(line(form, "mobile"), nullptr);
    toggle(form)->setChecked(false);
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<FormDialog>() == nullptr; }));
    EXPECT_EQ(bodies("PUT", QStringLiteral("/salesmen/%1").arg(asInt(salesman["id"]))).front(),
              Json::parse(R"({"party_id":5,"user_id":10,"is_active":false,"commission_rule":{"type":"percent","rate":5.0}})"));
}

TEST_F(PartyLookupsTest, ASalesmanGoneFromTheServerIsAFailureAndNothingIsSent) {
    const Json salesman = store->add("salesmen", Json{{"party_id", 5}, {"name", "سامي"}, {"is_active", true}});
    show(features::parties::salesmenScreen(parties), sessionWith(kPartyRights));
    FormPage *form = open(0);
    ASSERT_NE(form, nullptr);
    // He is removed only after the form is open, so the row and the form exist and the save is the
    // first step to find him gone.
    store->remove("salesmen", asInt(salesman["id"]));
    toggle(form)->setChecked(false);
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    // The wait is for the form to stop being busy, not for the dialog to close, because after this
    // failure the dialog has to stay.
    ASSERT_TRUE(pumpUntil([&] { return !form->busy(); }));
    EXPECT_EQ(asked("PUT", QStringLiteral("/salesmen/%1").arg(asInt(salesman["id"]))), 0);
    ASSERT_NE(shownTopLevel<FormDialog>(), nullptr);
    // The message is looked for on the dialog itself, not on the list page behind it.
    Snackbar *snack = Snackbar::showingOn(shownTopLevel<FormDialog>());
    ASSERT_NE(snack, nullptr);
    EXPECT_EQ(snack->kind(), SnackKind::error);
    EXPECT_EQ(snack->message(), PartyLookupTexts::salesmanGone());
}

TEST_F(PartyLookupsTest, ThePartiesRightsGateTheThreeScreens) {
    // Each declaration is shown twice under different rights. The show helper takes it by value,
    // so moving it into the page leaves the loop's own copy whole for the second showing.
    for (const auto &decl : {features::parties::areasScreen(parties), features::parties::partyGroupsScreen(parties),
                             features::parties::salesmenScreen(parties)}) {
        show(decl, sessionWith({"catalog.items.view", "catalog.items.update"}));
        EXPECT_EQ(screen->state(), Page::State::locked) << decl.objectName.toStdString();
        // The view right alone opens the screen but gives no add button; the button is missing,
        // not just disabled.
        show(decl, sessionWith({"parties.parties.view"}));
        EXPECT_NE(screen->state(), Page::State::locked);
        EXPECT_EQ(screen->addButton(), nullptr);
    }
    // The areas screen was shown twice, once locked and once open, yet there is a single GET, so
    // the locked showing asked the server for nothing.
    EXPECT_EQ(asked("GET", QStringLiteral("/areas")), 1);
}

TEST_F(PartyLookupsTest, AnAreaIsAddedAndStopped) {
    show(features::parties::areasScreen(parties), sessionWith(kPartyRights));
    FormPage *form = open(std::nullopt);
    ASSERT_NE(form, nullptr);
    QTest::keyClicks(line(form, "name"), QStringLiteral("Jenin"));
    toggle(form)->setChecked(false);
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    // No area was seeded, so one row can appear only after the save has gone through and the list
    // has been read again. The row shows as well that a stopped area stays listed.
    ASSERT_TRUE(pumpUntil([&] { return screen->state() == Page::State::content && screen->rows().size() == 1; }));
    EXPECT_EQ(bodies("POST", QStringLiteral("/areas")).front(), Json::parse(R"({"name":"Jenin","is_active":false})"));
    EXPECT_NE(screen->rowCard(0)->findChild<QWidget *>(QStringLiteral("stoppedChip")), nullptr);
}

TEST_F(PartyLookupsTest, Pictures) {
    // A fixed day keeps the seeded company from depending on the date of the run.
    seedDemoCompany(*store, calendarDay(2026, 3, 15));
    // Each entry holds a function rather than a ready declaration, so that a new one is built for
    // each picture and can be moved into its page.
    const std::vector<std::pair<QString, std::function<LookupScreenDecl()>>> screens = {
        {QStringLiteral("areas"), [&] { return features::parties::areasScreen(parties); }},
        {QStringLiteral("party-groups"), [&] { return features::parties::partyGroupsScreen(parties); }},
        {QStringLiteral("salesmen"), [&] { return features::parties::salesmenScreen(parties); }},
    };
    for (const auto &[name, decl] : screens) {
        // The callback gets the size to draw and returns the page to be pictured. The fixture
        // keeps hold of that page: the next show or TearDown deletes it.
        pictures(QStringLiteral("parties"), name, [&](QSize size) -> QWidget * {
            show(decl(), sessionWith(kPartyRights), size);
            return screen;
        });
    }
}

}  // namespace

}  // namespace kelu
