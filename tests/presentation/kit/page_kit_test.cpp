// The page kit: a page's loads (only the latest answer applies, nothing runs after the page is
// gone, a failure shows in the error view and the retry loads again), a change put in place
// without a load, a launch whose failure nobody asked for, and the declared form (starting values, checks, the body and the dirty
// state).
#include "presentation/kit/pending_answer.h"
#include "support/pump_until.h"

#include "core/l10n/page_texts.h"
#include "presentation/kit/form_fields.h"
#include "presentation/kit/page.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"
#include "presentation/kit/task_launcher.h"

#include <QCheckBox>
#include <QCoro/QCoroFuture>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>

namespace kelu {

namespace {

QCoro::Task<int> answerOf(QFuture<int> future) { co_return co_await future; }

QCoro::Task<int> failing() {
    throw std::runtime_error("disk gone");
    co_return 0;
}

// A page over a list of numbers: it shows the latest answer, or the empty state for none.
class NumbersPage : public Page {
public:
    explicit NumbersPage(std::optional<AppSession> session, std::string right = {})
        : Page(PageDecl{QStringLiteral("Numbers"), QStringLiteral("numbersPage"), std::move(right), {}, {}}, std::move(session)) {
        auto *label = new QLabel;
        shown = label;
        setContent(label);
    }
    void load(QFuture<int> future) {
        run(answerOf(std::move(future)), [this](int value) {
            shown->setText(QString::number(value));
            return value != 0;
        });
    }
    using Page::showChanged;
    QLabel *shown;
};

TEST(PageKit, OnlyTheLatestLoadIsShownAndAnEmptyAnswerShowsTheEmptyState) {
    NumbersPage page(AppSession{});
    PendingAnswer first;
    PendingAnswer second;
    page.load(first.promise.future());
    EXPECT_EQ(page.state(), Page::State::loading);
    page.load(second.promise.future());
    second.answer(2);
    ASSERT_TRUE(pumpUntil([&] { return page.state() == Page::State::content; }));
    // The older answer comes last and changes nothing.
    first.answer(1);
    for (int pass = 0; pass < 5; ++pass) QCoreApplication::processEvents();
    EXPECT_EQ(page.shown->text(), QStringLiteral("2"));
    EXPECT_EQ(page.state(), Page::State::content);

    PendingAnswer none;
    page.load(none.promise.future());
    none.answer(0);
    ASSERT_TRUE(pumpUntil([&] { return page.state() == Page::State::empty; }));
    EXPECT_EQ(page.emptyView()->messageLabel()->text(), PageTexts::pageNoData());
}

TEST(PageKit, AFailedLoadShowsTheErrorViewAndTheRetryRunsTheLoaderAgain) {
    NumbersPage page(AppSession{});
    int loads = 0;
    PendingAnswer answer;
    page.setLoader([&] {
        ++loads;
        if (loads == 1) {
            page.run(failing(), [](int) { return true; });
        } else {
            page.load(answer.promise.future());
        }
    });
    page.refresh();
    ASSERT_TRUE(pumpUntil([&] { return page.state() == Page::State::error; }));
    // A failure that is no server refusal shows the kit's text, never an empty view.
    EXPECT_EQ(page.errorView()->messageLabel()->text(), PageTexts::pageLoadFailed());
    QTest::mouseClick(page.errorView()->retryButton(), Qt::LeftButton);
    EXPECT_EQ(loads, 2);
    answer.answer(7);
    ASSERT_TRUE(pumpUntil([&] { return page.state() == Page::State::content; }));
    EXPECT_EQ(page.shown->text(), QStringLiteral("7"));
}

// A change put in place (an item let go, one come back) shows the content or the empty state; it
// never hides a load under way nor a failure, which only a load ends.
TEST(PageKit, AChangeInPlaceShowsContentOrEmptyButNeverHidesALoadOrAFailure) {
    NumbersPage page(AppSession{});
    PendingAnswer running;
    page.load(running.promise.future());
    page.showChanged(true);
    EXPECT_EQ(page.state(), Page::State::loading);
    running.answer(3);
    ASSERT_TRUE(pumpUntil([&] { return page.state() == Page::State::content; }));
    page.showChanged(false);
    EXPECT_EQ(page.state(), Page::State::empty);
    EXPECT_TRUE(page.emptyView()->isVisibleTo(&page));
    page.showChanged(true);
    EXPECT_EQ(page.state(), Page::State::content);
    EXPECT_TRUE(page.shown->isVisibleTo(&page));

    page.run(failing(), [](int) { return true; });
    ASSERT_TRUE(pumpUntil([&] { return page.state() == Page::State::error; }));
    for (const bool anything : {false, true}) {
        page.showChanged(anything);
        EXPECT_EQ(page.state(), Page::State::error) << anything;
        EXPECT_TRUE(page.errorView()->isVisibleTo(&page)) << anything;
    }
}

TEST(PageKit, ALockedPageRunsNothingAndAnAnswerAfterThePageIsGoneIsDropped) {
    NumbersPage locked(AppSession{}, "catalog.items.view");
    EXPECT_EQ(locked.state(), Page::State::locked);
    bool ran = false;
    locked.setLoader([&] { ran = true; });
    locked.refresh();
    EXPECT_FALSE(ran);

    PendingAnswer late;
    auto *page = new NumbersPage(AppSession{});
    QPointer<QLabel> label = page->shown;
    page->load(late.promise.future());
    delete page;
    late.answer(5);
    for (int pass = 0; pass < 5; ++pass) QCoreApplication::processEvents();
    EXPECT_TRUE(label.isNull());
}

TEST(PageKit, AFailureWithoutAnErrorCallbackShowsOnTheOwnersWindow) {
    QWidget window;
    window.resize(600, 400);
    window.show();
    auto *owner = new QWidget(&window);
    auto *launcher = new TaskLauncher(owner, QStringLiteral("probe"));
    bool done = false;
    launcher->start(failing(), [&](int) { done = true; });
    ASSERT_TRUE(pumpUntil([&] { return Snackbar::showingOn(&window) != nullptr; }));
    EXPECT_FALSE(done);
    EXPECT_EQ(Snackbar::showingOn(&window)->kind(), SnackKind::error);
    EXPECT_EQ(Snackbar::showingOn(&window)->message(), PageTexts::pageActionFailed());
}

std::vector<FormField> sampleFields() {
    return {
        FormField{"name", QStringLiteral("Name"), FieldKind::text, FieldChecks::required(), {}, {}},
        FormField{"places", QStringLiteral("Places"), FieldKind::integer, {}, QStringLiteral("0 to 4"), Json(2)},
        FormField{"values", QStringLiteral("Values"), FieldKind::multiline, {}, {}, {}},
        FormField{"is_active", QStringLiteral("Active"), FieldKind::toggle, {}, {}, {}},
    };
}

TEST(FormFields, StartsFromTheRecordOrTheInitialValuesAndASwitchWithNoValueIsOn) {
    FormFields blank(sampleFields());
    EXPECT_EQ(blank.body(), (Json{{"name", ""}, {"places", 2}, {"values", ""}, {"is_active", true}}));
    EXPECT_FALSE(blank.dirty());
    FormFields record(sampleFields(), Json{{"name", "Kilo"}, {"places", nullptr}, {"values", "a\nb"}, {"is_active", false}});
    EXPECT_EQ(record.body(), (Json{{"name", "Kilo"}, {"places", 2}, {"values", "a\nb"}, {"is_active", false}}));
    EXPECT_EQ(qobject_cast<QLineEdit *>(record.editor("places"))->text(), QStringLiteral("2"));
}

struct TypedCase {
    const char *label;  // the case in the test's name
    const char *name;
    const char *places;
    Json body;  // name and places of the body
    bool passes;
};

// The case as the test's name shows it.
void PrintTo(const TypedCase &c, std::ostream *out) { *out << c.label; }

class FormFieldsTyped : public ::testing::TestWithParam<TypedCase> {};

TEST_P(FormFieldsTyped, GiveTheBodyAndRefuseOnlyWhatTheirChecksRefuse) {
    const TypedCase &c = GetParam();
    FormFields form(sampleFields());
    QTest::keyClicks(qobject_cast<QLineEdit *>(form.editor("name")), QString::fromUtf8(c.name));
    auto *places = qobject_cast<QLineEdit *>(form.editor("places"));
    places->clear();
    QTest::keyClicks(places, QString::fromUtf8(c.places));
    const Json body = form.body();
    EXPECT_EQ(body["name"], c.body["name"]) << c.name;
    EXPECT_EQ(body["places"], c.body["places"]) << c.places;
    EXPECT_EQ(form.check(), c.passes);
    EXPECT_EQ(form.refusal("name"), c.passes ? QString() : PageTexts::fieldRequired());
    // The whole-number field has no check of its own: letters give null, not a refusal.
    EXPECT_TRUE(form.refusal("places").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormFieldsTyped,
    ::testing::Values(TypedCase{"PaddedName", "  Box ", "3", Json{{"name", "Box"}, {"places", 3}}, true},
                      TypedCase{"BlankName", "   ", "3", Json{{"name", ""}, {"places", 3}}, false},
                      TypedCase{"LettersForANumber", "Box", "abc", Json{{"name", "Box"}, {"places", nullptr}}, true},
                      TypedCase{"NoNumber", "Box", "", Json{{"name", "Box"}, {"places", nullptr}}, true},
                      TypedCase{"NoName", "", "12", Json{{"name", ""}, {"places", 12}}, false}));

TEST(FormFields, IsDirtyAfterAnEditAndCleanOnceFilledAgain) {
    FormFields form(sampleFields(), Json{{"name", "Kilo"}});
    QSignalSpy edits(&form, &FormFields::edited);
    auto *active = qobject_cast<QCheckBox *>(form.editor("is_active"));
    active->click();
    EXPECT_TRUE(form.dirty());
    EXPECT_EQ(edits.count(), 1);
    active->click();
    EXPECT_FALSE(form.dirty());
    qobject_cast<QPlainTextEdit *>(form.editor("values"))->setPlainText(QStringLiteral("red"));
    EXPECT_TRUE(form.dirty());
    form.setValues(form.body());
    EXPECT_FALSE(form.dirty());
    EXPECT_EQ(form.body()["values"], "red");
}

}  // namespace

}  // namespace kelu
