// The list page's query: the debounced search and the drop-down choices reload from page 1,
// each load carries the query it was made for and the answer of a load whose query changed is
// dropped (the last choice wins, not the last answer); the row menu offers the entries the
// session may use, draws the row busy while its action runs and reloads after it.
#include "support/pump_until.h"

#include "presentation/kit/debounced_search.h"
#include "presentation/kit/list_page.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/row_menu_button.h"
#include "presentation/kit/snackbar.h"

#include <QComboBox>
#include <QCoro/QCoroFuture>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPromise>
#include <QTest>
#include <QApplication>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace kelu {

namespace {

// Drives a ListPage through its declaration, with the test deciding when each load is answered.
// Fixture::decl gives the page a loader that records every query in `asked` beside an open
// promise, and a row action that waits on the promise in `action`. A test shows the page, answers
// the first load, acts on the widgets and pumps events until the page has caught up. The callbacks
// capture the fixture's address, so it is declared before the page and outlives it; settle()
// closes what is still open before the page goes.
struct Row {
    std::string name;
};

// A load the test answers when it likes.
struct Asked {
    ListQuery query;
    std::shared_ptr<QPromise<std::vector<Row>>> promise;
};

// The future is taken by value so that it lives in the coroutine's frame; a reference could dangle
// while the task waits.
QCoro::Task<std::vector<Row>> answerOf(QFuture<std::vector<Row>> future) { co_return co_await future; }

QVariant present(const Row &row, int role) {
    return role == ListRole::title || role == Qt::DisplayRole ? QString::fromStdString(row.name) : QVariant();
}

struct Fixture {
    std::deque<Asked> asked;
    // Names are added when an action starts, before it waits, so a second start would show as a
    // second entry.
    std::vector<std::string> done;
    std::shared_ptr<QPromise<void>> action;
    // How the row action ends once the test finishes it.
    ListActionEnd end = ListActionEnd::done;

    ListPageDecl decl() {
        ListPageDecl out;
        out.page.title = QStringLiteral("Rows");
        out.searchHint = QStringLiteral("Search");
        out.choices = {ListChoice{"status", QStringLiteral("Status"), {{QStringLiteral("All"), QString()}, {QStringLiteral("Draft"), QStringLiteral("draft")}}}};
        // Answers nothing itself: the promise kept in `asked` holds the load open until a test
        // calls answer(). start() comes before the future is handed out because QFuture relies on
        // the started state.
        out.load = [this](int, ListQuery query) {
            auto promise = std::make_shared<QPromise<std::vector<Row>>>();
            promise->start();
            asked.push_back({query, promise});
            return ListRows::wholeListPage<Row>([future = promise->future()] { return answerOf(future); });
        };
        out.rows = ListRows::roles<Row>(&present);
        out.menu = [this](const std::any &) {
            ListAction stop{QStringLiteral("Stop"), "rows.update", [this](const std::any &row) -> QCoro::Task<ListActionEnd> {
                // The row is read before the first suspension, since a coroutine keeps only the
                // reference and the std::any behind it need not outlive the wait.
                done.push_back(std::any_cast<const Row &>(row).name);
                action = std::make_shared<QPromise<void>>();
                action->start();
                co_await action->future();
                // Read after the wait, so a test may set `end` up to the moment it finishes the
                // promise.
                const ListActionEnd ended = end;
                co_return ended;
            }, QStringLiteral("Stopped")};
            // No test here grants rows.purge, so this entry has no callback: it must be filtered
            // out, never run.
            ListAction secret{QStringLiteral("Purge"), "rows.purge", {}, {}};
            return std::vector<ListAction>{stop, secret};
        };
        return out;
    }
    static void answer(Asked &one, std::vector<Row> rows) {
        // The result goes in before finish(), since a finished promise takes no more results.
        one.promise->addResult(std::move(rows));
        one.promise->finish();
    }
    // Answers every load still out, so no task outlives the page.
    void settle() {
        for (Asked &one : asked) {
            if (!one.promise->future().isFinished()) answer(one, {});
        }
        if (action && !action->future().isFinished()) action->finish();
        // A resumed task can queue further events, so one pass may not reach the end.
        for (int pass = 0; pass < 20; ++pass) QCoreApplication::processEvents();
    }
};

AppSession withRights(std::vector<std::string> rights) {
    AppSession out;
    for (const std::string &right : rights) out.permissions[right] = true;
    return out;
}

TEST(ListPage, AnAnswerForAnOldQueryIsDroppedAndTheLatestQueryWins) {
    Fixture f;
    ListPage page(f.decl(), withRights({"rows.update"}), {});
    page.show();
    ASSERT_TRUE(pumpUntil([&] { return f.asked.size() == 1; }));
    EXPECT_EQ(f.asked[0].query.search, QString());
    EXPECT_EQ(f.asked[0].query.choices.at("status"), QString());

    // A choice, then a search typed while the first two loads are still out.
    page.findChild<QComboBox *>(QStringLiteral("choice_status"))->activated(1);
    // No pump before this check: a choice loads at once, while the typed search below waits for
    // its debounce.
    ASSERT_EQ(f.asked.size(), 2u);
    EXPECT_EQ(f.asked[1].query.choices.at("status"), QStringLiteral("draft"));
    // Five key strokes make one load, and the outer spaces are trimmed: " nov " is asked for as
    // "nov". The choice made earlier stays in the query.
    QTest::keyClicks(page.search()->field(), QStringLiteral(" nov "));
    ASSERT_TRUE(pumpUntil([&] { return f.asked.size() == 3; }));
    EXPECT_EQ(f.asked[2].query.search, QStringLiteral("nov"));
    EXPECT_EQ(f.asked[2].query.choices.at("status"), QStringLiteral("draft"));

    // The newest answer arrives first; the older ones after it change nothing.
    Fixture::answer(f.asked[2], {{"Nova draft"}});
    ASSERT_TRUE(pumpUntil([&] { return page.list()->model()->dataRows() == 1; }));
    // Three rows and two rows both differ from the one on show, so a stale answer would change the
    // count.
    Fixture::answer(f.asked[0], {{"a"}, {"b"}, {"c"}});
    Fixture::answer(f.asked[1], {{"a"}, {"b"}});
    // Nothing signals that an answer was dropped, so the test handles events for several passes
    // and then looks.
    for (int pass = 0; pass < 20; ++pass) QCoreApplication::processEvents();
    ASSERT_EQ(page.list()->model()->dataRows(), 1);
    EXPECT_EQ(page.list()->model()->row<Row>(0).name, "Nova draft");
    // The same search again asks nothing.
    page.setSearch(QStringLiteral("nov"));
    EXPECT_EQ(f.asked.size(), 3u);
    f.settle();
}

TEST(ListPage, ARowActionDrawsItsRowBusyThenReloads) {
    Fixture f;
    ListPage page(f.decl(), withRights({"rows.update"}), {});
    page.show();
    ASSERT_TRUE(pumpUntil([&] { return f.asked.size() == 1; }));
    Fixture::answer(f.asked[0], {{"a"}, {"b"}});
    ASSERT_TRUE(pumpUntil([&] { return page.list()->model()->dataRows() == 2; }));

    const std::vector<ListAction> actions = page.actionsOf(1);
    ASSERT_EQ(actions.size(), 1u);  // "Purge" needs a right the session lacks
    // The action runs up to its wait inside this call, so the row is busy on return without
    // pumping.
    page.runAction(1, actions[0]);
    EXPECT_TRUE(page.rowBusy(1));
    EXPECT_TRUE(page.list()->list()->model()->index(1, 0).data(ListRole::busy).toBool());
    EXPECT_FALSE(page.list()->list()->model()->index(0, 0).data(ListRole::busy).toBool());
    // A busy row takes no second action.
    page.runAction(1, actions[0]);
    EXPECT_EQ(f.done, (std::vector<std::string>{"b"}));

    f.action->finish();
    ASSERT_TRUE(pumpUntil([&] { return f.asked.size() == 2; }));
    // The reload is asked for but not yet answered here, so the row is freed without waiting for
    // the new rows.
    EXPECT_FALSE(page.rowBusy(1));
    ASSERT_NE(Snackbar::showingOn(&page), nullptr);
    EXPECT_EQ(Snackbar::showingOn(&page)->message(), QStringLiteral("Stopped"));
    f.settle();
}

TEST(ListPage, ADeclinedRowActionFreesItsRowAndShowsNothing) {
    Fixture f;
    f.end = ListActionEnd::declined;
    ListPage page(f.decl(), withRights({"rows.update"}), {});
    page.show();
    ASSERT_TRUE(pumpUntil([&] { return f.asked.size() == 1; }));
    Fixture::answer(f.asked[0], {{"a"}, {"b"}});
    ASSERT_TRUE(pumpUntil([&] { return page.list()->model()->dataRows() == 2; }));

    page.runAction(0, page.actionsOf(0).at(0));
    ASSERT_TRUE(page.rowBusy(0));
    f.action->finish();
    ASSERT_TRUE(pumpUntil([&] { return !page.rowBusy(0); }));
    // The row is free by now; the further passes would let a stray reload or snackbar show up
    // before the checks.
    for (int pass = 0; pass < 20; ++pass) QCoreApplication::processEvents();
    EXPECT_FALSE(page.list()->list()->model()->index(0, 0).data(ListRole::busy).toBool());
    EXPECT_EQ(f.asked.size(), 1u);  // no reload
    EXPECT_EQ(Snackbar::showingOn(&page), nullptr);
    EXPECT_EQ(page.list()->model()->dataRows(), 2);
    f.settle();
}

}  // namespace

TEST(ListPage, ATapOnARowsMenuButtonOpensItsMenuAndElsewhereTheRow) {
    for (const bool rtl : {false, true}) {
        for (const bool allowed : {true, false}) {
            SCOPED_TRACE(std::string(rtl ? "rtl" : "ltr") + (allowed ? " with the right" : " without it"));
            Fixture f;
            std::vector<std::string> opened;
            ListPageDecl decl = f.decl();
            decl.open = [](const std::any &row) { return "/rows/" + std::any_cast<const Row &>(row).name; };
            ListPage page(decl, withRights(allowed ? std::vector<std::string>{"rows.update"} : std::vector<std::string>{}),
                          [&](const std::string &route) { opened.push_back(route); });
            page.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
            page.resize(480, 400);
            page.show();
            ASSERT_TRUE(pumpUntil([&] { return f.asked.size() == 1; }));
            Fixture::answer(f.asked[0], {{"a"}, {"b"}});
            ASSERT_TRUE(pumpUntil([&] { return page.list()->model()->dataRows() == 2; }));
            QListView *view = page.list()->list();
            const QModelIndex second = view->model()->index(1, 0);
            EXPECT_EQ(second.data(ListRole::menu).toBool(), allowed);
            // visualRect() is in viewport coordinates, as is the click. The direction goes to
            // rect() as well, since the button's place depends on it.
            const QPoint button = RowMenuButton::rect(view->visualRect(second), rtl).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button);
            QMenu *menu = nullptr;
            if (allowed) {
                // A popup menu is a window of its own, so it is looked for among the top-level
                // widgets by its object name.
                ASSERT_TRUE(pumpUntil([&] {
                    for (QWidget *top : QApplication::topLevelWidgets()) {
                        if (top->isVisible() && top->objectName() == QStringLiteral("rowMenu")) menu = qobject_cast<QMenu *>(top);
                    }
                    return menu != nullptr;
                }));
                ASSERT_EQ(menu->actions().size(), 1);
                EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Stop"));
                EXPECT_TRUE(opened.empty());
                // An open popup could take the next click, and the next round could find this menu
                // instead of its own.
                menu->close();
            } else {
                // Without entries there is no button: the tap opens the row.
                ASSERT_TRUE(pumpUntil([&] { return !opened.empty(); }));
            }
            // Without the right, the first tap has already recorded "/rows/b"; left in place, it
            // would satisfy the next wait without the second click.
            opened.clear();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(second).center());
            ASSERT_TRUE(pumpUntil([&] { return !opened.empty(); }));
            EXPECT_EQ(opened.back(), "/rows/b");
            f.settle();
        }
    }
}

}  // namespace kelu
