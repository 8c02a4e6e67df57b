// The screen kit's widgets offscreen: the action row's 480 px stacking, the confirmation and the
// prompt dialogs driven by keys and clicks, the snackbar's replacement, the busy button and the
// launcher dropping outcomes of superseded or orphaned work. Writes PNGs of a dialog.
#include "support/wait_outcome.h"

#include "core/i18n/app_language.h"
#include "core/l10n/app_strings.h"
#include "core/theme/app_palette.h"
#include "data/network/api_exception.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/prompt_text.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"
#include "presentation/kit/task_launcher.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

namespace kelu {

namespace {

// Drives the kit's widgets through a running event loop and checks what they show or return. A
// dialog test starts the task, lets waitForDialog poll the top-level windows, answers by mouse or
// key and only then waits for the outcome. waitForDialog takes whatever visible T it finds, so an
// earlier dialog of that type has to be closed first; after 30 seconds it records a failure and
// returns null, so callers assert on it. later and failing end on timers, so a test chooses which
// answer arrives first.
template <typename T>
T *waitForDialog() {
    T *found = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<T *>(widget); dialog && dialog->isVisible()) found = dialog;
        }
        return found != nullptr;
    }, 30000)) << "no dialog showed";
    return found;
}

// The timer lives in the coroutine's frame, so it stays alive while the task is suspended; the
// task ends only if an event loop runs.
QCoro::Task<int> later(int value, int ms) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
    co_return value;
}

// Waits a millisecond before throwing, so the failure arrives from the event loop after the call
// that started the task has returned.
QCoro::Task<int> failing() {
    co_await later(0, 1);
    throw ApiException(QStringLiteral("refused"), 403);
}

// Saves one picture per form name and direction, such as confirm-ar-wide.png, and leaves the
// dialog left-to-right, the last direction tried.
void shootDialog(QWidget *dialog, const QString &name) {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/kit");
    QDir().mkpath(folder);
    for (const auto &[form, width] : {std::pair{"wide", 1280}, std::pair{"narrow", 800}}) {
        (void)width;
        for (const auto direction : {Qt::RightToLeft, Qt::LeftToRight}) {
            dialog->setLayoutDirection(direction);
            // A new direction may only schedule a relayout; handling the events lets it happen
            // before the picture is taken.
            QCoreApplication::processEvents();
            dialog->grab().save(QStringLiteral("%1/%2-%3-%4.png")
                                    .arg(folder, name, direction == Qt::RightToLeft ? "ar" : "en", form));
        }
    }
}

}  // namespace

TEST(DialogActionsRow, ThreeActionsStackBelow480AndTwoNever) {
    struct Case { int count; int width; bool stacked; };
    // 479 and 480 sit on either side of the threshold: three actions stack only below 480. Two
    // stay side by side even at 300, so the count decides as well as the width.
    for (const Case c : {Case{3, 479, true}, Case{3, 480, false}, Case{2, 300, false}, Case{4, 200, true}}) {
        QWidget window;
        window.resize(c.width, 400);
        std::vector<QWidget *> actions;
        for (int i = 0; i < c.count; ++i) actions.push_back(new QPushButton(QString::number(i)));
        auto *row = new DialogActionsRow(actions, &window);
        row->watch(&window);
        window.show();
        // No layout on the window places the row, so the test sizes it by hand; activate() then
        // positions the buttons before their y values are read.
        row->resize(c.width, row->sizeHint().height());
        row->layout()->activate();
        EXPECT_EQ(row->stacked(), c.stacked) << c.count << " at " << c.width;
        EXPECT_EQ(DialogActionsRow::stacks(c.count, c.width), c.stacked);
        if (c.stacked) {
            EXPECT_LT(actions[0]->y(), actions[1]->y());
        } else {
            EXPECT_EQ(actions[0]->y(), actions[1]->y());
        }
    }
    // Crossing the threshold at run time switches the layout.
    QWidget window;
    window.resize(600, 400);
    auto *row = new DialogActionsRow({new QPushButton, new QPushButton, new QPushButton}, &window);
    row->watch(&window);
    window.show();
    EXPECT_FALSE(row->stacked());
    // Only the window is resized and no events are pumped: a visible widget gets its resize event
    // within resize(), and the row follows it through watch().
    window.resize(479, 400);
    EXPECT_TRUE(row->stacked());
}

TEST(DialogActionButton, BusyShowsOnlyTheSpinnerAndIgnoresPresses) {
    int presses = 0;
    DialogActionButton busy(QStringLiteral("حفظ"), [&] { ++presses; }, DialogActionKind::success, {}, true);
    EXPECT_TRUE(busy.text().isEmpty());
    EXPECT_FALSE(busy.isEnabled());
    QTest::mouseClick(&busy, Qt::LeftButton);
    EXPECT_EQ(presses, 0);
    ASSERT_TRUE(busy.fill().has_value());
    // The tolerance covers rounding of the alpha: in eight bits 0.45 becomes 115/255, about 0.451.
    EXPECT_NEAR(busy.fill()->alphaF(), 0.45, 0.01);
    // rgb() leaves the alpha out, so this compares the base colour alone although the fill is
    // translucent.
    EXPECT_EQ(busy.fill()->rgb(), AppColor::successStrong.rgb());
    DialogActionButton plain(QStringLiteral("x"), [&] { ++presses; });
    plain.show();
    QTest::mouseClick(&plain, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    EXPECT_GE(plain.minimumHeight(), 44);
    EXPECT_FALSE(DialogActionButton::cancel()->fill().has_value());
    EXPECT_EQ(DialogActionButton::cancel()->text(), AppStrings::cancel());
}

TEST(ConfirmAction, ConfirmGivesTrueAndEveryOtherCloseFalse) {
    QWidget screen;
    screen.resize(800, 600);
    screen.show();
    {
        // The default options make a destructive question without an icon. Each block waits for
        // its outcome, so this dialog is answered before the next block looks for one.
        auto task = confirmAction(&screen, QStringLiteral("حذف؟"), QStringLiteral("حذف"));
        ConfirmDialog *dialog = waitForDialog<ConfirmDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->confirmButton()->kind(), DialogActionKind::destructive);
        EXPECT_FALSE(dialog->hasIcon());
        shootDialog(dialog, QStringLiteral("confirm"));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        EXPECT_TRUE(waitOutcome(std::move(task)).value.value());
    }
    {
        auto task = confirmAction(&screen, QStringLiteral("?"), QStringLiteral("t"));
        ConfirmDialog *dialog = waitForDialog<ConfirmDialog>();
        ASSERT_NE(dialog, nullptr);
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_FALSE(waitOutcome(std::move(task)).value.value());
    }
    {
        ConfirmOptions options;
        options.destructive = false;
        options.icon = screen.style()->standardIcon(QStyle::SP_MessageBoxQuestion);
        auto task = confirmAction(&screen, QStringLiteral("?"), QStringLiteral("t"), options);
        ConfirmDialog *dialog = waitForDialog<ConfirmDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->confirmButton()->kind(), DialogActionKind::primary);
        EXPECT_TRUE(dialog->hasIcon());
        EXPECT_EQ(dialog->iconColour(), AppColor::primary);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        EXPECT_FALSE(waitOutcome(std::move(task)).value.value());
    }
}

TEST(PromptText, TrimsAndTellsBlankFromCancel) {
    QWidget screen;
    screen.resize(800, 600);
    screen.show();
    // `enter` is looked at first, then `cancel`; with neither set the confirm button is clicked.
    struct Case { const char *typed; bool enter; bool cancel; std::optional<QString> answer; };
    // The outer spaces go, leaving "reason". Three spaces, confirmed, trim to nothing and give
    // nullopt, the same answer as a typed word that is cancelled.
    for (const Case &c : {Case{"  reason  ", false, false, QStringLiteral("reason")},
                          Case{"   ", false, false, std::nullopt},
                          Case{"word", true, false, QStringLiteral("word")},
                          Case{"word", false, true, std::nullopt}}) {
        auto task = promptText(&screen, QStringLiteral("سبب الإلغاء"), 200, QStringLiteral("إلغاء"));
        PromptDialog *dialog = waitForDialog<PromptDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->field()->maxLength(), 200);
        EXPECT_EQ(dialog->field()->placeholderText(), QStringLiteral("سبب الإلغاء"));
        QTest::keyClicks(dialog->field(), QString::fromUtf8(c.typed));
        if (c.enter) {
            QTest::keyClick(dialog->field(), Qt::Key_Return);
        } else if (c.cancel) {
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        }
        EXPECT_EQ(waitOutcome(std::move(task)).value.value(), c.answer) << c.typed;
    }
}

TEST(Snackbar, ANewMessageReplacesTheOneShowingAtOnce) {
    QWidget window;
    window.resize(900, 600);
    window.show();
    showError(&window, QStringLiteral("first"));
    // A QPointer turns null when its widget is destroyed, so the first snackbar can still be asked
    // about after the replacement, where a plain pointer would dangle.
    QPointer<Snackbar> first = Snackbar::showingOn(&window);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->background(), AppColor::error);
    showSuccess(&window, QStringLiteral("second"));
    // No events are pumped after showSuccess(), so the replacement has to happen inside that call.
    Snackbar *second = Snackbar::showingOn(&window);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->message(), QStringLiteral("second"));
    EXPECT_EQ(second->background(), AppColor::successStrong);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 30000));
}

TEST(StateViews, TextsAndChipsFollowTheirRules) {
    ErrorRetryView error(QStringLiteral("anything"), [] {});
    EXPECT_EQ(error.retryButton()->text(), QStringLiteral("إعادة المحاولة"));
    std::unique_ptr<StatusChip> off(StatusChip::active(false));
    EXPECT_EQ(off->label(), QStringLiteral("معطّل"));
    EXPECT_EQ(off->colour(), AppColor::error);
    // The first text is for the active state, the second for the inactive one: true picks the
    // first and leaves "x" unused.
    std::unique_ptr<StatusChip> on(StatusChip::active(true, QStringLiteral("نشط"), QStringLiteral("x")));
    EXPECT_EQ(on->label(), QStringLiteral("نشط"));
    EXPECT_EQ(on->colour(), AppColor::success);
    // An empty title makes no label at all, so titleLabel() can be null.
    SectionCard untitled(QString(), new QLabel(QStringLiteral("trailing")), new QLabel(QStringLiteral("child")));
    EXPECT_EQ(untitled.titleLabel(), nullptr);
    DetailRow row(QStringLiteral("label"), QString(500, QLatin1Char('x')));
    EXPECT_EQ(row.labelLabel()->width(), DetailRow::kLabelWidth);
    EXPECT_TRUE(row.valueLabel()->wordWrap());
}

TEST(TaskLauncher, AppliesOnlyTheLatestAnswerAndNothingAfterTheOwnerIsGone) {
    QWidget owner;
    auto *launcher = new TaskLauncher(&owner, QStringLiteral("test"));
    std::vector<int> applied;
    // The older request answers last; its answer is dropped.
    launcher->start(later(1, 300), [&](int v) { applied.push_back(v); }, {}, QStringLiteral("search"));
    // Sharing the key "search" makes this launch supersede the first. It answers after about 1 ms
    // and the first after about 300, so applying both would leave {2, 1}.
    launcher->start(later(2, 1), [&](int v) { applied.push_back(v); }, {}, QStringLiteral("search"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return launcher->running() == 0; }, 30000));
    EXPECT_EQ(applied, std::vector<int>{2});
    // A failure reaches the error path with the server's message.
    QString shown;
    launcher->start(failing(), [](int) {}, [&](std::exception_ptr e) {
        shown = TaskLauncher::messageOf(e, QStringLiteral("fallback"));
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 30000));
    EXPECT_EQ(shown, QStringLiteral("refused"));
    // Work whose owner went away applies nothing.
    bool touched = false;
    bool ended = false;
    // The flag is a parameter, not a capture: a coroutine keeps its parameters in its frame, while
    // captures die with the closure. The flag itself must still outlive the task.
    auto marked = [](bool &flag) -> QCoro::Task<int> {
        const int value = co_await later(3, 20);
        flag = true;
        co_return value;
    };
    {
        auto gone = std::make_unique<QWidget>();
        auto *orphan = new TaskLauncher(gone.get(), QStringLiteral("orphan"));
        // The widget and its child launcher die at the end of this block, before the 20 ms are
        // over. The work runs on and sets `ended`; only its answer must go nowhere.
        orphan->start(marked(ended), [&](int) { touched = true; });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 30000));
    // `ended` turns true before the value is returned, so one more pass gives a late callback its
    // chance to run before `touched` is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(touched);
}

}  // namespace kelu
