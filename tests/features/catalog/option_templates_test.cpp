// The option library against the demo tenant: the rows (summary, the linked chip, the menu
// with sync only for a template items carry), read-only without the update right, a new
// template sent last with its body, an edited one keeping its stopped values, the apply
// dialog (apply enabled by a group or an item, a chosen item disabled among later results, the
// count told, "nothing new" for 0), the sync telling how many items it updated and the delete
// question naming the linked items. Pictures in build/screens/catalog.
#include "catalog_page_fixture.h"
#include "../../presentation/kit/typed_keys.h"

#include "features/catalog/option_texts.h"
#include "features/catalog/catalog_card.h"
#include "features/catalog/option_apply_dialog.h"
#include "features/catalog/option_group_editor.h"
#include "features/catalog/option_template_form.h"
#include "features/catalog/option_templates_page.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/snackbar.h"
#include "presentation/navigation/desk_commands.h"
#include "presentation/navigation/page_stack.h"
#include "support/tenant_routes_options.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace kelu {

namespace {

using features::catalog::CatalogCard;
using features::catalog::OptionApplyDialog;
using features::catalog::OptionTemplateForm;
using features::catalog::OptionTemplatesPage;

// Both rights together let the page change the library; the read-only check passes
// catalog.items.view alone.
const std::vector<std::string> kLibraryRights = {"catalog.items.view", "catalog.items.update"};

class OptionTemplatesTest : public CatalogScreenFixture {
protected:
    void SetUp() override {
        CatalogScreenFixture::SetUp();
        // The four items share this one group, so applying a template to the group reaches 4 of
        // them.
        const Json group = store->add("item-groups", Json{{"name", "المشاوي"}, {"is_active", true}});
        for (int n = 1; n <= 4; ++n) {
            itemIds.push_back(asInt(store->add("items", Json{{"sku", "M" + std::to_string(n)}, {"name", "وجبة " + std::to_string(n)},
                                                             {"group_id", group["id"]}})["id"]));
        }
        groupId = asInt(group["id"]);
        // Gives three templates. The tests rely on the first being linked to 3 items and required,
        // and on the extras template being linked to none with three values.
        seedDemoOptions(*store);
    }
    // Deleting the stack is enough for the pages, which were pushed on it. It goes before the base
    // TearDown, while what the base set up is still there for the page, and deleting null is
    // harmless when a test showed nothing.
    void TearDown() override {
        delete stack;
        CatalogScreenFixture::TearDown();
    }
    // May be called again within a test. The earlier stack goes first, so page and card pointers
    // taken before the call must not be used after it. The wait ends on any state but loading, not
    // just on content.
    void show(const AppSession &session, QSize size = {900, 700}) {
        delete stack;
        stack = new PageStack;
        screen = new OptionTemplatesPage(catalog, session);
        stack->push(screen);
        stack->resize(size);
        stack->show();
        ASSERT_TRUE(pumpUntil([&] { return screen->state() != Page::State::loading; }));
    }
    // Matches the whole title and returns null when no row has it. Tests ask again after a refresh
    // or a second show instead of keeping the pointer.
    CatalogCard *card(const std::string &name) const {
        for (CatalogCard *card : screen->cards()) {
            if (card->titleLabel()->text() == QString::fromStdString(name)) return card;
        }
        return nullptr;
    }
    // Keeps the menu's order, so comparing with a list checks the order of the entries as well as
    // which ones are there.
    QStringList menuTexts(CatalogCard *card) const {
        QStringList out;
        for (const auto &entry : card->menu()) out << entry.label;
        return out;
    }
    // Calls the entry's action directly, without opening a popup. It returns right after the call,
    // so the loop does not go on over a menu the action may have changed. A missing label is
    // recorded as a failure, not passed over.
    void runMenu(CatalogCard *card, const QString &label) {
        for (const auto &entry : card->menu()) {
            if (entry.label == label) {
                entry.run();
                return;
            }
        }
        ADD_FAILURE() << label.toStdString();
    }
    // Waits for a visible top-level widget of type T. EXPECT is used because a gtest ASSERT cannot
    // return from a function that gives a value; on a time-out the failure is recorded and null
    // comes back, which is why callers check it.
    template <typename T>
    T *shown() {
        T *widget = nullptr;
        EXPECT_TRUE(pumpUntil([&] { return (widget = shownTopLevel<T>()) != nullptr; }));
        return widget;
    }
    // Reads what the page has loaded, not the store, so it shows a change only after the page has
    // refreshed. An unknown name gives an empty template with no values, and a wait on its value
    // count simply goes on.
    rest::OptionTemplate stored(const std::string &name) const {
        for (const rest::OptionTemplate &entry : screen->templates()) {
            if (entry.name == name) return entry;
        }
        return {};
    }

    // Null until the first show, which replaces it together with the screen.
    PageStack *stack = nullptr;
    OptionTemplatesPage *screen = nullptr;
    // In the order of creation: itemIds[0] is the item with SKU M1.
    std::vector<std::int64_t> itemIds;
    std::int64_t groupId = 0;
};

TEST_F(OptionTemplatesTest, TheRowsShowTheSummaryTheLinkedItemsAndTheMenuThatApplies) {
    show(sessionWith(kLibraryRights));
    ASSERT_EQ(screen->cards().size(), 3u);
    CatalogCard *size = card("الحجم");
    CatalogCard *extras = card("الإضافات");
    ASSERT_NE(size, nullptr);
    ASSERT_NE(extras, nullptr);
    // The parts run in a fixed order: kind, required, then the value labels joined by the Arabic
    // comma.
    EXPECT_EQ(size->subtitleLabel()->text(), OptionTexts::optionsSingleSummary() + QStringLiteral(" • ") + OptionTexts::optionsRequired() +
                                                 QStringLiteral(" • صغير، وسط، كبير"));
    // This one is not required, so that part is left out and the limit of 3 follows the kind
    // directly.
    EXPECT_EQ(extras->subtitleLabel()->text(), OptionTexts::optionsMultipleUpTo() + QStringLiteral("3 • جبنة إضافية، فطر، زيتون"));
    EXPECT_EQ(size->findChild<StatusChip *>(QStringLiteral("linkedChip"))->label(), QStringLiteral("3") + OptionTexts::optionsItemsSuffix());
    EXPECT_EQ(extras->findChild<StatusChip *>(QStringLiteral("linkedChip"))->label(), QStringLiteral("0") + OptionTexts::optionsItemsSuffix());
    // Sync stands in this menu because 3 items carry the template; the extras template, with 0,
    // has the same menu without it.
    EXPECT_EQ(menuTexts(size), (QStringList{OptionTexts::optionsEdit(), OptionTexts::optionsApplyToItems(), OptionTexts::optionsSyncItems(),
                                            OptionTexts::optionsDelete()}));
    EXPECT_EQ(menuTexts(extras), (QStringList{OptionTexts::optionsEdit(), OptionTexts::optionsApplyToItems(), OptionTexts::optionsDelete()}));

    // From here the size and extras pointers are gone with the old stack, so the card is looked up
    // anew.
    show(sessionWith({"catalog.items.view"}));
    EXPECT_EQ(screen->addButton(), nullptr);
    EXPECT_TRUE(card("الحجم")->menu().empty());
    QTest::mouseClick(card("الحجم"), Qt::LeftButton);
    // Lets a page opened from a queued event appear before the count is taken; otherwise the check
    // could pass too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(stack->count(), 1);
}

TEST_F(OptionTemplatesTest, ANewTemplateGoesLastAndAnEditedOneKeepsItsStoppedValues) {
    show(sessionWith(kLibraryRights));
    QTest::mouseClick(screen->addButton(), Qt::LeftButton);
    ASSERT_EQ(stack->count(), 2);
    auto *form = qobject_cast<OptionTemplateForm *>(stack->top());
    ASSERT_NE(form, nullptr);
    DeskCommands::invoke(DeskCommand::save);  // blank: refused
    EXPECT_EQ(asked("POST", QStringLiteral("/rst/option-templates")), 0);
    // The spaces around the name are typed on purpose: the body below holds the name without them.
    typeKeys(form->editor()->nameField(), QStringLiteral(" الخبز "));
    typeKeys(form->editor()->valueRows()[0].label, QStringLiteral("أبيض"));
    DeskCommands::invoke(DeskCommand::save);
    // Waits for the form to close and also for the list to come back with the fourth template,
    // since the two need not happen together.
    ASSERT_TRUE(pumpUntil([&] { return stack->count() == 1 && screen->templates().size() == 4u; }));
    // Compares dumped text, so the order of the keys counts too. With three templates there
    // before, the new one gets sort 3; a single choice that is not required is sent with
    // min_select 0 and max_select 1.
    EXPECT_EQ(bodies("POST", QStringLiteral("/rst/option-templates")).back().dump(),
              R"({"name":"الخبز","selection_type":"single","is_required":false,"min_select":0,"max_select":1,"sort":3,"is_active":true,)"
              R"("values":[{"label":"أبيض","price_delta":0.0,"component_item_id":null,"component_qty":null,"is_active":true}]})");

    // A stopped value of a stored template is not shown and goes back as it came.
    Json *extras = nullptr;
    // Loops by reference and keeps a pointer, so the change below lands in the store's own entry
    // and not in a copy.
    for (Json &entry : store->collection("option-templates")) {
        if (entry["name"] == "الإضافات") extras = &entry;
    }
    ASSERT_NE(extras, nullptr);
    (*extras)["values"][2]["is_active"] = false;
    // The store was changed behind the page's back; without a refresh the form would open with the
    // third value still active.
    screen->refresh();
    // The page still holds all three values, the stopped one among them. It is the editor that
    // leaves it out, showing 2 rows.
    ASSERT_TRUE(pumpUntil([&] { return screen->state() == Page::State::content && stored("الإضافات").values.size() == 3u; }));
    QTest::mouseClick(card("الإضافات"), Qt::LeftButton);
    form = qobject_cast<OptionTemplateForm *>(stack->top());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->editor()->valueRows().size(), 2u);
    // The key is added to the price already in the field: 5 typed after 3 makes 35, which is what
    // the body must carry.
    typeKeys(form->editor()->valueRows()[0].price, QStringLiteral("5"));
    DeskCommands::invoke(DeskCommand::save);
    ASSERT_TRUE(pumpUntil([&] { return stack->count() == 1; }));
    const Json sent = bodies("PUT", QStringLiteral("/rst/option-templates/%1").arg(asInt((*extras)["id"]))).back();
    // Two edited rows and the stopped value make three. It keeps its place at index 2, its label
    // and its inactive state.
    ASSERT_EQ(sent["values"].size(), 3u);
    EXPECT_EQ(sent["values"][0]["price_delta"], 35.0);
    EXPECT_EQ(sent["values"][2]["label"], "زيتون");
    EXPECT_EQ(sent["values"][2]["is_active"], false);
    // An edited template keeps its own sort; only a new one is given the last place.
    EXPECT_EQ(sent["sort"], 1);
}

TEST_F(OptionTemplatesTest, ATemplateTheServerMadeButAnsweredAsFailedIsMadeOnceWhenSavedAgain) {
    show(sessionWith(kLibraryRights));
    const std::size_t before = store->collection("option-templates").size();
    QTest::mouseClick(screen->addButton(), Qt::LeftButton);
    auto *form = qobject_cast<OptionTemplateForm *>(stack->top());
    ASSERT_NE(form, nullptr);
    typeKeys(form->editor()->nameField(), QStringLiteral("الخبز"));
    typeKeys(form->editor()->valueRows()[0].label, QStringLiteral("أبيض"));
    // The server makes the template and answers 503: the person sees a failure and saves again.
    store->failAfterNextWrite = true;
    form->save();
    // The request count alone is reached before the answer has been handled. Waiting for saving()
    // to end makes sure the second save is not started during the first.
    ASSERT_TRUE(pumpUntil([&] { return asked("POST", QStringLiteral("/rst/option-templates")) == 1 && !form->saving(); }));
    // The failure leaves the form open for another try, although the store already holds the new
    // template.
    EXPECT_EQ(stack->count(), 2);
    EXPECT_EQ(store->collection("option-templates").size(), before + 1);
    form->save();
    ASSERT_TRUE(pumpUntil([&] { return stack->count() == 1; }));
    // Two requests were sent, yet there is still just one more template than before.
    EXPECT_EQ(store->collection("option-templates").size(), before + 1);
    const auto posts = api.requestsTo("POST", QStringLiteral("/api/v2/rst/option-templates"));
    ASSERT_EQ(posts.size(), 2);
    // The repeated save carries the first one's key; that is how the server knows it as the same
    // creation and does not make a second template. A fresh key for each try would break this.
    EXPECT_EQ(posts.first().header("idempotency-key"), posts.last().header("idempotency-key"));
}

// Its back control leaves an untouched form at once; a changed one asks in the library's words,
// and staying keeps it with what was typed.
TEST_F(OptionTemplatesTest, LeavingAChangedTemplateAsksInTheLibrarysWords) {
    show(sessionWith(kLibraryRights));
    QTest::mouseClick(screen->addButton(), Qt::LeftButton);
    auto *form = qobject_cast<OptionTemplateForm *>(stack->top());
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->backButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return stack->count() == 1; }));

    QTest::mouseClick(screen->addButton(), Qt::LeftButton);
    // The first form left the stack, so the pointer has to be taken from the new top.
    form = qobject_cast<OptionTemplateForm *>(stack->top());
    ASSERT_NE(form, nullptr);
    typeKeys(form->editor()->nameField(), QStringLiteral("الخبز"));
    QTest::mouseClick(form->backButton(), Qt::LeftButton);
    auto *ask = shown<ConfirmDialog>();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->windowTitle(), OptionTexts::optionsUnsavedTitle());
    EXPECT_EQ(ask->confirmButton()->text(), OptionTexts::optionsLeave());
    // Rejecting means staying: the form remains on the stack with the typed name.
    ask->reject();
    QCoreApplication::processEvents();
    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(form->editor()->nameField()->text(), QStringLiteral("الخبز"));
    QTest::mouseClick(form->backButton(), Qt::LeftButton);
    ask = shown<ConfirmDialog>();
    ASSERT_NE(ask, nullptr);
    ask->accept();
    ASSERT_TRUE(pumpUntil([&] { return stack->count() == 1; }));
    // Leaving drops the changes; nothing was sent on the way out.
    EXPECT_EQ(asked("POST", QStringLiteral("/rst/option-templates")), 0);
}

TEST_F(OptionTemplatesTest, TheApplyDialogAddsToAGroupAndToChosenItems) {
    show(sessionWith(kLibraryRights));
    runMenu(card("الإضافات"), OptionTexts::optionsApplyToItems());
    auto *dialog = shown<OptionApplyDialog>();
    ASSERT_NE(dialog, nullptr);
    // The groups come by a request of their own, and findData below can find one only after they
    // are loaded.
    ASSERT_TRUE(pumpUntil([&] { return dialog->groupsLoaded(); }));
    EXPECT_FALSE(dialog->applyButton()->isEnabled());
    const Json found = Json::array({*store->find("items", itemIds[0]), *store->find("items", itemIds[1])});
    // A queued reply answers one lookup, so it is queued before the typing and again before the
    // second search. The path is the full one here, while asked() and bodies() take it without
    // /api/v2.
    api.enqueue("GET", QStringLiteral("/api/v2/items/lookup"), StandInReply::ok(found));
    typeKeys(dialog->searchField(), QStringLiteral("وجبة"));
    ASSERT_TRUE(pumpUntil([&] { return dialog->results()->count() == 2; }));
    // Item views take their mouse events on the viewport, so the click is aimed there, at the
    // middle of the first result.
    QTest::mouseClick(dialog->results()->viewport(), Qt::LeftButton, {}, dialog->results()->visualItemRect(dialog->results()->item(0)).center());
    ASSERT_EQ(dialog->chosenItems().size(), 1u);
    // Choosing a result empties the search field, ready for the next one, and one item without a
    // group is enough to enable apply.
    EXPECT_TRUE(dialog->searchField()->text().isEmpty());
    EXPECT_TRUE(dialog->applyButton()->isEnabled());
    // The chosen item shows disabled among the next results.
    api.enqueue("GET", QStringLiteral("/api/v2/items/lookup"), StandInReply::ok(found));
    typeKeys(dialog->searchField(), QStringLiteral("وجبة"));
    ASSERT_TRUE(pumpUntil([&] { return dialog->results()->count() == 2; }));
    EXPECT_FALSE(dialog->results()->item(0)->flags() & Qt::ItemIsEnabled);
    // An emptied search empties the results at once.
    dialog->searchField()->clear();
    // Checked without waiting: clearing the field must not depend on a lookup's answer.
    EXPECT_EQ(dialog->results()->count(), 0);
    dialog->groupChoice()->setCurrentIndex(dialog->groupChoice()->findData(qlonglong(groupId)));
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return Snackbar::showingOn(screen) != nullptr; }));
    const std::int64_t extras = *stored("الإضافات").id;
    EXPECT_EQ(bodies("POST", QStringLiteral("/rst/option-templates/%1/apply").arg(extras)).back().dump(),
              "{\"item_ids\":[" + std::to_string(itemIds[0]) + "],\"group_id\":" + std::to_string(groupId) + "}");
    // The chosen item is also one of the group's four, and it counts once: 4, not 5.
    EXPECT_EQ(Snackbar::showingOn(screen)->message(), OptionTexts::optionsAddedTo() + QStringLiteral("4") + OptionTexts::optionsItemsCountTail());
    ASSERT_TRUE(pumpUntil([&] { return screen->state() == Page::State::content && stored("الإضافات").linkedItems == 4; }));

    // Again: every item carries it already.
    runMenu(card("الإضافات"), OptionTexts::optionsApplyToItems());
    dialog = shown<OptionApplyDialog>();
    ASSERT_TRUE(pumpUntil([&] { return dialog->groupsLoaded(); }));
    dialog->groupChoice()->setCurrentIndex(dialog->groupChoice()->findData(qlonglong(groupId)));
    // The first message may still be showing. Unless it is removed, the wait below would end on it
    // and compare the old text.
    delete Snackbar::showingOn(screen);
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return Snackbar::showingOn(screen) != nullptr; }));
    EXPECT_EQ(Snackbar::showingOn(screen)->message(), OptionTexts::optionsNothingNew());
}

// A parent group holds the items of the groups under it: applying to it reaches them.
TEST_F(OptionTemplatesTest, ApplyingToAParentGroupReachesTheItemsOfItsGroups) {
    const std::int64_t parent = asInt(store->add("item-groups", Json{{"name", "المطبخ"}, {"is_active", true}})["id"]);
    (*store->find("item-groups", groupId))["parent_id"] = parent;
    show(sessionWith(kLibraryRights));
    runMenu(card("الإضافات"), OptionTexts::optionsApplyToItems());
    auto *dialog = shown<OptionApplyDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return dialog->groupsLoaded(); }));
    // The parent has no items of its own, so the 4 told below come from the group under it.
    dialog->groupChoice()->setCurrentIndex(dialog->groupChoice()->findData(qlonglong(parent)));
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return Snackbar::showingOn(screen) != nullptr; }));
    EXPECT_EQ(Snackbar::showingOn(screen)->message(), OptionTexts::optionsAddedTo() + QStringLiteral("4") + OptionTexts::optionsItemsCountTail());
    ASSERT_TRUE(pumpUntil([&] { return screen->state() == Page::State::content && stored("الإضافات").linkedItems == 4; }));
}

TEST_F(OptionTemplatesTest, SyncTellsTheUpdatedItemsAndDeleteNamesTheLinkedOnes) {
    show(sessionWith(kLibraryRights));
    runMenu(card("الحجم"), OptionTexts::optionsSyncItems());
    auto *ask = shown<ConfirmDialog>();
    ASSERT_NE(ask, nullptr);
    ask->accept();
    ASSERT_TRUE(pumpUntil([&] { return Snackbar::showingOn(screen) != nullptr; }));
    // The count is that of the items linked to the template, 3, not the four items in the store.
    EXPECT_EQ(Snackbar::showingOn(screen)->message(), OptionTexts::optionsUpdatedOpen() + QStringLiteral("3") + OptionTexts::optionsItemsCountTail());

    runMenu(card("الحجم"), OptionTexts::optionsDelete());
    ask = shown<ConfirmDialog>();
    ASSERT_NE(ask, nullptr);
    const QString expected = OptionTexts::optionsDeleteLinkedOpen() + QStringLiteral("3") + OptionTexts::optionsDeleteLinkedTail();
    bool names = false;
    // The sentence is looked for among all the dialog's labels, so its place in the layout may
    // change without breaking the test.
    for (QLabel *label : ask->findChildren<QLabel *>()) names = names || label->text() == expected;
    EXPECT_TRUE(names);
    ask->accept();
    ASSERT_TRUE(pumpUntil([&] { return screen->state() == Page::State::content && screen->templates().size() == 2u; }));
    // Passes whether an item's group was removed or kept without its link; what must not remain is
    // a group of this name still pointing at a template.
    for (const Json &group : store->collection("option-groups")) EXPECT_FALSE(group["template_id"].is_number() && group["name"] == "الحجم");
}

TEST_F(OptionTemplatesTest, Pictures) {
    // The page is built anew for each size asked for. The returned stack still belongs to the
    // fixture, which deletes it on the next show or in TearDown.
    pictures(QStringLiteral("catalog"), QStringLiteral("option-templates"), [&](QSize size) -> QWidget * {
        show(sessionWith(kLibraryRights), size);
        return stack;
    });
}

}  // namespace

}  // namespace kelu
