// The back office's brands on the lookup screen against the demo tenant's back office: the
// lock, the empty list, a stopped brand's chip, a refused list and its retry, the add form (its
// check, a body the server refuses shown under its field with the dialog kept open and the
// values typed, the save and the reload), the edit form, the delete with its confirmation, and
// a save whose answer is lost after the server made the brand (sent again under the same key,
// so the brand is made once). Pictures of the screen in both languages, wide and narrow, go to
// build/screens/brands.
#include "support/erp_store.h"
#include "support/pump_until.h"
#include "support/tenant_fixture.h"
#include "support/tenant_routes_erp.h"
#include "../../presentation/kit/picture_language.h"
#include "../../presentation/kit/shown_top_level.h"

#include "features/catalog/catalog_texts.h"
#include "core/l10n/page_texts.h"
#include "core/theme/app_theme.h"
#include "data/api/catalog/catalog_api.h"
#include "data/v2/v2_api.h"
#include "features/catalog/brands_page.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/form_dialog.h"
#include "presentation/kit/form_fields.h"
#include "presentation/kit/form_page.h"
#include "presentation/kit/lookup_page.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace kelu {

namespace {

// Marks just the named rights as true and leaves the others out of the map, so a test takes a
// right away by not naming it.
AppSession withRights(std::vector<std::string> rights) {
    AppSession out;
    for (const std::string &right : rights) out.permissions[right] = true;
    return out;
}

// The view right lets the page load its list at all; the update right brings the add button, the
// delete buttons and the edit form. Tests that save or delete need both.
const std::vector<std::string> kAll = {"catalog.items.view", "catalog.items.update"};

class BrandsScreenTest : public TenantFixture {
protected:
    // The base goes first because the routes and the client used here belong to it. The store is
    // shared with the routes, so a row a test adds directly is in the next list the server
    // answers.
    void SetUp() override {
        TenantFixture::SetUp();
        store = std::make_shared<ErpStore>();
        installErpRoutes(api, store);
        catalog = std::make_shared<CatalogApi>(std::make_shared<V2Api>(client, api.baseUrl()));
    }
    void TearDown() override {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // done() is used because reject() on a changed form puts up the leave question instead
            // of closing, and a test that stopped half way may well have left such a form open.
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible()) dialog->done(QDialog::Rejected);
        }
        // The page goes before the base teardown because it works through the client that belongs
        // to the base. Deleting null is harmless when a test stopped before show().
        delete screen;
        TenantFixture::TearDown();
    }

    // Replaces the page of an earlier call, so one test can go through several sizes or sessions.
    // It returns while the list may still be loading; the caller pumps until the state it needs.
    void show(const AppSession &session, QSize size = {900, 600}) {
        delete screen;
        screen = new LookupPage(features::catalog::brandsScreen(catalog), session);
        screen->resize(size);
        screen->show();
    }
    // True for content, empty, error and locked alike, so it says only that the first answer was
    // handled. Tests check the exact state afterwards.
    bool settled() const { return screen->state() != Page::State::loading; }
    // Writes past the API: no request is counted, and a page already on screen shows the brand
    // only after it loads its list again.
    void addBrand(const char *name, bool active = true) { store->add("brands", Json{{"name", name}, {"is_active", active}}); }
    // Matches by a part of the path, so it counts requests for one brand (/api/v2/brands/ and an
    // id) as well as those for the list. That is what makes a zero for DELETE meaningful.
    int asked(const QByteArray &method) const {
        int count = 0;
        for (const StandInRequest &request : api.requests()) count += request.method == method && request.path.contains("/brands");
        return count;
    }
    // Needs the row to exist, as nothing is checked for null; while a list reloads, check the
    // state or the row count first.
    QString title(int row) const { return screen->rowCard(row)->findChild<QLabel *>(QStringLiteral("rowTitle"))->text(); }
    // Needs the update right, as there is no add button to click without it. Gives null when no
    // form dialog is showing after the click, so callers assert on the result before using it.
    FormPage *openAdd() {
        QTest::mouseClick(screen->addButton(), Qt::LeftButton);
        auto *dialog = shownTopLevel<FormDialog>();
        return dialog ? dialog->page() : nullptr;
    }
    // Replaces the field's text rather than adding to it. The key must belong to a single-line
    // text field, since the cast result is used unchecked.
    static void type(FormPage *form, const char *key, const QString &text) {
        auto *edit = qobject_cast<QLineEdit *>(form->form()->editor(key));
        edit->clear();
        // The test's key clicks type Latin letters only.
        if (text.toLatin1() == text.toUtf8()) QTest::keyClicks(edit, text);
        else edit->setText(text);
    }

    std::shared_ptr<ErpStore> store;
    std::shared_ptr<CatalogApi> catalog;
    // Owned by the fixture: show() and TearDown() delete it, so a pointer to the page or to one of
    // its rows must not be kept across a second show().
    LookupPage *screen = nullptr;
};

TEST_F(BrandsScreenTest, WithoutTheViewRightOnlyTheLockShowsAndNothingIsAsked) {
    show(withRights({"catalog.items.update"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->state(), Page::State::locked);
    EXPECT_EQ(screen->addButton(), nullptr);
    auto *lock = screen->findChild<EmptyView *>(QStringLiteral("pageLocked"));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->messageLabel()->text(), PageTexts::pageLocked());
    // An explicit refresh is tried too, so the zero below covers both the first load and a later
    // reload of a locked page.
    screen->refresh();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked("GET"), 0);
}

TEST_F(BrandsScreenTest, RowsShowTheirNameAndStoppedChipAndOnlyTheUpdateRightChangesThem) {
    show(withRights({"catalog.items.view"}));
    ASSERT_TRUE(pumpUntil([&] { return settled(); }));
    EXPECT_EQ(screen->state(), Page::State::empty);
    EXPECT_EQ(screen->emptyView()->messageLabel()->text(), PageTexts::pageNoData());

    addBrand("Acme");
    addBrand("Old Co", false);
    screen->refresh();
    // The page had already settled as empty, so settled() could pass before the new list arrives.
    // Content can only come from the new answer.
    ASSERT_TRUE(pumpUntil([&] { return screen->state() == Page::State::content; }));
    ASSERT_EQ(screen->rows().size(), 2u);
    EXPECT_EQ(title(0), QStringLiteral("Acme"));
    EXPECT_EQ(screen->rowCard(0)->findChild<QWidget *>(QStringLiteral("stoppedChip")), nullptr);
    EXPECT_NE(screen->rowCard(1)->findChild<QWidget *>(QStringLiteral("stoppedChip")), nullptr);
    EXPECT_EQ(screen->rowCard(0)->findChild<QLabel *>(QStringLiteral("rowSubtitle")), nullptr);
    // Without the update right: no add button, no delete buttons, and a row opens nothing.
    EXPECT_EQ(screen->addButton(), nullptr);
    EXPECT_EQ(screen->findChild<QToolButton *>(QStringLiteral("deleteRow")), nullptr);
    QTest::mouseClick(screen->rowCard(0), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownTopLevel<FormDialog>(), nullptr);
}

TEST_F(BrandsScreenTest, ARefusedListShowsTheServersMessageAndTheRetryAsksAgain) {
    store->refuseLists = "القائمة غير متاحة";
    show(withRights({"catalog.items.view"}));
    ASSERT_TRUE(pumpUntil([&] { return settled(); }));
    EXPECT_EQ(screen->state(), Page::State::error);
    EXPECT_EQ(screen->errorView()->messageLabel()->text(), QStringLiteral("القائمة غير متاحة"));
    // The refusal holds until it is reset, so it has to be lifted before the click, or the retry
    // would meet the same error.
    store->refuseLists.reset();
    addBrand("Acme");
    QTest::mouseClick(screen->errorView()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return screen->state() == Page::State::content; }));
    // One GET for the refused load and one for the click: a refused list is not asked for again by
    // itself.
    EXPECT_EQ(asked("GET"), 2);
}

TEST_F(BrandsScreenTest, ARefusedSaveKeepsTheDialogWithTheValuesAndTheServersErrorUnderItsField) {
    // The name is taken beforehand so that the server has a reason to refuse the second "Acme".
    addBrand("Acme");
    show(withRights(kAll));
    ASSERT_TRUE(pumpUntil([&] { return settled(); }));
    FormPage *form = openAdd();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(qobject_cast<QCheckBox *>(form->form()->editor("is_active"))->isChecked());

    // Refused here: a blank name is never sent.
    type(form, "name", QStringLiteral("   "));
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    EXPECT_EQ(form->form()->refusal("name"), PageTexts::fieldRequired());
    // Together with the refusal above, this shows that three spaces count as blank although the
    // text is not empty.
    EXPECT_EQ(asked("POST"), 0);

    // Refused by the server: its message stays under the field, the dialog and the text stay.
    type(form, "name", QStringLiteral("Acme"));
    qobject_cast<QCheckBox *>(form->form()->editor("is_active"))->setChecked(false);
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    // Both parts are needed: the request is counted once it reaches the server, which is before
    // the form has handled the answer, and only a form that is no longer busy can show the
    // refusal.
    ASSERT_TRUE(pumpUntil([&] { return asked("POST") == 1 && !form->busy(); }));
    EXPECT_EQ(form->form()->refusal("name"), QStringLiteral("هذا الاسم مستخدم من قبل"));
    ASSERT_NE(shownTopLevel<FormDialog>(), nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit *>(form->form()->editor("name"))->text(), QStringLiteral("Acme"));
    EXPECT_FALSE(qobject_cast<QCheckBox *>(form->form()->editor("is_active"))->isChecked());
    // The error is kept while typing, until the next save.
    QTest::keyClicks(qobject_cast<QLineEdit *>(form->form()->editor("name")), QStringLiteral(" 2"));
    EXPECT_EQ(form->form()->refusal("name"), QStringLiteral("هذا الاسم مستخدم من قبل"));

    // The keys were added to the kept text, so "Acme" and " 2" make "Acme 2", a free name. The box
    // is still unchecked from before, which is why the new row must come back inactive.
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<FormDialog>() == nullptr; }));
    // The dialog can close before the list has been read again, so the new row is waited for
    // separately.
    ASSERT_TRUE(pumpUntil([&] { return screen->state() == Page::State::content && screen->rows().size() == 2; }));
    EXPECT_EQ(title(1), QStringLiteral("Acme 2"));
    EXPECT_FALSE(screen->rows()[1].active);
    Snackbar *snack = Snackbar::showingOn(screen);
    ASSERT_NE(snack, nullptr);
    EXPECT_EQ(snack->message(), PageTexts::pageSaved());
    // The two posts were two submissions: the refused one ended with the server's answer.
    const QList<StandInRequest> posts = api.requestsTo("POST", QStringLiteral("/api/v2/brands"));
    ASSERT_EQ(posts.size(), 2);
    EXPECT_NE(posts[0].header("idempotency-key"), posts[1].header("idempotency-key"));
}

TEST_F(BrandsScreenTest, ASaveWhoseAnswerIsLostIsSentAgainUnderItsKeyAndMakesOneBrand) {
    show(withRights(kAll));
    ASSERT_TRUE(pumpUntil([&] { return settled(); }));
    FormPage *form = openAdd();
    ASSERT_NE(form, nullptr);
    type(form, "name", QStringLiteral("Nova"));
    // Has to be set before the click, as it applies to the next answer the server gives.
    store->loseNextAnswer = true;
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    // The server made the brand; the answer never came (or the client sent the same request
    // again by itself and got the kept answer).
    ASSERT_TRUE(pumpUntil([&] { return !form->busy() || shownTopLevel<FormDialog>() == nullptr; }));
    if (shownTopLevel<FormDialog>()) {
        // The key outlives the failed attempt; the second click depends on it to be taken as the
        // same submission rather than a new brand.
        EXPECT_FALSE(form->submissionKey().isEmpty());
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<FormDialog>() == nullptr; }));
    }
    ASSERT_TRUE(pumpUntil([&] { return screen->rows().size() == 1; }));
    EXPECT_EQ(store->collection("brands").size(), 1u);
    const QList<StandInRequest> posts = api.requestsTo("POST", QStringLiteral("/api/v2/brands"));
    // The number of posts is not fixed, because the client may resend by itself. What must hold is
    // at least one repeat, and a single key on every post.
    ASSERT_GE(posts.size(), 2);
    for (const StandInRequest &post : posts) EXPECT_EQ(post.header("idempotency-key"), posts[0].header("idempotency-key"));
}

TEST_F(BrandsScreenTest, EditAndDeleteWithItsConfirmation) {
    addBrand("Acme");
    addBrand("Nova");
    show(withRights(kAll));
    ASSERT_TRUE(pumpUntil([&] { return screen->rows().size() == 2; }));

    QTest::mouseClick(screen->rowCard(1), Qt::LeftButton);
    auto *dialog = shownTopLevel<FormDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), CatalogTexts::brandsTitle() + QStringLiteral(" — ") + PageTexts::pageEdit());
    FormPage *form = dialog->page();
    EXPECT_EQ(qobject_cast<QLineEdit *>(form->form()->editor("name"))->text(), QStringLiteral("Nova"));
    // Filling the form with the row's values must not count as a change, or closing an untouched
    // form would ask the leave question.
    EXPECT_FALSE(form->dirty());
    type(form, "name", QStringLiteral("Nova Plus"));
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<FormDialog>() == nullptr; }));
    // The state is tested first so that title(1), which needs its row card, is not read while the
    // list is reloading.
    ASSERT_TRUE(pumpUntil([&] { return screen->state() == Page::State::content && title(1) == QStringLiteral("Nova Plus"); }));
    EXPECT_EQ(api.requestsTo("PUT", QStringLiteral("/api/v2/brands/%1").arg(screen->rows()[1].id)).size(), 1);

    // Cancelling the question deletes nothing.
    QTest::mouseClick(screen->rowCard(0)->findChild<QToolButton *>(QStringLiteral("deleteRow")), Qt::LeftButton);
    ConfirmDialog *question = nullptr;
    // The assignment inside the condition leaves the dialog in question once the wait succeeds; it
    // may appear only after some events have run.
    ASSERT_TRUE(pumpUntil([&] { return (question = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    EXPECT_TRUE(question->findChildren<QLabel *>().size() > 0);
    question->reject();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked("DELETE"), 0);

    QTest::mouseClick(screen->rowCard(0)->findChild<QToolButton *>(QStringLiteral("deleteRow")), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return (question = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    bool asksByName = false;
    for (QLabel *label : question->findChildren<QLabel *>()) {
        // The name sits between two translated pieces, so the whole sentence is compared. One
        // matching label is enough, whatever else the dialog shows.
        asksByName |= label->text() == PageTexts::deleteQuestionStart() + QStringLiteral("Acme") + PageTexts::deleteQuestionEnd();
    }
    EXPECT_TRUE(asksByName);
    question->accept();
    ASSERT_TRUE(pumpUntil([&] { return screen->state() == Page::State::content && screen->rows().size() == 1; }));
    EXPECT_EQ(title(0), QStringLiteral("Nova Plus"));
    Snackbar *snack = Snackbar::showingOn(screen);
    ASSERT_NE(snack, nullptr);
    EXPECT_EQ(snack->message(), PageTexts::pageDeleted());
}

TEST_F(BrandsScreenTest, LeavingAChangedFormAsksFirst) {
    show(withRights(kAll));
    ASSERT_TRUE(pumpUntil([&] { return settled(); }));
    FormPage *form = openAdd();
    ASSERT_NE(form, nullptr);
    type(form, "name", QStringLiteral("Draft"));
    ASSERT_TRUE(form->dirty());
    shownTopLevel<FormDialog>()->reject();
    ConfirmDialog *question = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (question = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    // Rejecting the question means staying: the form dialog remains open with its text. Accepting
    // it, further down, drops the draft without saving.
    question->reject();
    // The dialog must have finished with the first question before it is rejected again, otherwise
    // the second reject could fall into the first round.
    ASSERT_TRUE(pumpUntil([&] { return !shownTopLevel<FormDialog>()->asking(); }));
    ASSERT_NE(shownTopLevel<FormDialog>(), nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit *>(form->form()->editor("name"))->text(), QStringLiteral("Draft"));
    shownTopLevel<FormDialog>()->reject();
    ASSERT_TRUE(pumpUntil([&] { return (question = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    question->accept();
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<FormDialog>() == nullptr; }));
    EXPECT_EQ(asked("POST"), 0);
}

TEST_F(BrandsScreenTest, PicturesWideAndNarrowInBothLanguages) {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/brands");
    QDir().mkpath(folder);
    // A fixed day, so that seeded data does not shift with the day the test runs.
    seedDemoCompany(*store, calendarDay(2026, 3, 15));
    const PictureLanguage keep;
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        PictureLanguage::use(language);
        AppTheme::light(language).applyTo(*qApp);
        for (const auto &[size, shape] : {std::pair{QSize(1100, 640), QStringLiteral("wide")},
                                          std::pair{QSize(420, 760), QStringLiteral("narrow")}}) {
            // The page is built anew after the language and theme are set. Two languages by two
            // shapes give four rounds, each saving a list picture and a form picture: eight files.
            show(withRights(kAll), size);
            ASSERT_TRUE(pumpUntil([&] { return screen->state() == Page::State::content; }));
            // Handling one event can post another, as layout and repainting do, so a few passes
            // are run before the picture is taken.
            for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
            EXPECT_TRUE(screen->grab().save(QStringLiteral("%1/brands-%2-%3.png").arg(folder, shape, language.code())));
            FormPage *form = openAdd();
            ASSERT_NE(form, nullptr);
            // This save has to be refused: an accepted one would close the dialog and leave
            // nothing to picture. The name must therefore be one the seeded store already holds.
            type(form, "name", QStringLiteral("الوادي"));
            QTest::mouseClick(form->saveButton(), Qt::LeftButton);
            ASSERT_TRUE(pumpUntil([&] { return !form->busy(); }));
            for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
            EXPECT_TRUE(shownTopLevel<FormDialog>()->grab().save(
                QStringLiteral("%1/brand-form-refused-%2-%3.png").arg(folder, shape, language.code())));
            shownTopLevel<FormDialog>()->done(QDialog::Rejected);
        }
    }
}

}  // namespace

}  // namespace kelu
