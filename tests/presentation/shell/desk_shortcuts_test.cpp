// The desktop keyboard layer: key events against nested command scopes on two stacked pages,
// a text field, a dialog and the right-click menu.
#include "presentation/navigation/desk_command_scope.h"
#include "presentation/navigation/desk_commands.h"
#include "presentation/navigation/desk_context_menu.h"
#include "presentation/navigation/desk_shortcuts.h"
#include "presentation/navigation/page_stack.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kelu {

namespace {

// A window with a page stack. The first page has a refresh scope around a panel that holds a
// nested refresh scope, a search scope around a field with text, a save scope and a print scope
// without an action; the second page, pushed over it, has its own refresh scope.
class DeskWindow {
public:
    DeskWindow() {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(stack);

        auto *page1 = new QWidget;
        page1->setObjectName("page1");
        auto *column = new QVBoxLayout(page1);
        auto *panel = new QWidget;
        auto *panelColumn = new QVBoxLayout(panel);
        // Both refresh scopes lie on the same page, so F5 has two candidates; the separate counter
        // names show which of them ran.
        panelColumn->addWidget(new DeskCommandScope(DeskCommand::refresh, count("inner refresh"),
                                                    new QLabel("list")));
        column->addWidget(new DeskCommandScope(DeskCommand::refresh, count("outer refresh"), panel));
        searchField = new QLineEdit("milk");
        auto *searchBox = new QWidget;
        auto *searchRow = new QVBoxLayout(searchBox);
        searchRow->addWidget(new QLabel("search"));
        searchRow->addWidget(searchField);
        // No action is given here: for the search command the scope's text field itself is the
        // target, and Ctrl+F moves the focus into it.
        column->addWidget(new DeskCommandScope(DeskCommand::search, nullptr, searchBox));
        saveButton = new QPushButton("save");
        column->addWidget(new DeskCommandScope(DeskCommand::save, count("save"), saveButton));
        // A print scope without an action still claims Ctrl+P, which the key table tells apart
        // from a command that has no scope at all.
        column->addWidget(new DeskCommandScope(DeskCommand::print, nullptr, new QPushButton("pdf")));
        stack->push(page1);

        window.resize(600, 400);
        window.show();
    }

    // Covers the first page with one that has only a refresh scope, so a save or search that still
    // worked would have come from the covered page.
    void pushSecondPage() {
        auto *page2 = new QWidget;
        page2->setObjectName("page2");
        auto *column = new QVBoxLayout(page2);
        secondButton = new QPushButton("second");
        column->addWidget(new DeskCommandScope(DeskCommand::refresh, count("page2 refresh"), secondButton));
        stack->push(page2);
    }

    // The returned action keeps a pointer to this object, so the DeskWindow must stay in place for
    // as long as its scopes can run.
    std::function<void()> count(const std::string &name) {
        return [this, name] { ++counts[name]; };
    }

    QWidget window;
    // Created without a parent; adding it to the window's layout in the constructor makes the
    // window its owner, so it is not deleted by hand.
    PageStack *stack = new PageStack;
    QLineEdit *searchField = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *secondButton = nullptr;
    std::map<std::string, int> counts;
};

// One key press and its expected result. The flags consumed and counted are separate because a key
// can be consumed without an action running, as Ctrl+P is here.
struct KeyRow {
    const char *name;
    int key;
    Qt::KeyboardModifiers mods;
    bool autoRepeat;
    bool consumed;
    const char *counted;  // the scope whose action ran, or nullptr for none
};

}  // namespace

TEST(DeskShortcutsTest, KeyTableAgainstNestedScopes) {
    DeskWindow w;
    const KeyRow rows[] = {
        {"F5 runs the inner of nested scopes", Qt::Key_F5, Qt::NoModifier, false, true, "inner refresh"},
        {"Shift+F5 counts as F5", Qt::Key_F5, Qt::ShiftModifier, false, true, "inner refresh"},
        {"F5 held down runs once", Qt::Key_F5, Qt::NoModifier, true, false, nullptr},
        {"Ctrl+S runs save", Qt::Key_S, Qt::ControlModifier, false, true, "save"},
        {"Ctrl+S auto-repeat is passed on", Qt::Key_S, Qt::ControlModifier, true, false, nullptr},
        {"Ctrl+Shift+S does nothing here", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, false, false, nullptr},
        {"Ctrl+Alt+S does nothing here", Qt::Key_S, Qt::ControlModifier | Qt::AltModifier, false, false, nullptr},
        {"Ctrl+N without a scope goes on", Qt::Key_N, Qt::ControlModifier, false, false, nullptr},
        {"Ctrl+P on a scope without action is consumed", Qt::Key_P, Qt::ControlModifier, false, true, nullptr},
        {"Alt+F5 goes on", Qt::Key_F5, Qt::AltModifier, false, false, nullptr},
        {"Ctrl+F5 goes on", Qt::Key_F5, Qt::ControlModifier, false, false, nullptr},
        {"a plain letter goes on", Qt::Key_A, Qt::NoModifier, false, false, nullptr},
    };
    // Each row starts from empty counters and goes straight to handleKey, so no row depends on
    // window activation or on the row before it.
    for (const KeyRow &row : rows) {
        w.counts.clear();
        const QKeyEvent event(QEvent::KeyPress, row.key, row.mods, QString(), row.autoRepeat);
        // The save button lies outside both refresh scopes, yet F5 from it must run the inner one:
        // a command is looked up on the page, not only among the parents of the focused widget.
        EXPECT_EQ(DeskShortcuts::handleKey(event, w.saveButton), row.consumed) << row.name;
        if (row.counted) {
            // Comparing the whole map also proves that nothing else ran: if F5 reached both
            // scopes, the map would hold "outer refresh" as well as "inner refresh".
            EXPECT_EQ(w.counts, (std::map<std::string, int>{{row.counted, 1}})) << row.name;
        } else {
            EXPECT_TRUE(w.counts.empty()) << row.name;
        }
    }
    // Only the press may act. If the release were handled too, a single tap of F5 would refresh
    // twice.
    const QKeyEvent release(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
    EXPECT_FALSE(DeskShortcuts::handleKey(release, w.saveButton));
}

TEST(DeskShortcutsTest, CtrlFFocusesTheSearchFieldWithItsTextSelected) {
    DeskWindow w;
    w.saveButton->setFocus();
    const QKeyEvent ctrlF(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(DeskShortcuts::handleKey(ctrlF, w.saveButton));
    // The window's own focusWidget() is asked because it names the focused child even when the
    // window is not active, so this test need not wait for activation.
    EXPECT_EQ(w.window.focusWidget(), w.searchField);
    EXPECT_EQ(w.searchField->selectedText(), "milk");

    // On the second page there is no search scope: Ctrl+F goes on to the focused control.
    w.pushSecondPage();
    EXPECT_FALSE(DeskShortcuts::handleKey(ctrlF, w.secondButton));
}

TEST(DeskShortcutsTest, OnlyTheTopPageTakesCommandsAndEscapePopsIt) {
    DeskWindow w;
    w.pushSecondPage();
    const QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    const QKeyEvent ctrlS(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(DeskShortcuts::handleKey(f5, w.secondButton));
    EXPECT_FALSE(DeskShortcuts::handleKey(ctrlS, w.secondButton));  // save lies on the covered page
    // Only the top page's refresh was counted, so neither scope of the covered page ran along with
    // it.
    EXPECT_EQ(w.counts, (std::map<std::string, int>{{"page2 refresh", 1}}));

    const QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // With two pages on the stack Escape pops the upper one, and the count goes from 2 to 1.
    EXPECT_TRUE(DeskShortcuts::handleKey(escape, w.secondButton));
    EXPECT_EQ(w.stack->count(), 1);
    QCoreApplication::processEvents();
    // Drops the earlier "page2 refresh" count, so the map below can only hold what the uncovered
    // page runs.
    w.counts.clear();
    EXPECT_TRUE(DeskShortcuts::handleKey(f5, w.saveButton));
    EXPECT_EQ(w.counts, (std::map<std::string, int>{{"inner refresh", 1}}));
    // The first page is the last one: Escape has nothing to pop and goes on.
    EXPECT_FALSE(DeskShortcuts::handleKey(escape, w.saveButton));
}

TEST(DeskShortcutsTest, EscapeInAFieldUnfocusesItThenASecondOneClosesThePage) {
    DeskWindow w;
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    auto *field = new QLineEdit("note");
    column->addWidget(field);
    w.stack->push(page);
    // Keyboard focus exists only in an active window, so the window is activated and waited for
    // before the field is focused.
    QApplication::setActiveWindow(&w.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }, 10000));

    // Through the application's key handling, as the user types it.
    DeskShortcuts shortcuts;
    // The first Escape is used up by leaving the field. That keeps a user who is typing from
    // losing the page with one key.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(w.stack->count(), 2);  // the page stays
    // Sent to the window because the field no longer has the focus; now nothing stands between
    // Escape and the page.
    QTest::keyClick(&w.window, Qt::Key_Escape);
    EXPECT_EQ(w.stack->count(), 1);
}

TEST(DeskShortcutsTest, EscapeInsideADialogIsLeftToTheDialog) {
    DeskWindow w;
    w.pushSecondPage();
    // Declared after the DeskWindow, so it is destroyed first and leaves its parent window before
    // that window deletes its children.
    QDialog dialog(&w.window);
    auto *field = new QLineEdit("x", &dialog);
    dialog.show();
    const QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // A return of false passes the key on, so the dialog can close itself; the stack must still
    // hold both pages afterwards.
    EXPECT_FALSE(DeskShortcuts::handleKey(escape, field));
    EXPECT_FALSE(DeskShortcuts::handleKey(escape, &dialog));
    EXPECT_EQ(w.stack->count(), 2);
    // A menu is a popup too.
    QMenu menu;
    menu.addAction("one");
    // popup() returns at once, unlike exec(), so the test can go on while the menu is open.
    menu.popup(QPoint(10, 10));
    EXPECT_FALSE(DeskShortcuts::handleKey(escape, &menu));
    EXPECT_EQ(w.stack->count(), 2);
}

TEST(DeskShortcutsTest, CommandsUnderAModalDialogDoNotReachThePage) {
    DeskWindow w;
    QDialog dialog(&w.window);
    // Modality has to be set before show() to take effect; the wait below makes sure the
    // application already sees the dialog as its modal widget.
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 10000));
    const QKeyEvent ctrlS(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    // The page under the dialog does have a save scope, so a false result with empty counters
    // shows that the modal dialog blocks it.
    EXPECT_FALSE(DeskShortcuts::handleKey(ctrlS, &dialog));
    EXPECT_TRUE(w.counts.empty());
    dialog.hide();
}

TEST(DeskShortcutsTest, ScopesLeaveTheRegistryWithTheirPage) {
    DeskWindow w;
    w.pushSecondPage();
    w.stack->pop();
    // Deferred deletions are normally run by the event loop, which this test does not enter, so
    // they are delivered here by hand before the remaining scopes are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w.counts.clear();
    EXPECT_TRUE(DeskCommands::invoke(DeskCommand::refresh));
    EXPECT_EQ(w.counts, (std::map<std::string, int>{{"inner refresh", 1}}));
    // A hidden scope does not count.
    w.window.hide();
    // The scopes still exist at this point, only hidden with their window, and invoke must report
    // that it found none to run.
    EXPECT_FALSE(DeskCommands::invoke(DeskCommand::refresh));
}

TEST(DeskContextMenuTest, RightClickOpensTheMenuAndOnlyAChoiceWithAValueCalls) {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *row = new QWidget;
    auto *rowLayout = new QVBoxLayout(row);
    auto *label = new QLabel("row 7");
    rowLayout->addWidget(label);
    std::vector<QVariant> chosen;
    int leftClicks = 0;
    auto *button = new QPushButton("open");
    rowLayout->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, [&] { ++leftClicks; });
    // The menu wraps the row and takes two callbacks: one supplies the entries, the other receives
    // the value of the chosen entry. The invalid QVariant marks "Heading" as an entry with nothing
    // to hand on.
    auto *menu = new DeskContextMenu(
        [] { return std::vector<DeskMenuEntry>{{"Edit", 7}, {"Heading", QVariant()}}; },
        [&](const QVariant &value) { chosen.push_back(value); }, row);
    layout->addWidget(menu);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // A plain click still reaches the row.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(menu->openMenu(), nullptr);

    // Over a child of the row: the menu opens; dismissing it calls nothing.
    QTest::mousePress(label, Qt::RightButton);
    ASSERT_NE(menu->openMenu(), nullptr);
    menu->openMenu()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(chosen.empty());
    // The closed menu has to be gone before the next right press, or the check after that press
    // could be met by the old one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->openMenu() == nullptr; }, 10000));

    // The entry without a value does nothing; the one with a value is handed on.
    QTest::mousePress(button, Qt::RightButton);
    ASSERT_NE(menu->openMenu(), nullptr);
    const QList<QAction *> actions = menu->openMenu()->actions();
    ASSERT_EQ(actions.size(), 2);
    // trigger() activates an action without a click, so both entries can be tried on the same open
    // menu: first "Heading", which adds nothing, then "Edit", which adds 7.
    actions[1]->trigger();
    EXPECT_TRUE(chosen.empty());
    actions[0]->trigger();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].toInt(), 7);
    // Still 1 from the plain click at the start: the right press on the button opened the menu
    // without clicking the button.
    EXPECT_EQ(leftClicks, 1);
}

}  // namespace kelu
