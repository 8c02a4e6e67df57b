// The item groups against the demo tenant: the tree with an orphan and a cycle, the counts in
// the subtitle, the toggle sending the group back as the server holds it with its state inverted
// (a group removed meanwhile is told and nothing is sent), the dialog
// (a new group's defaults, the order read as a whole number, the server's 422 under each field
// it names with the dialog kept), a refused picture told, the right gating the menu and the add button.
// Pictures in build/screens/catalog.
#include "catalog_page_fixture.h"

#include "features/catalog/catalog_texts.h"
#include "features/catalog/catalog_card.h"
#include "features/catalog/group_form_dialog.h"
#include "features/catalog/groups_page.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/snackbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kelu {

namespace {

using features::catalog::GroupsPage;

// The rights the tests here run with unless they check gating; with the view right alone the cards
// have no menu and the page has no add button.
const std::vector<std::string> kGroupRights = {"catalog.groups.view", "catalog.groups.update"};

class GroupsScreenTest : public CatalogScreenFixture {
protected:
    // The page has no parent widget, so the fixture owns it. It goes first, while the API objects
    // and the demo tenant it works with still stand.
    void TearDown() override {
        delete screen;
        CatalogScreenFixture::TearDown();
    }
    // Replaces the page of an earlier call, so pointers to its cards are dead afterwards. The wait
    // ends on any state but loading, so a test that needs content must check for it. A failed
    // ASSERT here leaves only this helper, not the calling test.
    void show(const AppSession &session, QSize size = {900, 700}) {
        delete screen;
        // The last argument takes the place of the file picker. It reads picked when the page
        // asks, not when the page is built, so a test may set the path after show().
        screen = new GroupsPage(catalog, session, [this]() -> QCoro::Task<std::optional<QString>> { std::optional<QString> kept = picked; co_return kept; });
        screen->resize(size);
        screen->show();
        ASSERT_TRUE(pumpUntil([&] { return screen->state() != Page::State::loading; }));
    }
    // Stores a group with every field filled in and returns the id the store gave it. Entries of
    // extra are written last and so win over the defaults; a nullptr parent becomes JSON null, a
    // group at the top.
    std::int64_t addGroup(const char *name, Json parent, Json extra = Json::object()) {
        Json group{{"name", name}, {"parent_id", parent}, {"code", nullptr}, {"name_en", nullptr}, {"sort", 0},
                   {"default_tax_group_id", nullptr}, {"is_active", true}};
        for (const auto &[key, value] : extra.items()) group[key] = value;
        return asInt(store->add("item-groups", group)["id"]);
    }
    // Read from the cards as drawn rather than from groups(), so it checks what the user sees, in
    // the order of the cards.
    std::vector<std::pair<QString, int>> tree() const {
        std::vector<std::pair<QString, int>> out;
        for (const auto &[card, depth] : screen->cards()) out.emplace_back(card->titleLabel()->text(), depth);
        return out;
    }
    // Gives the first card with this title, or null when there is none; titles within one test
    // must therefore differ.
    features::catalog::CatalogCard *card(const QString &title) const {
        for (const auto &[each, depth] : screen->cards()) {
            if (each->titleLabel()->text() == title) return each;
        }
        return nullptr;
    }
    // Looked up anew at each call, so it turns null once the dialog has closed. Waits rely on
    // that, and nothing here keeps a pointer to a dialog that may be gone.
    features::catalog::GroupFormDialog *dialog() const { return shownTopLevel<features::catalog::GroupFormDialog>(); }

    GroupsPage *screen = nullptr;
    std::optional<QString> picked;
};

TEST_F(GroupsScreenTest, TheTreeShowsOrphansAndCyclesAtTheTopAfterIt) {
    const std::int64_t a = addGroup("A", nullptr, Json{{"code", "GA"}});
    addGroup("B", a);
    const std::int64_t x = addGroup("X", nullptr);
    const std::int64_t y = addGroup("Y", x);
    // The cycle can only be closed now: Y needed X's id to be stored, and X needs Y's.
    store->find("item-groups", x)->operator[]("parent_id") = y;  // X and Y are each other's parent
    // No stored group has this id, which makes the group an orphan.
    addGroup("Orphan", 424242);
    store->add("items", Json{{"name", "i"}, {"group_id", a}});
    show(sessionWith(kGroupRights));
    EXPECT_EQ(tree(), (std::vector<std::pair<QString, int>>{{"A", 0}, {"B", 1}, {"X", 0}, {"Y", 0}, {"Orphan", 0}}));
    // A has a code, one item and one child, so all three parts appear. B has neither code nor
    // children: those parts are left out, but the item count stays even at 0.
    EXPECT_EQ(card("A")->subtitleLabel()->text(),
              QStringLiteral("GA • 1") + CatalogTexts::itemsCount() + QStringLiteral(" • 1") + CatalogTexts::subgroupsCount());
    EXPECT_EQ(card("B")->subtitleLabel()->text(), QStringLiteral("0") + CatalogTexts::itemsCount());
}

TEST_F(GroupsScreenTest, TheToggleSendsTheGroupBackAsTheServerHoldsItWithItsStateInverted) {
    const std::int64_t tax = asInt(store->add("tax-groups", Json{{"name", "VAT"}, {"total_rate", 16}})["id"]);
    // Every field gets a value of its own, so one that the toggle dropped or reset would show in
    // the body compared below.
    const std::int64_t id = addGroup("Dairy", nullptr, Json{{"code", "D1"}, {"name_en", "Milk"}, {"sort", 4}, {"default_tax_group_id", tax}});
    show(sessionWith(kGroupRights));
    // Another user renames the group after this list was loaded: the toggle keeps the new name.
    store->find("item-groups", id)->operator[]("name_en") = "Dairy";
    // The group passed in is the page's loaded copy, which still says "Milk". The body expected
    // below says "Dairy", so the toggle must take its fields from the server and not from this
    // argument.
    screen->toggle(screen->groups().front());
    ConfirmDialog *question = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (question = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    question->accept();
    // Both conditions are needed: the PUT is counted when it reaches the server, which can be
    // before the page has finished with the reply.
    ASSERT_TRUE(pumpUntil([&] { return asked("PUT", QStringLiteral("/item-groups/%1").arg(id)) == 1 && screen->state() == Page::State::content; }));
    EXPECT_EQ(bodies("PUT", QStringLiteral("/item-groups/%1").arg(id)).front(),
              Json::parse(QStringLiteral(R"({"name":"Dairy","name_en":"Dairy","code":"D1","parent_id":null,"sort":4,
                                             "default_tax_group_id":%1,"is_active":false})").arg(tax).toStdString()));
    // The list itself must show the new state too, which proves that the page took over the result
    // and did not only send it.
    ASSERT_TRUE(pumpUntil([&] { return !screen->groups().empty() && !screen->groups().front().isActive; }));
}

TEST_F(GroupsScreenTest, AToggleOfAGroupRemovedMeanwhileSendsNothingAndSaysSo) {
    const std::int64_t id = addGroup("Dairy", nullptr);
    show(sessionWith(kGroupRights));
    // Removed only after the page has loaded, so the card is still there to be toggled and the
    // question still comes.
    store->remove("item-groups", id);
    screen->toggle(screen->groups().front());
    ConfirmDialog *question = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (question = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    question->accept();
    ASSERT_TRUE(pumpUntil([&] { return Snackbar::showingOn(screen) != nullptr; }));
    EXPECT_EQ(Snackbar::showingOn(screen)->kind(), SnackKind::error);
    EXPECT_EQ(Snackbar::showingOn(screen)->message(), CatalogTexts::groupGone());
    // Counted after the message has appeared, when the attempt is over; an earlier count of 0
    // would prove nothing.
    EXPECT_EQ(asked("PUT", QStringLiteral("/item-groups/%1").arg(id)), 0);
}

TEST_F(GroupsScreenTest, TheDialogSendsItsBodyAndKeepsTheServersRefusalUnderTheField) {
    const std::int64_t parent = addGroup("Food", nullptr);
    show(sessionWith(kGroupRights));
    QTest::mouseClick(screen->addButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->field("sort")->text(), QStringLiteral("0"));
    EXPECT_TRUE(dialog()->statusSwitch()->isChecked());
    EXPECT_EQ(dialog()->parentChoice()->currentText(), CatalogTexts::mainGroup());
    // The name is still empty. The check answers at once, without a wait, and stops the save
    // before any request.
    dialog()->submit();
    EXPECT_EQ(dialog()->fieldError("name"), CatalogTexts::enterName());
    EXPECT_EQ(asked("POST", QStringLiteral("/item-groups")), 0);

    QTest::keyClicks(dialog()->field("name"), QStringLiteral("Cheese"));
    // A letter typed into a field that holds "0" must not spoil the order: the body checked below
    // still carries the whole number 0.
    QTest::keyClicks(dialog()->field("sort"), QStringLiteral("x"));
    const int at = dialog()->parentChoice()->findData(qlonglong(parent));
    dialog()->parentChoice()->setCurrentIndex(at);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand.
    emit dialog()->parentChoice()->activated(at);
    Json errors = {{"code", Json::array({"الرمز مستخدم"})}};
    // A queued reply answers one request in place of the store's route. Two are queued in this
    // test, so the third save reaches the store and succeeds.
    api.enqueue("POST", QStringLiteral("/api/v2/item-groups"),
                StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("البيانات المدخلة غير صالحة"), Json::object(), errors));
    QTest::mouseClick(dialog()->saveButton(), Qt::LeftButton);
    // The dialog is tested first because the lookup gives null if the save had closed it; an
    // enabled button on a live dialog means the refusal was handled.
    ASSERT_TRUE(pumpUntil([&] { return dialog() && dialog()->saveButton()->isEnabled(); }));
    EXPECT_EQ(dialog()->fieldError("code"), QStringLiteral("الرمز مستخدم"));
    // Every field's error stands under it, the order's and the tax group's too.
    errors = {{"sort", Json::array({"الترتيب خارج المدى"})}, {"default_tax_group_id", Json::array({"مجموعة غير موجودة"})}};
    api.enqueue("POST", QStringLiteral("/api/v2/item-groups"),
                StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("البيانات المدخلة غير صالحة"), Json::object(), errors));
    QTest::mouseClick(dialog()->saveButton(), Qt::LeftButton);
    // The enabled button alone could still be the state before this second save, so the wait also
    // asks for the error only the new reply brings.
    ASSERT_TRUE(pumpUntil([&] { return dialog() && dialog()->saveButton()->isEnabled() && !dialog()->fieldError("sort").isEmpty(); }));
    EXPECT_EQ(dialog()->fieldError("sort"), QStringLiteral("الترتيب خارج المدى"));
    EXPECT_EQ(dialog()->fieldError("default_tax_group_id"), QStringLiteral("مجموعة غير موجودة"));
    // The error of the first refusal must not outlive the second, which does not name the code.
    EXPECT_TRUE(dialog()->fieldError("code").isEmpty());
    // This is the body of the first of the refused saves. Fields left empty go as null, not as
    // empty strings.
    EXPECT_EQ(bodies("POST", QStringLiteral("/item-groups")).front(),
              Json::parse(QStringLiteral(R"({"name":"Cheese","name_en":null,"code":null,"parent_id":%1,"sort":0,
                                             "default_tax_group_id":null,"is_active":true})").arg(parent).toStdString()));
    // No reply is queued any more: the store adds the group, the dialog closes and the list
    // reloads with it.
    QTest::mouseClick(dialog()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return dialog() == nullptr; }));
    ASSERT_TRUE(pumpUntil([&] { return screen->state() == Page::State::content && screen->groups().size() == 2; }));
    EXPECT_EQ(tree(), (std::vector<std::pair<QString, int>>{{"Food", 0}, {"Cheese", 1}}));
}

// An orphan's parent is no choice of the dialog: it shows the main group, and a save that did
// not touch it sends the parent back as the server holds it.
TEST_F(GroupsScreenTest, AnEditedOrphanKeepsTheParentTheDialogCannotShow) {
    const std::int64_t orphan = addGroup("Orphan", 424242, Json{{"sort", 4}});
    show(sessionWith(kGroupRights));
    screen->openForm(screen->groups().front());
    ASSERT_TRUE(pumpUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->parentChoice()->currentText(), CatalogTexts::mainGroup());
    EXPECT_EQ(dialog()->field("sort")->text(), QStringLiteral("4"));
    // The code is the only field touched, so any other difference in the body would come from the
    // dialog itself, above all a parent_id turned to null.
    QTest::keyClicks(dialog()->field("code"), QStringLiteral("OR"));
    QTest::mouseClick(dialog()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return dialog() == nullptr; }));
    EXPECT_EQ(bodies("PUT", QStringLiteral("/item-groups/%1").arg(orphan)).front(),
              (Json{{"name", "Orphan"}, {"name_en", nullptr}, {"code", "OR"}, {"parent_id", 424242}, {"sort", 4},
                    {"default_tax_group_id", nullptr}, {"is_active", true}}));
}

TEST_F(GroupsScreenTest, ARefusedPictureIsToldAndTheRightGatesTheMenu) {
    const std::int64_t id = addGroup("Food", nullptr);
    show(sessionWith(kGroupRights));
    ASSERT_NE(card("Food")->menuButton(), nullptr);
    std::vector<QString> labels;
    for (const auto &entry : card("Food")->menu()) labels.push_back(entry.label);
    // The order of the entries counts. The group is active, so the menu offers to deactivate it.
    EXPECT_EQ(labels, (std::vector<QString>{CatalogTexts::edit(), CatalogTexts::addImage(), CatalogTexts::deactivate(), CatalogTexts::remove()}));

    // The picture the picker gives cannot be read: the failure is told and nothing reloads.
    picked = QStringLiteral("/nonexistent/picture.png");
    screen->pickImage(screen->groups().front());
    ASSERT_TRUE(pumpUntil([&] { return Snackbar::showingOn(screen) != nullptr; }));
    EXPECT_EQ(Snackbar::showingOn(screen)->kind(), SnackKind::error);
    EXPECT_EQ(asked("POST", QStringLiteral("/item-groups/%1/image").arg(id)), 0);

    // This deletes the first page, so card() and addButton() below look at the page built with the
    // view right only.
    show(sessionWith({"catalog.groups.view"}));
    EXPECT_EQ(card("Food")->menuButton(), nullptr);
    EXPECT_EQ(screen->addButton(), nullptr);
}

TEST_F(GroupsScreenTest, Pictures) {
    // A fixed day keeps the seeded data from depending on the date of the run.
    seedDemoCompany(*store, calendarDay(2026, 3, 15));
    // The page is built again for every picture, because pictures() sets language and theme just
    // before each call.
    pictures(QStringLiteral("catalog"), QStringLiteral("groups"), [&](QSize size) -> QWidget * {
        show(sessionWith(kGroupRights), size);
        return screen;
    });
    show(sessionWith(kGroupRights));
    screen->openForm(screen->groups().front());
    ASSERT_TRUE(pumpUntil([&] { return dialog() != nullptr; }));
    // Lets pending layout and paint events run before the dialog is grabbed.
    for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
    EXPECT_TRUE(dialog()->grab().save(QStringLiteral(KELU_BUILD_DIR "/screens/catalog/group-dialog-ar.png")));
}

}  // namespace

}  // namespace kelu
