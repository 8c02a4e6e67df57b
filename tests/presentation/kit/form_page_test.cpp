// The form frame: the create and update rights lock the form, one idempotency key serves a
// submission through every retry whose outcome is unknown (a lost answer, a server failure)
// and ends with the server's answer, a 422 shows each field error under its body key (nested
// keys dotted) until the next save, a busy save takes no second press, nothing is saved while the
// record loads, and a failure the server
// said nothing of is told in the form's own words; a form of sections
// merges each section's and each custom part's value into one body, is dirty when one of them
// is, and a part's refusal stops the save like a field's; a form that may not be saved hides its
// save and sends nothing, asked again once its record loaded; a loaded record with nothing to
// show is the empty state, which saves nothing; a form's own leave question is the
// one asked before a changed form goes; a second submission (save and post) shows only with its
// right, goes through the same checks and sends the submission's one key, the other button
// resting meanwhile, a wide save sharing the row with it in equal parts; a part laid out by its
// screen answers through the screen's functions and its refusals with field errors are told in
// place; the save and the second submission wear the icons the form declares; each submission runs its own check after the
// form's and asks its own question before it goes; a choice whose record holds a value
// none of its items has gives that value back until a person picks an item.
#include "support/pump_until.h"

#include "core/l10n/page_texts.h"
#include "data/network/api_exception.h"
#include "presentation/kit/field_refusal.h"
#include "presentation/kit/form_page.h"
#include "presentation/kit/screen_form_part.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"

#include <QComboBox>
#include <QCoro/QCoroFuture>
#include <QLabel>
#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <memory>

namespace kelu {

namespace {

AppSession withRights(std::vector<std::string> rights) {
    AppSession out;
    for (const std::string &right : rights) out.permissions[right] = true;
    return out;
}

struct Saves {
    struct One {
        Json body;
        QString key;
        std::shared_ptr<QPromise<void>> promise;
        std::shared_ptr<std::optional<ApiException>> failure;
    };
    std::deque<One> sent;

    static QCoro::Task<void> waitFor(QFuture<void> future, std::shared_ptr<std::optional<ApiException>> failure) {
        co_await future;
        if (*failure) throw **failure;
    }

    FormPageDecl decl(std::optional<Json> record = std::nullopt) {
        FormPageDecl out;
        out.page.title = QStringLiteral("Salesman");
        out.fields = {FormField{"name", QStringLiteral("Name"), FieldKind::text, FieldChecks::required(), {}, {}},
                      FormField{"salesman.commission_rule.rate", QStringLiteral("Rate"), FieldKind::text, {}, {}, {}}};
        out.record = std::move(record);
        out.createPermission = "parties.create";
        out.updatePermission = "parties.update";
        out.save = [this](Json body, QString key) {
            auto promise = std::make_shared<QPromise<void>>();
            promise->start();
            auto failure = std::make_shared<std::optional<ApiException>>();
            sent.push_back({std::move(body), key, promise, failure});
            return waitFor(promise->future(), failure);
        };
        return out;
    }
    void fail(ApiException error) {
        One &last = sent.back();
        last.failure->emplace(std::move(error));
        last.promise->finish();
    }
    void succeed() { sent.back().promise->finish(); }
};

TEST(FormPage, CreateAndUpdateRightsLockTheForm) {
    Saves saves;
    FormPage newOne(saves.decl(), withRights({"parties.update"}));
    EXPECT_TRUE(newOne.locked());
    FormPage edited(saves.decl(Json{{"name", "Sami"}}), withRights({"parties.update"}));
    EXPECT_FALSE(edited.locked());
    EXPECT_EQ(qobject_cast<QLineEdit *>(edited.form()->editor("name"))->text(), QStringLiteral("Sami"));
    FormPage editedWithoutRight(saves.decl(Json{{"name", "Sami"}}), withRights({"parties.create"}));
    EXPECT_TRUE(editedWithoutRight.locked());
}

// A form whose one submission needs a second right beside the create right shows only the lock
// without either of them.
TEST(FormPage, EveryRightTheFormAlsoNeedsLocksItWithoutIt) {
    const struct {
        std::vector<std::string> rights;
        bool locked;
    } cases[] = {{{"parties.create", "parties.post"}, false},
                 {{"parties.create"}, true},
                 {{"parties.post"}, true},
                 {{}, true}};
    for (const auto &one : cases) {
        Saves saves;
        FormPageDecl decl = saves.decl();
        decl.page.alsoNeeded = {"parties.post"};
        decl.page.lockText = QStringLiteral("needs both");
        FormPage page(std::move(decl), withRights(one.rights));
        EXPECT_EQ(page.locked(), one.locked) << one.rights.size();
        EXPECT_EQ(page.saveButton() == nullptr, one.locked);
        if (one.locked) {
            auto *lock = page.findChild<EmptyView *>(QStringLiteral("pageLocked"));
            ASSERT_NE(lock, nullptr);
            EXPECT_EQ(lock->messageLabel()->text(), QStringLiteral("needs both"));
        }
    }
}

TEST(FormPage, OneKeyPerSubmissionThroughRetriesAndFieldErrorsUnderTheirKeys) {
    Saves saves;
    FormPage page(saves.decl(), withRights({"parties.create"}));
    auto *name = qobject_cast<QLineEdit *>(page.form()->editor("name"));
    QTest::keyClicks(name, QStringLiteral("Sami"));
    page.submit();
    ASSERT_EQ(saves.sent.size(), 1u);
    EXPECT_TRUE(page.busy());
    EXPECT_FALSE(page.saveButton()->isEnabled());
    // A second press while the save runs sends nothing.
    page.submit();
    EXPECT_EQ(saves.sent.size(), 1u);

    // The answer is lost: the retry goes under the same key.
    saves.fail(ApiException(QStringLiteral("انقطع الاتصال"), std::nullopt, ApiErrorKind::network));
    ASSERT_TRUE(pumpUntil([&] { return !page.busy(); }));
    page.submit();
    ASSERT_EQ(saves.sent.size(), 2u);
    EXPECT_EQ(saves.sent[1].key, saves.sent[0].key);
    // A server failure leaves the outcome unknown too.
    saves.fail(ApiException(QStringLiteral("خطأ في الخادم"), 503, ApiErrorKind::server));
    ASSERT_TRUE(pumpUntil([&] { return !page.busy(); }));
    page.submit();
    ASSERT_EQ(saves.sent.size(), 3u);
    EXPECT_EQ(saves.sent[2].key, saves.sent[0].key);

    // The server refuses the body: its field errors go under their keys, the submission ends.
    ApiFieldErrors errors = {{QStringLiteral("salesman.commission_rule.rate"), {QStringLiteral("النسبة غير صالحة")}},
                             {QStringLiteral("other"), {QStringLiteral("x")}}};
    saves.fail(ApiException(QStringLiteral("البيانات غير صالحة"), 422, ApiErrorKind::unknown, QStringLiteral("ERR_VALIDATION"), errors));
    ASSERT_TRUE(pumpUntil([&] { return !page.busy(); }));
    EXPECT_EQ(page.form()->refusal("salesman.commission_rule.rate"), QStringLiteral("النسبة غير صالحة"));
    EXPECT_EQ(page.form()->refusal("name"), QString());
    EXPECT_TRUE(page.submissionKey().isEmpty());
    // Kept while typing, gone with the next save, which is a new submission.
    QTest::keyClicks(qobject_cast<QLineEdit *>(page.form()->editor("salesman.commission_rule.rate")), QStringLiteral("5"));
    EXPECT_EQ(page.form()->refusal("salesman.commission_rule.rate"), QStringLiteral("النسبة غير صالحة"));
    page.submit();
    ASSERT_EQ(saves.sent.size(), 4u);
    EXPECT_EQ(page.form()->refusal("salesman.commission_rule.rate"), QString());
    EXPECT_NE(saves.sent[3].key, saves.sent[0].key);
    EXPECT_EQ(asString(jsonField(saves.sent[3].body, "salesman.commission_rule.rate")), "5");

    bool saved = false;
    Saves other;
    FormPageDecl withResult = other.decl();
    withResult.saved = [&] { saved = true; };
    FormPage second(std::move(withResult), withRights({"parties.create"}));
    QTest::keyClicks(qobject_cast<QLineEdit *>(second.form()->editor("name")), QStringLiteral("Rami"));
    second.submit();
    other.succeed();
    ASSERT_TRUE(pumpUntil([&] { return saved; }));
    EXPECT_TRUE(second.submissionKey().isEmpty());
    EXPECT_FALSE(second.dirty());
}

QCoro::Task<Json> recordWhenDone(QFuture<void> done, Json record) {
    co_await done;
    co_return record;
}

TEST(FormPage, NothingIsSavedWhileTheRecordLoads) {
    Saves saves;
    QPromise<void> loaded;
    loaded.start();
    FormPageDecl decl = saves.decl();
    decl.load = [&loaded] { return recordWhenDone(loaded.future(), Json{{"name", "Sami"}}); };
    FormPage page(std::move(decl), withRights({"parties.update"}));
    ASSERT_EQ(page.state(), Page::State::loading);
    // A press while it loads would send the empty fields over the record.
    QTest::keyClicks(qobject_cast<QLineEdit *>(page.form()->editor("name")), QStringLiteral("Rami"));
    page.submit();
    EXPECT_TRUE(saves.sent.empty());
    EXPECT_FALSE(page.busy());
    loaded.finish();
    ASSERT_TRUE(pumpUntil([&] { return page.state() == Page::State::content; }));
    page.submit();
    ASSERT_EQ(saves.sent.size(), 1u);
    EXPECT_EQ(asString(jsonField(saves.sent[0].body, "name")), "Sami");
}

QCoro::Task<Json> recordNow(Json record) { co_return record; }

TEST(FormPage, ALoadWithNothingToShowIsTheEmptyStateAndSavesNothing) {
    Saves saves;
    FormPageDecl decl = saves.decl();
    auto record = std::make_shared<Json>(Json::object());
    decl.load = [record] { return recordNow(*record); };
    decl.shows = [](const Json &values) { return values.contains("name"); };
    decl.page.emptyText = QStringLiteral("No settings");
    FormPage page(std::move(decl), withRights({"parties.update"}));
    ASSERT_TRUE(pumpUntil([&] { return page.state() != Page::State::loading; }));
    EXPECT_EQ(page.state(), Page::State::empty);
    page.submit();
    EXPECT_TRUE(saves.sent.empty());
    // Loaded again with a record, the form shows and saves.
    *record = Json{{"name", "Sami"}};
    page.refresh();
    ASSERT_TRUE(pumpUntil([&] { return page.state() == Page::State::content; }));
    page.submit();
    ASSERT_EQ(saves.sent.size(), 1u);
}

QCoro::Task<void> failsWithoutAnAnswer(Json, QString) {
    throw std::runtime_error("no answer");
    co_return;
}

TEST(FormPage, AFailureTheServerSaidNothingOfIsToldInTheFormsWords) {
    const struct {
        QString declared;
        QString told;
    } cases[] = {{QString(), PageTexts::pageActionFailed()}, {QStringLiteral("تعذر حفظ المستودع"), QStringLiteral("تعذر حفظ المستودع")}};
    for (const auto &one : cases) {
        Saves saves;
        FormPageDecl decl = saves.decl();
        decl.save = failsWithoutAnAnswer;
        decl.saveFailedText = one.declared;
        FormPage page(std::move(decl), withRights({"parties.create"}));
        QTest::keyClicks(qobject_cast<QLineEdit *>(page.form()->editor("name")), QStringLiteral("Sami"));
        page.submit();
        ASSERT_TRUE(pumpUntil([&] { return !page.busy(); }));
        Snackbar *told = Snackbar::showingOn(&page);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->message(), one.told);
        // Its outcome is unknown: a retry is the same submission.
        EXPECT_FALSE(page.submissionKey().isEmpty());
    }
}

// The first try makes the record under its key; what follows fails without an answer.
QCoro::Task<void> keptThenFails(FormPage *page, std::vector<QString> &keys, QString key) {
    keys.push_back(key);
    if (keys.size() == 1) page->submissionKept();
    throw ApiException(QStringLiteral("خطأ في الخادم"), 503, ApiErrorKind::server);
    co_return;
}

// A save whose key guarded a record made before the try failed (a voucher made, its post
// refused) ends its submission there: the next try is a new one, and a failure with an unknown
// outcome after that keeps no key.
TEST(FormPage, ASubmissionWhoseRecordWasKeptEndsThoughItsTryFails) {
    Saves saves;
    FormPageDecl decl = saves.decl();
    FormPage *made = nullptr;
    std::vector<QString> keys;
    decl.save = [&](Json, QString key) { return keptThenFails(made, keys, std::move(key)); };
    FormPage page(std::move(decl), withRights({"parties.create"}));
    made = &page;
    QTest::keyClicks(qobject_cast<QLineEdit *>(page.form()->editor("name")), QStringLiteral("Sami"));
    page.submit();
    ASSERT_TRUE(pumpUntil([&] { return !page.busy(); }));
    EXPECT_TRUE(page.submissionKey().isEmpty());
    page.submit();
    ASSERT_TRUE(pumpUntil([&] { return keys.size() == 2 && !page.busy(); }));
    EXPECT_NE(keys[1], keys[0]);
    // Nothing was kept this time: the outcome is unknown and the retry is the same submission.
    EXPECT_EQ(page.submissionKey(), keys[1]);
    page.submit();
    ASSERT_TRUE(pumpUntil([&] { return keys.size() == 3 && !page.busy(); }));
    EXPECT_EQ(keys[2], keys[1]);
}

// A lines editor in miniature: its lines are its value, and it refuses a form without one.
class LinesPart : public FormPart {
public:
    QWidget *widget() override {
        if (!_widget) _widget = new QLabel;
        return _widget;
    }
    Json value() const override { return Json{{"lines", _lines}}; }
    void setValues(const Json &values) override {
        _lines = values.contains("lines") ? values["lines"] : Json::array();
        _clean = _lines;
    }
    bool dirty() const override { return _lines != _clean; }
    bool check() override {
        _widget->setText(_lines.empty() ? QStringLiteral("add a line") : QString());
        return !_lines.empty();
    }
    void showServerErrors(const ApiFieldErrors &errors) override { serverErrors = errors; }

    void add(const std::string &item) { _lines.push_back(Json{{"item", item}}); }
    QString refusal() const { return _widget->text(); }
    ApiFieldErrors serverErrors;

private:
    QLabel *_widget = nullptr;
    Json _lines = Json::array();
    Json _clean = Json::array();
};

TEST(FormPage, SectionsAndACustomPartMakeOneBodyOneDirtyStateAndOneCheck) {
    Saves saves;
    FormPageDecl decl = saves.decl(Json{{"name", "Sami"}, {"notes", "old"}, {"lines", Json::array({Json{{"item", "tea"}}})}});
    decl.updatePermission.clear();
    auto lines = std::make_shared<LinesPart>();
    decl.sections = {FormSection{QStringLiteral("Notes"), {FormField{"notes", QStringLiteral("Notes"), FieldKind::multiline, {}, {}, {}}}, nullptr},
                     FormSection{QStringLiteral("Lines"), {}, lines}};
    FormPage page(std::move(decl), withRights({}));
    ASSERT_FALSE(page.locked());
    ASSERT_NE(page.sectionForm(0), nullptr);
    EXPECT_EQ(page.sectionForm(1), nullptr);
    EXPECT_NE(page.editor("notes"), nullptr);
    const Json body = page.body();
    EXPECT_EQ(asString(jsonField(body, "name")), "Sami");
    EXPECT_EQ(asString(jsonField(body, "notes")), "old");
    EXPECT_EQ(jsonField(body, "lines"), Json::array({Json{{"item", "tea"}}}));
    EXPECT_FALSE(page.dirty());
    lines->add("coffee");
    EXPECT_TRUE(page.dirty());

    // The part refuses a form without lines: nothing is sent.
    FormPageDecl empty = saves.decl();
    empty.createPermission.clear();
    auto none = std::make_shared<LinesPart>();
    empty.sections = {FormSection{{}, {}, none}};
    FormPage refused(std::move(empty), withRights({}));
    QTest::keyClicks(qobject_cast<QLineEdit *>(refused.form()->editor("name")), QStringLiteral("Rami"));
    refused.submit();
    EXPECT_TRUE(saves.sent.empty());
    EXPECT_EQ(none->refusal(), QStringLiteral("add a line"));

    // The server's field errors reach the part; the saved body holds its lines.
    page.submit();
    ASSERT_EQ(saves.sent.size(), 1u);
    EXPECT_EQ(saves.sent[0].body["lines"].size(), 2u);
    ApiFieldErrors errors = {{QStringLiteral("lines.1.item"), {QStringLiteral("غير موجود")}}};
    saves.fail(ApiException(QStringLiteral("البيانات غير صالحة"), 422, ApiErrorKind::unknown, QStringLiteral("ERR_VALIDATION"), errors));
    ASSERT_TRUE(pumpUntil([&] { return !page.busy(); }));
    EXPECT_EQ(lines->serverErrors, errors);
    EXPECT_TRUE(page.dirty());
}

QCoro::Task<bool> refuseToLeave(int *asked) {
    ++*asked;
    co_return false;
}

TEST(FormPage, ItsSaveFollowsWhetherItMayBeSavedAndItsOwnQuestionGuardsLeaving) {
    Saves saves;
    QPromise<void> loaded;
    loaded.start();
    bool savable = true;
    int asked = 0;
    FormPageDecl decl = saves.decl();
    decl.load = [&loaded] { return recordWhenDone(loaded.future(), Json{{"name", "Sami"}}); };
    // What the record says decides it: here, a record read-only once loaded.
    decl.savable = [&savable] { return savable; };
    decl.askLeave = [&asked](QWidget *) { return refuseToLeave(&asked); };
    FormPage page(std::move(decl), withRights({"parties.update"}));
    EXPECT_FALSE(page.saveButton()->isHidden());
    savable = false;
    loaded.finish();
    ASSERT_TRUE(pumpUntil([&] { return page.state() == Page::State::content; }));
    EXPECT_TRUE(page.saveButton()->isHidden());
    QTest::keyClicks(qobject_cast<QLineEdit *>(page.form()->editor("name")), QStringLiteral("Rami"));
    page.submit();
    EXPECT_TRUE(saves.sent.empty());
    EXPECT_FALSE(QCoro::waitFor(page.mayLeave()));
    EXPECT_EQ(asked, 1);
}

TEST(FormPage, ASecondSubmissionSharesTheChecksTheKeyAndTheBusyState) {
    Saves saves;
    Saves posts;
    FormPageDecl decl = saves.decl();
    decl.createPermission.clear();
    decl.also = FormSubmitAlso{QStringLiteral("Save and post"), QStringLiteral("post"), "parties.post", posts.decl().save};
    FormPage without(decl, withRights({}));
    EXPECT_EQ(without.alsoButton(), nullptr);
    without.submitAlso();
    EXPECT_TRUE(posts.sent.empty());

    FormPage page(std::move(decl), withRights({"parties.post"}));
    ASSERT_NE(page.alsoButton(), nullptr);
    EXPECT_EQ(page.alsoButton()->objectName(), QStringLiteral("post"));
    std::vector<bool> busy;
    QObject::connect(&page, &FormPage::busyChanged, [&busy](bool on) { busy.push_back(on); });
    // The name is required: nothing goes.
    page.submitAlso();
    EXPECT_TRUE(posts.sent.empty());
    QTest::keyClicks(qobject_cast<QLineEdit *>(page.form()->editor("name")), QStringLiteral("Rami"));
    page.submitAlso();
    ASSERT_EQ(posts.sent.size(), 1u);
    EXPECT_FALSE(page.saveButton()->isEnabled());
    EXPECT_FALSE(page.alsoButton()->isEnabled());
    page.submit();  // busy: no second press
    EXPECT_TRUE(saves.sent.empty());
    // A lost answer: the save that follows is a retry of the same submission.
    posts.fail(ApiException(QStringLiteral("no answer"), std::nullopt, ApiErrorKind::network));
    ASSERT_TRUE(pumpUntil([&] { return !page.busy(); }));
    EXPECT_TRUE(page.saveButton()->isEnabled());
    page.submit();
    ASSERT_EQ(saves.sent.size(), 1u);
    EXPECT_EQ(saves.sent[0].key, posts.sent[0].key);
    EXPECT_EQ(busy, (std::vector<bool>{true, false, true}));
}

TEST(FormPage, APartLaidOutByItsScreenAnswersThroughItsFunctionsAndTellsRefusalsInPlace) {
    Saves saves;
    FormPageDecl decl = saves.decl();
    decl.fields.clear();
    decl.createPermission.clear();
    auto part = std::make_shared<ScreenFormPart>();
    decl.sections = {FormSection{{}, {}, part, false}};
    decl.wideSave = true;
    decl.also = FormSubmitAlso{QStringLiteral("Save and post"), QStringLiteral("post"), {}, saves.decl().save};
    decl.saveIcon = QStyle::SP_DialogApplyButton;
    FormPage page(std::move(decl), withRights({}));
    // The save wears the icon declared, the second submission the kit's.
    EXPECT_EQ(page.saveButton()->icon().pixmap(16).toImage(), page.style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16).toImage());
    EXPECT_FALSE(page.alsoButton()->icon().isNull());
    // The screen fills the part's column and answers for it.
    auto *amount = new QLineEdit;
    part->column()->addWidget(amount);
    QString refusal;
    ApiFieldErrors shown;
    part->body = [amount] { return Json{{"amount", amount->text().toStdString()}}; };
    part->passes = [&refusal, amount] {
        refusal = amount->text().isEmpty() ? QStringLiteral("amount?") : QString();
        return refusal.isEmpty();
    };
    part->showErrors = [&shown](const ApiFieldErrors &errors) { shown = errors; };
    tellFieldRefusalsInPlace(&page);
    page.resize(600, 400);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // A wide save shares the row with the second submission in equal parts.
    EXPECT_EQ(page.saveButton()->width(), page.alsoButton()->width());
    EXPECT_FALSE(page.dirty());
    page.submit();
    EXPECT_TRUE(saves.sent.empty());
    EXPECT_EQ(refusal, QStringLiteral("amount?"));

    // What a person types in the column makes the form changed; the body is the screen's.
    QTest::keyClicks(amount, QStringLiteral("12"));
    EXPECT_TRUE(page.dirty());
    page.submit();
    ASSERT_EQ(saves.sent.size(), 1u);
    EXPECT_EQ(asString(jsonField(saves.sent[0].body, "amount")), "12");
    EXPECT_TRUE(shown.empty());
    // A refusal naming fields goes to the screen and needs no snackbar.
    const ApiFieldErrors errors = {{QStringLiteral("amount"), {QStringLiteral("too much")}}};
    saves.fail(ApiException(QStringLiteral("invalid"), 422, ApiErrorKind::unknown, QStringLiteral("ERR_VALIDATION"), errors));
    ASSERT_TRUE(pumpUntil([&] { return !page.busy(); }));
    EXPECT_EQ(shown, errors);
    EXPECT_EQ(Snackbar::showingOn(&page), nullptr);
    // One that names none is told.
    page.submit();
    ASSERT_EQ(saves.sent.size(), 2u);
    EXPECT_TRUE(shown.empty());
    saves.fail(ApiException(QStringLiteral("closed period"), 422, ApiErrorKind::unknown, QStringLiteral("ERR_STATE")));
    ASSERT_TRUE(pumpUntil([&] { return !page.busy(); }));
    ASSERT_NE(Snackbar::showingOn(&page), nullptr);
    EXPECT_EQ(Snackbar::showingOn(&page)->message(), QStringLiteral("closed period"));
    // Kept: what the controls hold now is the unchanged state.
    part->kept();
    EXPECT_FALSE(page.dirty());
}

QCoro::Task<bool> nextAnswer(std::shared_ptr<std::deque<bool>> answers, int *asked) {
    ++*asked;
    const bool yes = answers->front();
    answers->pop_front();
    co_return yes;
}

TEST(FormPage, EachSubmissionHasItsOwnCheckAndQuestionAfterTheForms) {
    Saves saves;
    Saves posts;
    FormPageDecl decl = saves.decl();
    decl.createPermission.clear();
    int pending = 1;
    int asked = 0;
    auto answers = std::make_shared<std::deque<bool>>();
    // Saved only while something waits; posted only once nothing does, after a question.
    decl.saveCheck = [&pending] { return pending > 0; };
    decl.also = FormSubmitAlso{QStringLiteral("Post"), QStringLiteral("post"), {}, posts.decl().save, [&pending] { return pending == 0; },
                               [answers, &asked](QWidget *) { return nextAnswer(answers, &asked); }, std::nullopt};
    FormPage page(std::move(decl), withRights({}));
    // Declared without an icon, the post wears its words alone.
    EXPECT_TRUE(page.alsoButton()->icon().isNull());
    // The form's own check comes first.
    page.submit();
    EXPECT_TRUE(saves.sent.empty());
    QTest::keyClicks(qobject_cast<QLineEdit *>(page.form()->editor("name")), QStringLiteral("Rami"));
    // The post's check refuses before its question is asked.
    page.submitAlso();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(posts.sent.empty());
    page.submit();
    ASSERT_EQ(saves.sent.size(), 1u);
    saves.succeed();
    ASSERT_TRUE(pumpUntil([&] { return !page.busy(); }));
    pending = 0;
    page.submit();
    EXPECT_EQ(saves.sent.size(), 1u);
    // A "no" sends nothing; a "yes" sends the post.
    answers->push_back(false);
    page.submitAlso();
    ASSERT_TRUE(pumpUntil([&] { return asked == 1; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(posts.sent.empty());
    answers->push_back(true);
    page.submitAlso();
    ASSERT_TRUE(pumpUntil([&] { return posts.sent.size() == 1u; }));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(page.busy());
}

TEST(FormPage, AChoiceKeepsAValueItsItemsLackUntilAnItemIsPicked) {
    const std::vector<std::pair<std::string, QString>> items = {{"", QStringLiteral("None")}, {"7", QStringLiteral("Food")}};
    FormFields fields({FormField{"parent_id", QStringLiteral("Parent"), FieldKind::choice, {}, {}, {}, items}}, Json{{"parent_id", "42"}});
    auto *box = qobject_cast<QComboBox *>(fields.editor("parent_id"));
    ASSERT_NE(box, nullptr);
    // It shows the first item, sends what it was given and is clean.
    EXPECT_EQ(box->currentText(), QStringLiteral("None"));
    EXPECT_EQ(fields.body()["parent_id"], Json("42"));
    EXPECT_FALSE(fields.dirty());
    // A pick, even of the item it shows, replaces it.
    box->setCurrentIndex(0);
    emit box->activated(0);
    EXPECT_TRUE(fields.body()["parent_id"].is_null());
    EXPECT_TRUE(fields.dirty());
    // Filled again with a listed value or none, nothing of the old value stays.
    fields.setValues(Json{{"parent_id", "42"}});
    fields.setValues(Json{{"parent_id", "7"}});
    EXPECT_EQ(fields.body()["parent_id"], Json("7"));
    fields.setValues(Json::object());
    EXPECT_TRUE(fields.body()["parent_id"].is_null());
}

}  // namespace

}  // namespace kelu
