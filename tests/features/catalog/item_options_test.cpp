// The item options screen against the demo tenant: the active groups and values only, a group
// added, moved, detached and deleted and the list saved in one PUT that sends the stopped
// groups and values back as they came, the check that sends nothing, the card menus, the
// leave guard, a library template applied (asking first over unsaved edits; applied templates
// not offered), read-only without the update right; and the group editor's rules. Pictures in
// build/screens/catalog.
#include "catalog_page_fixture.h"
#include "../../presentation/kit/typed_keys.h"

#include "features/catalog/option_texts.h"
#include "features/catalog/item_options_page.h"
#include "features/catalog/option_group_editor.h"
#include "features/catalog/option_group_rules.h"
#include "features/catalog/option_template_picker.h"
#include "features/catalog/product_form_page.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/snackbar.h"
#include "presentation/navigation/desk_commands.h"
#include "presentation/navigation/leave_guard.h"
#include "presentation/navigation/page_stack.h"
#include "support/tenant_routes_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace kelu {

namespace {

using features::catalog::ItemOptionsPage;
using features::catalog::OptionGroupEditor;
using features::catalog::OptionGroupFields;

// Viewing and editing; the tests of the read-only and locked screens pass their own, smaller sets.
const std::vector<std::string> kItemRights = {"catalog.items.view", "catalog.items.update"};

class ItemOptionsTest : public CatalogScreenFixture {
protected:
    // Stores four items before the demo options are seeded. The tests rely on what the first has:
    // two active groups, "الحجم" from the library and a notes group, then a stopped one. The
    // second item's notes group has a stopped value, and the fourth item has no groups.
    void SetUp() override {
        CatalogScreenFixture::SetUp();
        for (int n = 1; n <= 4; ++n) {
            itemIds.push_back(asInt(store->add("items", Json{{"sku", "M" + std::to_string(n)}, {"name", "وجبة " + std::to_string(n)}})["id"]));
        }
        seedDemoOptions(*store);
        // The store gives out the ids, so tests find a template's id by its name.
        for (const Json &entry : store->collection("option-templates")) templateIds[asString(entry["name"])] = asInt(entry["id"]);
    }
    // The screen is not deleted by itself: it goes with the stack it was pushed on. Both pointers
    // are cleared so that neither dangles while the base fixture closes what is left.
    void TearDown() override {
        delete stack;
        stack = nullptr;
        screen = nullptr;
        CatalogScreenFixture::TearDown();
    }
    // Builds a fresh stack with the options screen on top, dropping the one from an earlier call
    // together with its screen. The label pushed first gives the screen something to return to:
    // the count is 2 while it is open and 1 once it has been left.
    void show(std::int64_t item, const AppSession &session, QSize size = {900, 800}) {
        delete stack;
        stack = new PageStack;
        stack->push(new QLabel(QStringLiteral("under")));
        // Takes the place of the template dialog. It records what the page offers and which
        // templates it calls applied, then answers with the template whose id is chooseTemplate,
        // or with nothing if none matches. It reads chooseTemplate when called, so a test may set
        // it after show().
        ItemOptionsPage::TemplateChooser chooser = [this](QWidget *, std::vector<rest::OptionTemplate> library,
                                                            std::vector<std::int64_t> applied) -> QCoro::Task<std::optional<rest::OptionTemplate>> {
            offered = library;
            offeredApplied = applied;
            std::optional<rest::OptionTemplate> out;
            for (const rest::OptionTemplate &entry : library) {
                if (entry.id && *entry.id == chooseTemplate) out = entry;
            }
            co_return out;
        };
        screen = new ItemOptionsPage(catalog, session, item, QStringLiteral("وجبة"), nullptr, chooser);
        stack->push(screen);
        stack->resize(size);
        stack->show();
        ASSERT_TRUE(pumpUntil([&] { return screen->state() != Page::State::loading; }));
    }
    // The item's groups as the store holds them, in stored order and with the stopped ones, which
    // the screen leaves out.
    std::vector<Json> groupsOf(std::int64_t item) const {
        std::vector<Json> out;
        for (const Json &group : store->collection("option-groups")) {
            if (asInt(group["item_id"]) == item) out.push_back(group);
        }
        return out;
    }
    // Runs the entry with this text from the menu of the card now at this place; after a move or a
    // deletion the same number means another group. It returns right after the action, which may
    // rebuild the cards, and a missing entry fails the test instead of passing unnoticed.
    void runMenu(int card, const QString &entry) {
        for (auto &[text, action] : screen->menuOf(card)) {
            if (text == entry) {
                action();
                return;
            }
        }
        ADD_FAILURE() << "no entry " << entry.toStdString();
    }
    QStringList menuTexts(int card) const {
        QStringList out;
        for (auto &[text, action] : screen->menuOf(card)) out << text;
        return out;
    }
    // Saves through the desk command, not the button. The wait also ends when the page's own check
    // stops the save, since saving() is false then too, so callers must look at the requests to
    // know whether anything was sent.
    void saveAndWait() {
        DeskCommands::invoke(DeskCommand::save);
        ASSERT_TRUE(pumpUntil([&] { return !screen->saving(); }));
    }
    // Waits for the question to open. ASSERT needs a function returning void, so a timeout is only
    // recorded here and null is returned; callers check the pointer before they use it.
    ConfirmDialog *question() {
        ConfirmDialog *dialog = nullptr;
        EXPECT_TRUE(pumpUntil([&] { return (dialog = shownTopLevel<ConfirmDialog>()) != nullptr; }));
        return dialog;
    }

    PageStack *stack = nullptr;
    ItemOptionsPage *screen = nullptr;
    std::vector<std::int64_t> itemIds;
    std::map<std::string, std::int64_t> templateIds;
    std::int64_t chooseTemplate = 0;
    std::vector<rest::OptionTemplate> offered;
    std::vector<std::int64_t> offeredApplied;
};

TEST_F(ItemOptionsTest, AGroupIsAddedMovedDetachedAndDeletedAndTheListSavesInOnePutKeepingTheStoppedOnes) {
    const std::int64_t item = itemIds[0];
    show(item, sessionWith(kItemRights));
    // The stopped group and the stopped value are not shown.
    ASSERT_EQ(screen->groups().size(), 2u);
    EXPECT_EQ(screen->groups()[0]->name, "الحجم");
    EXPECT_TRUE(screen->groups()[0]->templateId.has_value());
    EXPECT_EQ(screen->groups()[1]->values.size(), 1u);
    EXPECT_NE(screen->cards()[0]->findChild<QWidget *>(QStringLiteral("fromLibraryChip")), nullptr);
    // Passes if the field is disabled or read-only: the name of a group from the library cannot be
    // edited, whichever way the editor locks it.
    EXPECT_FALSE(screen->editorAt(0)->nameField()->isEnabled() && !screen->editorAt(0)->nameField()->isReadOnly());
    EXPECT_FALSE(screen->dirty());

    QTest::mouseClick(screen->addGroupButton(), Qt::LeftButton);
    ASSERT_EQ(screen->cards().size(), 3u);
    EXPECT_TRUE(screen->dirty());
    // Valid until the cards change. After the moves below the editors are fetched again by place.
    OptionGroupEditor *added = screen->editorAt(2);
    typeKeys(added->nameField(), QStringLiteral("الصلصة"));
    // A new group starts with one value row, so the first label can be typed without adding a row.
    typeKeys(added->valueRows()[0].label, QStringLiteral("ثوم"));
    typeKeys(added->valueRows()[0].price, QStringLiteral("1.5"));
    QTest::mouseClick(added->addValueButton(), Qt::LeftButton);
    // The rows are asked for again because the click has just added the second one.
    typeKeys(added->valueRows()[1].label, QStringLiteral("حار"));
    EXPECT_EQ(screen->cards()[2]->findChild<QLabel *>()->text().isEmpty(), false);

    // The new group goes first, the size is detached, the notes group is deleted.
    runMenu(2, OptionTexts::optionsMoveUp());
    // The order goes from size, notes, sauce to size, sauce, notes with the first move, and to
    // sauce, size, notes with this one. The size is therefore card 1 and the notes card 2 in the
    // steps that follow.
    runMenu(1, OptionTexts::optionsMoveUp());
    ASSERT_EQ(screen->groups()[0]->name, "الصلصة");
    // Detaching cuts the tie to the library template: the chip goes and the name can be edited.
    runMenu(1, OptionTexts::optionsDetach());
    EXPECT_EQ(screen->cards()[1]->findChild<QWidget *>(QStringLiteral("fromLibraryChip")), nullptr);
    EXPECT_FALSE(screen->editorAt(1)->nameField()->isReadOnly());
    runMenu(2, OptionTexts::optionsDeleteGroup());
    ASSERT_EQ(screen->groups().size(), 2u);

    // Read before the save, while the store still holds size, notes and the stopped group in that
    // order; the save replaces the list.
    const std::int64_t stoppedGroup = asInt(groupsOf(item)[2]["id"]);
    saveAndWait();
    ASSERT_EQ(asked("PUT", QStringLiteral("/rst/items/%1/options").arg(item)), 1);
    const Json sent = bodies("PUT", QStringLiteral("/rst/items/%1/options").arg(item)).back();
    // The PUT carries the whole list, so the deleted notes group is told by its absence: sauce,
    // size and the stopped group remain.
    ASSERT_EQ(sent["groups"].size(), 3u);
    EXPECT_EQ(sent["groups"][0]["name"], "الصلصة");
    // A group without an id is new to the server; the stored ones keep theirs.
    EXPECT_FALSE(sent["groups"][0].contains("id"));
    // Compared as text, so the order of the keys counts as well. The component fields were never
    // touched and go as null.
    EXPECT_EQ(sent["groups"][0]["values"][0].dump(),
              R"({"label":"ثوم","price_delta":1.5,"component_item_id":null,"component_qty":null,"is_active":true})");
    EXPECT_EQ(sent["groups"][1]["name"], "الحجم");
    // The detached group sends an explicit null for its template.
    EXPECT_EQ(sent["groups"][1]["template_id"], Json());
    // The stopped group goes back as it came.
    EXPECT_EQ(sent["groups"][2]["id"], stoppedGroup);
    EXPECT_EQ(sent["groups"][2]["is_active"], false);
    EXPECT_FALSE(screen->dirty());
    ASSERT_NE(Snackbar::showingOn(screen), nullptr);
    EXPECT_EQ(Snackbar::showingOn(screen)->message(), OptionTexts::optionsSaved());
    // Three groups are stored and two are shown: the stopped one survived the save and stays
    // hidden.
    EXPECT_EQ(groupsOf(item).size(), 3u);
    EXPECT_EQ(screen->groups().size(), 2u);
}

TEST_F(ItemOptionsTest, TheStoppedValuesOfAShownGroupGoBackWithIt) {
    const std::int64_t item = itemIds[1];
    show(item, sessionWith(kItemRights));
    // The keys are added to the label already there, giving "بدون بصل جداً".
    typeKeys(screen->editorAt(1)->valueRows()[0].label, QStringLiteral(" جداً"));
    saveAndWait();
    const Json sent = bodies("PUT", QStringLiteral("/rst/items/%1/options").arg(item)).back();
    const Json &notes = sent["groups"][1];
    // The card shows one value but two are sent: the edited one first, then the stopped one with
    // its state unchanged.
    ASSERT_EQ(notes["values"].size(), 2u);
    EXPECT_EQ(notes["values"][0]["label"], "بدون بصل جداً");
    EXPECT_EQ(notes["values"][1]["label"], "صلصة حارة");
    EXPECT_EQ(notes["values"][1]["is_active"], false);
}

TEST_F(ItemOptionsTest, AnInvalidGroupSendsNothingAndAnEmptyItemSavesAnEmptyList) {
    show(itemIds[0], sessionWith(kItemRights));
    QTest::mouseClick(screen->addGroupButton(), Qt::LeftButton);
    // A blank name is titled by its place and blocks the save.
    EXPECT_NE(screen->cards()[2]->findChild<QLabel *>()->text(), QString());
    // The added group has no name, so the check refuses the whole list, including the two good
    // groups.
    saveAndWait();
    EXPECT_EQ(asked("PUT", QStringLiteral("/rst/items/%1/options").arg(itemIds[0])), 0);
    ASSERT_NE(Snackbar::showingOn(screen), nullptr);
    EXPECT_EQ(Snackbar::showingOn(screen)->message(), OptionTexts::optionsInvalid());

    show(itemIds[3], sessionWith(kItemRights));
    EXPECT_TRUE(screen->groups().empty());
    EXPECT_NE(screen->findChild<QLabel *>(QStringLiteral("optionsNone")), nullptr);
    // Nothing was edited here, yet the save still sends a PUT: an empty list is valid and is not
    // skipped for lack of changes.
    saveAndWait();
    EXPECT_EQ(bodies("PUT", QStringLiteral("/rst/items/%1/options").arg(itemIds[3])).back().dump(), R"({"groups":[]})");
}

TEST_F(ItemOptionsTest, TheCardMenusOfferOnlyWhatApplies) {
    show(itemIds[0], sessionWith(kItemRights));
    // The first card cannot move up and the last cannot move down. Detaching is offered only for
    // the group that came from a template.
    EXPECT_EQ(menuTexts(0), (QStringList{OptionTexts::optionsDetach(), OptionTexts::optionsMoveDown(), OptionTexts::optionsDeleteGroup()}));
    EXPECT_EQ(menuTexts(1), (QStringList{OptionTexts::optionsMoveUp(), OptionTexts::optionsDeleteGroup()}));
    runMenu(1, OptionTexts::optionsDeleteGroup());
    // With a single card left neither move applies.
    EXPECT_EQ(menuTexts(0), (QStringList{OptionTexts::optionsDetach(), OptionTexts::optionsDeleteGroup()}));
}

TEST_F(ItemOptionsTest, LeavingWithEditsAsksFirst) {
    show(itemIds[0], sessionWith(kItemRights));
    QTest::mouseClick(screen->backButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return stack->count() == 1; }));  // nothing changed: gone at once

    // The first screen has been left, so a new stack is needed for the edited case.
    show(itemIds[0], sessionWith(kItemRights));
    QTest::mouseClick(screen->addGroupButton(), Qt::LeftButton);
    // The stack's own back (the frame's back control, Escape) asks the same question.
    stack->popAsking();
    ConfirmDialog *ask = question();
    ASSERT_NE(ask, nullptr);
    ask->reject();
    // The guard must have finished with the first question before the back button can raise a new
    // one.
    ASSERT_TRUE(pumpUntil([&] { return !LeaveGuard::asking(); }));
    EXPECT_EQ(stack->count(), 2);
    QTest::mouseClick(screen->backButton(), Qt::LeftButton);
    ask = question();
    ASSERT_NE(ask, nullptr);
    ask->reject();
    // Gives a page that would wrongly leave the time to do so before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(stack->count(), 2);
    QTest::mouseClick(screen->backButton(), Qt::LeftButton);
    ask = question();
    ASSERT_NE(ask, nullptr);
    ask->accept();
    ASSERT_TRUE(pumpUntil([&] { return stack->count() == 1; }));
    // Accepting the question drops the edits; leaving does not save them.
    EXPECT_EQ(asked("PUT", QStringLiteral("/rst/items/%1/options").arg(itemIds[0])), 0);
}

TEST_F(ItemOptionsTest, ATemplateIsAppliedAfterAQuestionOverUnsavedEditsAndTheListReloads) {
    const std::int64_t item = itemIds[0];
    show(item, sessionWith(kItemRights));
    // Any unsaved edit will do: the blank group makes the page dirty, which is what brings up the
    // question.
    QTest::mouseClick(screen->addGroupButton(), Qt::LeftButton);
    chooseTemplate = templateIds["الإضافات"];
    QTest::mouseClick(screen->libraryButton(), Qt::LeftButton);
    ConfirmDialog *ask = question();
    ASSERT_NE(ask, nullptr);
    ask->reject();
    // Lets a request that should not be made go out, if there were one, before the checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->groups().size(), 3u);  // declined: the edits stay
    EXPECT_EQ(asked("POST", QStringLiteral("/rst/option-templates/%1/apply").arg(chooseTemplate)), 0);

    QTest::mouseClick(screen->libraryButton(), Qt::LeftButton);
    ask = question();
    ASSERT_NE(ask, nullptr);
    ask->accept();
    ASSERT_TRUE(pumpUntil([&] { return asked("POST", QStringLiteral("/rst/option-templates/%1/apply").arg(chooseTemplate)) == 1; }));
    // Only the size group came from a template, so its id is the only one passed as applied; the
    // blank group adds none.
    EXPECT_EQ(offeredApplied, std::vector<std::int64_t>{templateIds["الحجم"]});
    // Only the open item is named, and group_id is sent as null rather than left out.
    EXPECT_EQ(bodies("POST", QStringLiteral("/rst/option-templates/%1/apply").arg(chooseTemplate)).back().dump(),
              "{\"item_ids\":[" + std::to_string(item) + "],\"group_id\":null}");
    // The count alone cannot tell the reloaded list from the old one: two groups and the unsaved
    // blank one also made three. Only the page being clean again shows that the list came from the
    // server.
    ASSERT_TRUE(pumpUntil([&] { return screen->state() == Page::State::content && screen->groups().size() == 3u && !screen->dirty(); }));
    EXPECT_EQ(screen->groups()[2]->name, "الإضافات");
}

TEST_F(ItemOptionsTest, ThePickerShowsAppliedTemplatesAndDoesNotOfferThem) {
    // The picker is built directly here, without the page, from the templates as the store holds
    // them.
    std::vector<rest::OptionTemplate> library;
    for (const Json &entry : store->collection("option-templates")) library.push_back(rest::OptionTemplate::fromJson(entry));
    QWidget host;
    features::catalog::OptionTemplatePicker picker(&host, library, {templateIds["الحجم"]});
    // Each template is a button whose object name ends in the template's id.
    auto *size = picker.findChild<QPushButton *>(QStringLiteral("template_%1").arg(templateIds["الحجم"]));
    auto *extras = picker.findChild<QPushButton *>(QStringLiteral("template_%1").arg(templateIds["الإضافات"]));
    ASSERT_NE(size, nullptr);
    ASSERT_NE(extras, nullptr);
    EXPECT_FALSE(size->isEnabled());
    EXPECT_EQ(size->findChild<QLabel *>(QStringLiteral("templateCount"))->text(), OptionTexts::optionsApplied());
    EXPECT_EQ(extras->findChild<QLabel *>(QStringLiteral("templateCount"))->text(), QStringLiteral("3") + OptionTexts::optionsValuesSuffix());
    // The click sets the choice at once, so it can be read without a wait or an open dialog.
    extras->click();
    ASSERT_TRUE(picker.chosen()->has_value());
    EXPECT_EQ((*picker.chosen())->name, "الإضافات");
}

TEST_F(ItemOptionsTest, WithTheViewRightOnlyTheGroupsShowReadOnly) {
    show(itemIds[0], sessionWith({"catalog.items.view"}));
    EXPECT_EQ(screen->libraryButton(), nullptr);
    // The controls are left out altogether, not disabled, so their getters give null.
    EXPECT_EQ(screen->addGroupButton(), nullptr);
    EXPECT_EQ(screen->saveButton(), nullptr);
    EXPECT_TRUE(screen->menuOf(1).empty());
    EXPECT_EQ(screen->cards()[1]->findChild<QToolButton *>(QStringLiteral("groupMenuButton")), nullptr);
    EXPECT_TRUE(screen->editorAt(1)->nameField()->isReadOnly());
    EXPECT_EQ(screen->editorAt(1)->addValueButton(), nullptr);
    // The desk command does not need the button, so it is tried too: without the update right it
    // must send nothing.
    DeskCommands::invoke(DeskCommand::save);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked("PUT", QStringLiteral("/rst/items/%1/options").arg(itemIds[0])), 0);

    // Without the view right the page ends up locked, which also ends the wait in show().
    show(itemIds[0], sessionWith({}));
    EXPECT_EQ(screen->state(), Page::State::locked);
}

TEST(OptionGroupRules, SelectionMaximumRequiredAndPrices) {
    rest::OptionGroup group = rest::OptionGroup::blank(std::vector<rest::OptionValue>(3));
    // The fields write straight into group, which is why the checks below read the group after
    // each call; it must outlive them.
    const OptionGroupFields fields = OptionGroupFields::of(group);
    features::catalog::chooseSelection(fields, "multiple");
    // The maximum becomes the number of values, 3. Choosing single sets it to 1. A maximum of 5
    // that is already there is kept when multiple is chosen, although the group has only three
    // values.
    EXPECT_EQ(group.maxSelect, 3);
    features::catalog::chooseSelection(fields, "single");
    EXPECT_EQ(group.maxSelect, 1);
    group.maxSelect = 5;
    features::catalog::chooseSelection(fields, "multiple");
    EXPECT_EQ(group.maxSelect, 5);
    // The typed maximum is held between 1 and 50: 0 and an empty text give 1, 99 gives 50. The
    // last text is too large for a 64-bit number and must end at 50 as well, not wrap round or
    // fall back to 1.
    const std::vector<std::pair<std::string, std::int64_t>> typed = {{"0", 1}, {"99", 50}, {"", 1}, {"7", 7}, {"99999999999999999999", 50}};
    for (const auto &[text, expected] : typed) {
        features::catalog::typeMaxSelect(fields, text);
        EXPECT_EQ(group.maxSelect, expected) << text;
    }
    // Required is stored as a minimum of 1, optional as a minimum of 0.
    features::catalog::chooseRequired(fields, true);
    EXPECT_EQ(group.minSelect, 1);
    features::catalog::chooseRequired(fields, false);
    EXPECT_EQ(group.minSelect, 0);
    // A text that is not a number and a negative price both read as 0; blanks around a number are
    // ignored.
    EXPECT_EQ(features::catalog::readPriceDelta("."), 0);
    EXPECT_EQ(features::catalog::readPriceDelta(" 2.5 "), 2.5);
    EXPECT_EQ(features::catalog::readPriceDelta("-1"), 0);
    // At most two decimals are shown, rounded and without trailing zeros: 3.456 gives "3.46" and
    // 10 gives "10".
    const std::vector<std::pair<double, std::string>> shown = {{12.5, "12.5"}, {10, "10"}, {0.25, "0.25"}, {3.456, "3.46"}, {0, "0"}};
    for (const auto &[value, text] : shown) EXPECT_EQ(features::catalog::priceDeltaText(value), text);
}

TEST_F(ItemOptionsTest, TheEditorWritesIntoTheGroupAndDisabledOffersNothing) {
    // Declared before the editors that write into it, so it is destroyed after them.
    rest::OptionGroup group = rest::OptionGroup::blank();
    int changes = 0;
    OptionGroupEditor editor(OptionGroupFields::of(group), [&] { ++changes; }, true);
    EXPECT_EQ(editor.valueRows()[0].remove, nullptr);  // one value: not removable
    typeKeys(editor.nameField(), QStringLiteral(" الحجم "));
    // The name is stored exactly as typed, with its outer blanks.
    EXPECT_EQ(group.name, " الحجم ");
    QTest::mouseClick(editor.addValueButton(), Qt::LeftButton);
    QTest::mouseClick(editor.addValueButton(), Qt::LeftButton);
    ASSERT_EQ(editor.valueRows().size(), 3u);
    EXPECT_NE(editor.valueRows()[0].remove, nullptr);
    editor.selectionChoice()->setCurrentIndex(1);
    // As with any combo box, setting the index does not emit activated, so the user's choice is
    // completed by hand; index 1 is the multiple selection.
    emit editor.selectionChoice()->activated(1);
    EXPECT_EQ(group.maxSelect, 3);
    // isHidden() is asked because the editor is never shown here: isVisible() would be false
    // whatever the box's own state.
    EXPECT_FALSE(editor.maxBox()->isHidden());
    EXPECT_EQ(editor.maxField()->text(), QStringLiteral("3"));
    // What is typed shows as it was stored: 0 as 1, 99 as 50.
    for (const auto &[typed, stored] : {std::pair{"0", "1"}, std::pair{"99", "50"}, std::pair{"4", "4"}}) {
        // With the old text selected, typing replaces it instead of adding to it.
        editor.maxField()->selectAll();
        typeKeys(editor.maxField(), QString::fromLatin1(typed));
        EXPECT_EQ(editor.maxField()->text(), QString::fromLatin1(stored)) << typed;
        EXPECT_EQ(QString::number(group.maxSelect), QString::fromLatin1(stored));
    }
    typeKeys(editor.valueRows()[1].label, QStringLiteral("وسط"));
    typeKeys(editor.valueRows()[1].price, QStringLiteral("-2.5"));  // no sign can be typed
    EXPECT_EQ(group.values[1].label, "وسط");
    EXPECT_EQ(group.values[1].priceDelta, 2.5);
    QTest::mouseClick(editor.valueRows()[0].remove, Qt::LeftButton);
    // Removing the first row moves the others up, so the value that was at place 1 is now at 0, in
    // the group as in the editor.
    ASSERT_EQ(group.values.size(), 2u);
    EXPECT_EQ(group.values[0].label, "وسط");
    // A lower bound only: it shows that the callback runs along with the edits without fixing how
    // often.
    EXPECT_GT(changes, 5);

    // The last argument locks the editor, so an empty callback is enough. There is more than one
    // value, so the missing remove button is due to the lock and not to the rule for a single
    // value.
    OptionGroupEditor locked(OptionGroupFields::of(group), {}, false);
    EXPECT_EQ(locked.addValueButton(), nullptr);
    EXPECT_EQ(locked.valueRows()[0].remove, nullptr);
    EXPECT_FALSE(locked.requiredSwitch()->isEnabled());
    EXPECT_TRUE(locked.nameField()->isReadOnly());
}

TEST_F(ItemOptionsTest, TheProductFormOpensTheOptionsOfAStoredItemForARestaurant) {
    AppSession session = sessionWith({"catalog.items.view", "catalog.items.update", "catalog.items.create"});
    // show() would open the options screen directly, so this test builds its own stack; TearDown
    // deletes it.
    delete stack;
    stack = new PageStack;
    auto *form = new features::catalog::ProductFormPage(catalog, session, itemIds[0], {});
    stack->push(form);
    stack->show();
    ASSERT_TRUE(pumpUntil([&] { return form->state() != Page::State::loading; }));
    EXPECT_EQ(form->optionsLink(), nullptr);  // not a restaurant

    // The feature is switched on before a second form is built, and that form is pushed over the
    // first.
    session.features["restaurant"] = true;
    form = new features::catalog::ProductFormPage(catalog, session, itemIds[0], {});
    stack->push(form);
    ASSERT_TRUE(pumpUntil([&] { return form->state() != Page::State::loading; }));
    ASSERT_NE(form->optionsLink(), nullptr);
    QTest::mouseClick(form->optionsLink(), Qt::LeftButton);
    // The link opens the options on the form's own stack, so the new page is found on top of it.
    auto *options = qobject_cast<ItemOptionsPage *>(stack->top());
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return options->state() == Page::State::content; }));
    EXPECT_EQ(options->groups().size(), 2u);
    EXPECT_EQ(options->findChild<QLabel *>(QStringLiteral("optionsItemName"))->text(), QStringLiteral("وجبة 1"));
    screen = nullptr;
}

TEST_F(ItemOptionsTest, Pictures) {
    // The stack is returned, not the screen, because the stack is the top widget: pictures() grabs
    // it and then stretches it to check the texts further down.
    pictures(QStringLiteral("catalog"), QStringLiteral("item-options"), [&](QSize size) -> QWidget * {
        show(itemIds[0], sessionWith(kItemRights), size);
        return stack;
    });
}

}  // namespace

}  // namespace kelu
