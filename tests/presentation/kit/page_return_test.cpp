// The one way back: a page opened over another closes with its result (a form with what its
// save made), and the page under it gets that result as the type it awaits, nothing when the
// result is of another type, and nothing when the page above was left by going back, even after
// a page opened over that one closed with a result of its own. Going back, by the frame's back
// control or Escape, asks the page first: a changed form asks, stays when the person declines
// and keeps what was typed, and goes when they accept; an untouched form goes at once.
#include "../kit/leave_question.h"
#include "../kit/shown_top_level.h"

#include "support/pump_until.h"

#include "core/l10n/page_texts.h"
#include "presentation/erp/back_office_rows.h"
#include "presentation/erp/erp_shell.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/form_page.h"
#include "presentation/kit/page_return.h"
#include "presentation/navigation/desk_shortcuts.h"
#include "presentation/navigation/leave_guard.h"
#include "presentation/navigation/page_stack.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace {

// A window whose page stack holds a plain page at the bottom; each route pushed opens a form of
// one field in the back-office frame (with its back control) over the pages.
class PageReturnTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(1200, 700);  // wide: the frame's back control stands in its menu bar
        auto *column = new QVBoxLayout(&window);
        stack = new PageStack;
        column->addWidget(stack);
        below = new Page(PageDecl{QStringLiteral("Below"), QStringLiteral("belowPage")}, std::nullopt);
        stack->push(below);
        push = [this](const std::string &route) { pushForm(route); };
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void pushForm(const std::string &route) {
        FormPageDecl decl;
        decl.page.title = QString::fromStdString(route);
        decl.page.objectName = QStringLiteral("aboveForm");
        decl.fields = {FormField{"name", QStringLiteral("Name")}};
        decl.save = [](Json, QString) -> QCoro::Task<void> { co_return; };
        decl.result = formResult;
        form = new FormPage(std::move(decl), std::nullopt);
        frame = new ErpShell(rows, nullptr, std::string(), route, form, ErpShellActions{});
        stack->push(frame);
    }

    QLineEdit *nameField() const { return qobject_cast<QLineEdit *>(form->editor("name")); }

    void save() {
        const int depth = stack->count();
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([&] { return stack->count() < depth; }));
    }

    // Goes back from the page on top as a person does.
    enum class Back { control, escape };
    void goBack(Back way) {
        if (way == Back::control) {
            ASSERT_TRUE(frame->backButton()->isVisible());
            QTest::mouseClick(frame->backButton(), Qt::LeftButton);
        } else {
            // A first Escape in a field only takes the focus out of it.
            if (QWidget *focus = QApplication::focusWidget(); focus && qobject_cast<QLineEdit *>(focus)) {
                QTest::keyClick(focus, Qt::Key_Escape);
            }
            QTest::keyClick(&window, Qt::Key_Escape);
        }
    }

    DeskShortcuts shortcuts;
    BackOfficeRows rows;
    QWidget window;
    PageStack *stack = nullptr;
    Page *below = nullptr;
    FormPage *form = nullptr;
    ErpShell *frame = nullptr;
    PagePush push;
    std::function<std::any()> formResult = [] { return std::any(true); };
};

TEST_F(PageReturnTest, ThePageBelowGetsWhatTheFormClosedWithAsTheTypeItAwaits) {
    struct Case {
        const char *name;
        std::any made;
        std::optional<std::int64_t> typed;
    };
    const std::vector<Case> cases = {
        {"an id", std::any(std::int64_t{42}), 42},
        {"done, with no value", std::any(true), std::nullopt},
        {"a record of another type", std::any(std::string("made")), std::nullopt},
    };
    for (const Case &one : cases) {
        SCOPED_TRACE(one.name);
        formResult = [&one] { return one.made; };

        std::vector<std::optional<std::int64_t>> heard;
        pushForResult<std::int64_t>(below, push, "/erp/things/new",
                                    [&heard](std::optional<std::int64_t> got) { heard.push_back(got); });
        ASSERT_EQ(stack->top(), frame);
        QTest::keyClicks(nameField(), QStringLiteral("Tea"));
        save();
        EXPECT_EQ(stack->top(), below);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard.front(), one.typed);

        // Awaited without a type, any result is a result.
        std::vector<bool> closed;
        pushForResult(below, push, "/erp/things/new", [&closed](bool withResult) { closed.push_back(withResult); });
        QTest::keyClicks(nameField(), QStringLiteral("Tea"));
        save();
        EXPECT_EQ(closed, std::vector<bool>{true});
    }
}

TEST_F(PageReturnTest, AnUntouchedFormLeftByGoingBackGoesUnaskedAndHandsNothing) {
    for (const Back way : {Back::control, Back::escape}) {
        SCOPED_TRACE(way == Back::control ? "the back control" : "Escape");
        std::vector<std::optional<std::int64_t>> heard;
        std::vector<bool> closed;
        pushForResult<std::int64_t>(below, push, "/erp/things/new",
                                    [&heard](std::optional<std::int64_t> got) { heard.push_back(got); });
        pushForResult(form, push, "/erp/things/2/edit", [&closed](bool withResult) { closed.push_back(withResult); });
        ASSERT_EQ(stack->count(), 3);

        goBack(way);
        ASSERT_TRUE(pumpUntil([&] { return stack->count() == 2; }));
        EXPECT_EQ(shownTopLevel<ConfirmDialog>(), nullptr);
        EXPECT_EQ(closed, std::vector<bool>{false});
        EXPECT_TRUE(heard.empty());

        frame = qobject_cast<ErpShell *>(stack->top());
        ASSERT_NE(frame, nullptr);
        form = qobject_cast<FormPage *>(frame->page());
        goBack(way);
        ASSERT_TRUE(pumpUntil([&] { return stack->count() == 1; }));
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard.front(), std::nullopt);
    }
}

TEST_F(PageReturnTest, GoingBackFromAChangedFormAsksAndStaysWhenDeclined) {
    for (const Back way : {Back::control, Back::escape}) {
        SCOPED_TRACE(way == Back::control ? "the back control" : "Escape");
        std::vector<std::optional<std::int64_t>> heard;
        pushForResult<std::int64_t>(below, push, "/erp/things/new",
                                    [&heard](std::optional<std::int64_t> got) { heard.push_back(got); });
        QPointer<ErpShell> opened = frame;
        QTest::keyClicks(nameField(), QStringLiteral("Typed"));

        goBack(way);
        ASSERT_TRUE(answer(questionSaying(PageTexts::leaveUnsaved()), false));
        EXPECT_EQ(stack->top(), opened.data());
        EXPECT_EQ(nameField()->text(), QStringLiteral("Typed"));
        EXPECT_TRUE(heard.empty());

        goBack(way);
        ASSERT_TRUE(answer(questionSaying(PageTexts::leaveUnsaved()), true));
        ASSERT_TRUE(pumpUntil([&] { return stack->count() == 1; }));
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard.front(), std::nullopt);
    }
}

// A result left by a page that nobody awaited is not handed to the next page that goes back.
TEST_F(PageReturnTest, AResultClosedOverAnotherPageIsNotHandedOnWhenThatPageGoesBack) {
    std::vector<std::optional<std::int64_t>> heard;
    pushForResult<std::int64_t>(below, push, "/erp/things/new",
                                [&heard](std::optional<std::int64_t> got) { heard.push_back(got); });
    ErpShell *middle = frame;
    push("/erp/things/7/edit");  // opened without awaiting its result
    formResult = [] { return std::any(std::int64_t{7}); };
    ASSERT_TRUE(closeWithResult(form, std::int64_t{7}));
    ASSERT_TRUE(pumpUntil([&] { return stack->top() == middle; }));
    EXPECT_TRUE(heard.empty());

    frame = middle;
    goBack(Back::control);
    ASSERT_TRUE(pumpUntil([&] { return stack->count() == 1; }));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard.front(), std::nullopt);
}

TEST_F(PageReturnTest, ACoroutineAwaitsTheResultOfThePageItOpened) {
    struct Case {
        const char *name;
        bool saves;
        std::optional<std::int64_t> expected;
    };
    for (const Case &one : {Case{"saved", true, 42}, Case{"went back", false, std::nullopt}}) {
        SCOPED_TRACE(one.name);
        formResult = [] { return std::any(std::int64_t{42}); };
        bool done = false;
        std::optional<std::int64_t> got;
        below->tasks()->start(resultOf<std::int64_t>(below, push, "/erp/things/new"),
                              [&](std::optional<std::int64_t> value) {
                                  done = true;
                                  got = value;
                              });
        ASSERT_EQ(stack->count(), 2);
        EXPECT_FALSE(done);
        if (one.saves) {
            QTest::keyClicks(nameField(), QStringLiteral("Tea"));
            save();
        } else {
            goBack(Back::control);
        }
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        EXPECT_EQ(got, one.expected);
    }

    // Outside a page stack nothing is awaited: the route is only opened.
    QWidget loose;
    std::vector<std::string> opened;
    bool done = false;
    std::optional<std::int64_t> got = 1;
    below->tasks()->start(resultOf<std::int64_t>(&loose, [&opened](const std::string &route) { opened.push_back(route); },
                                                 "/erp/things/new"),
                          [&](std::optional<std::int64_t> value) {
                              done = true;
                              got = value;
                          });
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    EXPECT_EQ(opened, std::vector<std::string>{"/erp/things/new"});
    EXPECT_EQ(got, std::nullopt);
}

}  // namespace

}  // namespace kelu
