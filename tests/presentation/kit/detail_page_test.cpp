// The frame of a record's detail screen: a failed load shows the error with its retry and the
// retry shows the record with its actions; the actions are made again on each show, and the old
// ones are gone at once; one action runs at a time, the page resting while it does, then its
// outcome is told and, when it went well, the record loads again; only a yes to its question or a
// reason given runs an action that asks first; a reload that keeps the record shown, whose
// failure goes through the load.
#include "presentation/kit/pending_answer.h"
#include "presentation/kit/shown_top_level.h"
#include "presentation/kit/typed_keys.h"
#include "support/pump_until.h"

#include "data/network/api_exception.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/detail_page.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/prompt_text.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"

#include <QCoro/QCoroFuture>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <stdexcept>

namespace kelu {

namespace detail_frame_test {

// What a fetch or an action answers: a record's status, or one of the failures.
constexpr int kDraft = 1;
constexpr int kPosted = 2;
constexpr int kRefused = -1;  // the server refuses, in its own words
constexpr int kBroken = -2;   // a failure that carries no words
constexpr int kUnavailable = -3;  // the server failed: whether the action was done is unknown

const QString kRefusal = QStringLiteral("the period is closed");

QCoro::Task<int> answerOf(QFuture<int> future) {
    const int answer = co_await future;
    if (answer == kRefused) throw ApiException(kRefusal, 422);
    if (answer == kBroken) throw std::runtime_error("connection reset");
    if (answer == kUnavailable) throw ApiException(QStringLiteral("unavailable"), 503);
    co_return answer;
}

QCoro::Task<void> outcomeOf(QFuture<int> future) { co_await answerOf(std::move(future)); }

// A record of one status: a draft offers "post" in the bar and a "note" icon after the title, a
// posted one nothing. Each load and each action waits for the answer the test gives it.
class RecordPage : public DetailPage {
public:
    explicit RecordPage(std::string viewRight = {})
        : DetailPage(PageDecl{QStringLiteral("Record"), QStringLiteral("recordPage"), std::move(viewRight), {}, QStringLiteral("could not load")},
                     AppSession{}) {
        if (locked()) return;
        addTopActions();
        addBar(QStringLiteral("recordBar"));
        startLoading([this] { load(); });
    }

    void load() {
        ++loads;
        fetches.push_back(std::make_unique<PendingAnswer>());
        run(answerOf(fetches.back()->promise.future()), [this](int value) {
            status = value;
            showRecord();
            return true;
        });
    }
    void post() {
        startAction(QStringLiteral("post"), [this] {
            ++actionsMade;
            actions.push_back(std::make_unique<PendingAnswer>());
            return runAction(
                [this](QString key) {
                    keys.push_back(std::move(key));
                    return outcomeOf(actions.back()->promise.future());
                },
                QStringLiteral("posted"), QStringLiteral("post failed"));
        });
    }
    // The post after its question, the cancel with its reason: what each action was made with.
    void postAsking() {
        startAction(QStringLiteral("post"), [this] {
            const DetailQuestion question{QStringLiteral("Post?"), QStringLiteral("Post the record?"), QStringLiteral("Post")};
            return runAfterYes(
                question, [this](QString key) { return made(QString(), std::move(key)); }, QStringLiteral("posted"),
                QStringLiteral("post failed"));
        });
    }
    void cancelAsking() {
        startAction(QStringLiteral("cancel"), [this] {
            const DetailQuestion question{QStringLiteral("Cancel"), QStringLiteral("Why?"), QStringLiteral("Cancel it")};
            return runWithReason(
                question, 20, [this](QString why, QString key) { return made(std::move(why), std::move(key)); }, QStringLiteral("cancelled"),
                QStringLiteral("cancel failed"));
        });
    }
    QCoro::Task<void> made(QString reason, QString key) {
        reasons.push_back(std::move(reason));
        keys.push_back(std::move(key));
        actions.push_back(std::make_unique<PendingAnswer>());
        return outcomeOf(actions.back()->promise.future());
    }
    void reloadShown() {
        reloadKeeping<int>(
            status != 0,
            [this] {
                fetches.push_back(std::make_unique<PendingAnswer>());
                return answerOf(fetches.back()->promise.future());
            },
            [this](int value) {
                status = value;
                showRecord();
            });
    }
    QToolButton *icon() const { return findChild<QToolButton *>(QStringLiteral("note")); }
    QWidget *bar() const { return findChild<QWidget *>(QStringLiteral("recordBar")); }
    QLabel *shownStatus() const { return content() ? content()->findChild<QLabel *>(QStringLiteral("status")) : nullptr; }

    int status = 0;
    int loads = 0;
    int actionsMade = 0;
    QStringList reasons;
    // The idempotency key each action was made with, in order.
    QStringList keys;
    std::deque<std::unique_ptr<PendingAnswer>> fetches;
    std::deque<std::unique_ptr<PendingAnswer>> actions;

private:
    void showRecord() {
        resetActions();
        if (status == kDraft) {
            auto *note = new QToolButton;
            note->setObjectName(QStringLiteral("note"));
            addTopAction(note);
            restWhileBusy(note);
            addBarButton("post", QStringLiteral("Post"), [this] { post(); });
        }
        settleActions();
        QVBoxLayout *column = openColumn();
        auto *label = new QLabel(QString::number(status));
        label->setObjectName(QStringLiteral("status"));
        column->addWidget(label);
        showColumn();
    }
};

QString snack(const QWidget *on) {
    Snackbar *bar = Snackbar::showingOn(on);
    return bar ? bar->message() : QString();
}

struct ShownPage {
    ShownPage() {
        window.resize(600, 400);
        window.show();
        page = new RecordPage;
        page->setParent(&window);
        page->resize(600, 400);
        page->show();
    }
    // The answer of the latest fetch, then the page settled on it.
    void answerFetch(int value) {
        page->fetches.back()->answer(value);
        EXPECT_TRUE(pumpUntil([&] { return !page->loadRunning() && page->tasks()->running() == 0; }));
    }
    QWidget window;
    RecordPage *page;
};

}  // namespace detail_frame_test

using namespace detail_frame_test;

TEST(DetailPage, AFailedLoadShowsTheErrorAndItsRetryShowsTheRecordWithItsActions) {
    ShownPage shown;
    RecordPage &page = *shown.page;
    EXPECT_EQ(page.state(), Page::State::loading);
    shown.answerFetch(kBroken);
    ASSERT_EQ(page.state(), Page::State::error);
    EXPECT_EQ(page.errorView()->messageLabel()->text(), QStringLiteral("could not load"));
    EXPECT_TRUE(page.bar()->isHidden());
    EXPECT_EQ(page.barButton("post"), nullptr);

    QTest::mouseClick(page.errorView()->retryButton(), Qt::LeftButton);
    EXPECT_EQ(page.loads, 2);
    shown.answerFetch(kDraft);
    ASSERT_EQ(page.state(), Page::State::content);
    EXPECT_EQ(page.shownStatus()->text(), QString::number(kDraft));
    ASSERT_NE(page.barButton("post"), nullptr);
    EXPECT_FALSE(page.bar()->isHidden());
    ASSERT_NE(page.icon(), nullptr);
}

TEST(DetailPage, OneActionRunsAtATimeThenItsOutcomeIsToldAndOnlySuccessLoadsAgain) {
    struct Case {
        const char *name;
        int outcome;
        QString told;
        bool loadsAgain;
    };
    const std::vector<Case> cases{
        {"ends well", kPosted, QStringLiteral("posted"), true},
        {"refused in the server's words", kRefused, kRefusal, false},
        {"fails without words", kBroken, QStringLiteral("post failed"), false},
    };
    for (const Case &one : cases) {
        SCOPED_TRACE(one.name);
        ShownPage shown;
        RecordPage &page = *shown.page;
        shown.answerFetch(kDraft);
        QPushButton *post = page.barButton("post");
        ASSERT_NE(post, nullptr);

        QTest::mouseClick(post, Qt::LeftButton);
        ASSERT_EQ(page.actionsMade, 1);
        EXPECT_TRUE(page.busy());
        EXPECT_FALSE(post->isEnabled());
        EXPECT_FALSE(page.icon()->isEnabled());
        // A second press while the first runs makes nothing.
        page.post();
        EXPECT_EQ(page.actionsMade, 1);

        page.actions.back()->answer(one.outcome);
        ASSERT_TRUE(pumpUntil([&] { return !page.busy(); }));
        EXPECT_EQ(snack(&page), one.told);
        EXPECT_EQ(page.loads, one.loadsAgain ? 2 : 1);
        if (one.loadsAgain) {
            shown.answerFetch(kPosted);
            EXPECT_EQ(page.shownStatus()->text(), QString::number(kPosted));
            // A posted record offers nothing: the old actions are gone and the bar with them.
            EXPECT_EQ(page.barButton("post"), nullptr);
            EXPECT_EQ(page.icon(), nullptr);
            EXPECT_TRUE(page.bar()->isHidden());
        } else {
            // The record stays, its actions ready again.
            EXPECT_EQ(page.state(), Page::State::content);
            EXPECT_TRUE(page.barButton("post")->isEnabled());
            EXPECT_TRUE(page.icon()->isEnabled());
        }
    }
}

TEST(DetailPage, OnlyAYesOrAReasonRunsTheActionItAsksFor) {
    ShownPage shown;
    RecordPage &page = *shown.page;
    shown.answerFetch(kDraft);

    page.postAsking();
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<ConfirmDialog>() != nullptr; }));
    QTest::mouseClick(shownTopLevel<ConfirmDialog>()->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<ConfirmDialog>() == nullptr && page.tasks()->running() == 0; }));
    EXPECT_TRUE(page.reasons.isEmpty());
    EXPECT_FALSE(page.busy());

    page.postAsking();
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<ConfirmDialog>() != nullptr; }));
    QTest::mouseClick(shownTopLevel<ConfirmDialog>()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return page.reasons.size() == 1; }));
    EXPECT_TRUE(page.busy());
    page.actions.back()->answer(kPosted);
    ASSERT_TRUE(pumpUntil([&] { return !page.busy() && page.loads == 2; }));
    shown.answerFetch(kDraft);

    page.cancelAsking();
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<PromptDialog>() != nullptr; }));
    QTest::mouseClick(shownTopLevel<PromptDialog>()->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<PromptDialog>() == nullptr && page.tasks()->running() == 0; }));
    EXPECT_EQ(page.reasons.size(), 1);

    page.cancelAsking();
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<PromptDialog>() != nullptr; }));
    PromptDialog *prompt = shownTopLevel<PromptDialog>();
    typeKeys(prompt->field(), QStringLiteral("  sent twice "));
    QTest::mouseClick(prompt->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return page.reasons.size() == 2; }));
    EXPECT_EQ(page.reasons.back(), QStringLiteral("sent twice"));
    page.actions.back()->answer(kRefused);
    ASSERT_TRUE(pumpUntil([&] { return !page.busy(); }));
    EXPECT_EQ(snack(&page), kRefusal);
}

// An action pressed again after a try whose outcome is unknown (a server failure, a lost
// connection) sends the key of that try, so the server does it once; the server's answer, a
// success or another action ends the key.
TEST(DetailPage, AnActionPressedAgainAfterAnUnknownOutcomeSendsItsKeyAgain) {
    ShownPage shown;
    RecordPage &page = *shown.page;
    shown.answerFetch(kDraft);
    const auto press = [&](int outcome) {
        page.post();
        page.actions.back()->answer(outcome);
        EXPECT_TRUE(pumpUntil([&] { return !page.busy(); }));
    };

    press(kUnavailable);
    press(kBroken);
    ASSERT_EQ(page.keys.size(), 2);
    EXPECT_FALSE(page.keys[0].isEmpty());
    EXPECT_EQ(page.keys[1], page.keys[0]);
    EXPECT_EQ(page.actionKey(), page.keys[0]);
    // The server's refusal answers the action: the next press is a new one.
    press(kRefused);
    EXPECT_EQ(page.keys[2], page.keys[0]);
    EXPECT_TRUE(page.actionKey().isEmpty());
    press(kUnavailable);
    EXPECT_NE(page.keys[3], page.keys[0]);

    // Another action has a key of its own, and a post after it is a new one again.
    page.cancelAsking();
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<PromptDialog>() != nullptr; }));
    PromptDialog *prompt = shownTopLevel<PromptDialog>();
    typeKeys(prompt->field(), QStringLiteral("wrong party"));
    QTest::mouseClick(prompt->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return page.keys.size() == 5; }));
    EXPECT_NE(page.keys[4], page.keys[3]);
    page.actions.back()->answer(kPosted);
    ASSERT_TRUE(pumpUntil([&] { return !page.busy() && page.loads == 2; }));
    EXPECT_TRUE(page.actionKey().isEmpty());
    shown.answerFetch(kDraft);
    press(kPosted);
    ASSERT_EQ(page.keys.size(), 6);
    for (int earlier = 0; earlier < 5; ++earlier) EXPECT_NE(page.keys[5], page.keys[earlier]);
}

TEST(DetailPage, AReloadKeepsTheRecordShownAndItsFailureGoesThroughTheLoad) {
    ShownPage shown;
    RecordPage &page = *shown.page;
    shown.answerFetch(kDraft);

    page.reloadShown();
    EXPECT_EQ(page.state(), Page::State::content);
    EXPECT_EQ(page.shownStatus()->text(), QString::number(kDraft));
    shown.answerFetch(kPosted);
    EXPECT_EQ(page.state(), Page::State::content);
    EXPECT_EQ(page.shownStatus()->text(), QString::number(kPosted));
    EXPECT_EQ(page.loads, 1);

    // A failed reload runs the load, whose failure shows with its retry.
    page.reloadShown();
    page.fetches.back()->answer(kBroken);
    ASSERT_TRUE(pumpUntil([&] { return page.loads == 2; }));
    EXPECT_EQ(page.state(), Page::State::loading);
    shown.answerFetch(kBroken);
    EXPECT_EQ(page.state(), Page::State::error);
}

TEST(DetailPage, ALockedPageLoadsNothingAndOffersNoAction) {
    RecordPage page("sales.documents.view");
    EXPECT_EQ(page.state(), Page::State::locked);
    EXPECT_EQ(page.loads, 0);
    EXPECT_EQ(page.bar(), nullptr);
    EXPECT_EQ(page.barButton("post"), nullptr);
}

}  // namespace kelu
