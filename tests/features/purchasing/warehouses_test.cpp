// The warehouses screen against the demo tenant's back office: the lock, the list by the user's
// warehouse scope, the menu by right and state, the quick changes' bodies (with the links the
// warehouse was loaded with), the dialog's checks, body and refusal (under its field only), and
// pictures.
#include "purchasing_desk.h"
#include "features/purchasing/purchasing_texts.h"
#include "purchasing_screen_helpers.h"
#include "support/idempotency_key_of.h"
#include "support/text_contrast.h"
#include "../../presentation/kit/picture_language.h"

#include "features/purchasing/warehouse_dialog.h"
#include "features/purchasing/warehouses_page.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/form_fields.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace kelu {

namespace {

using features::purchasing::WarehouseDialog;
using features::purchasing::WarehousesPage;

const std::vector<std::string> kKeeper = {"inventory.warehouses.view", "inventory.warehouses.update"};

class WarehousesTest : public PurchasingDeskTest {
protected:
    // The base set-up comes first because the store it prepares is written to here. Adding WH9
    // after the demo rows makes it the last one, which the tests rely on when they reach it as
    // count() - 1.
    void SetUp() override {
        PurchasingDeskTest::SetUp();
        // A third warehouse, stopped, with a branch and an inventory account.
        store->add("warehouses", Json{{"code", "WH9"}, {"name", "مستودع التالف"}, {"type", "damaged"}, {"branch_id", 3},
                                      {"inventory_account_id", 14}, {"is_default", false}, {"is_active", false}});
    }
    // Sets rights and scope before the push, so the page is built under them. An empty scope
    // restricts nothing. The wait needs at least one row, so a case whose list is rightly empty
    // would fail here. A page without a list is returned without waiting, and a null page is
    // returned too, so callers assert on it.
    WarehousesPage *open(const std::vector<std::string> &rights = kKeeper, std::vector<std::int64_t> scope = {}) {
        session = purchasingSession(rights);
        session.scopes.warehouseIds = std::move(scope);
        push("/erp/inventory/warehouses");
        auto *page = top<WarehousesPage>();
        EXPECT_NE(page, nullptr);
        if (page && page->list()) { EXPECT_TRUE(pumpUntil([&] { return !page->list()->model()->loadingFirst() && page->list()->model()->dataRows() > 0; })); }
        return page;
    }
    // Reads the store at each call, so the result grows once a create succeeds; keep an earlier
    // value to compare against.
    int count() const { return int(store->collection("warehouses").size()); }
    // The cast throws std::bad_any_cast if the model holds another row type. Tests copy the id out
    // before starting an action that makes the list load again.
    const rest::Warehouse &row(WarehousesPage *page, int index) const {
        return std::any_cast<const rest::Warehouse &>(page->list()->model()->rowAt(index));
    }
    // Keeps the menu's order, so comparing the result checks the order as well as the presence of
    // the actions.
    static QStringList labels(const std::vector<ListAction> &actions) {
        QStringList out;
        for (const ListAction &action : actions) out << action.label;
        return out;
    }
    // Calling last() on an empty list is not allowed, so wait until a PUT for this id has been
    // recorded before using this.
    Json lastPut(std::int64_t id) const { return api.requestsTo("PUT", QStringLiteral("/api/v2/warehouses/%1").arg(id)).last().json(); }
};

TEST_F(WarehousesTest, TheListFollowsTheScopeAndTheRights) {
    // The update right does not stand in for the view right: with it alone the page shows its
    // locked message.
    session = purchasingSession({"inventory.warehouses.update"});
    push("/erp/inventory/warehouses");
    ASSERT_NE(top<WarehousesPage>(), nullptr);
    EXPECT_EQ(top<WarehousesPage>()->findChild<EmptyView *>(QStringLiteral("pageLocked"))->messageLabel()->text(), PurchasingTexts::purNoWarehousesRight());

    WarehousesPage *all = open({"inventory.warehouses.view"});
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->list()->model()->dataRows(), count());
    // Viewing alone gives neither a create button nor any row action.
    EXPECT_EQ(all->createButton(), nullptr);
    EXPECT_TRUE(all->actionsOf(0).empty());
    // A type outside the four is shown as it comes.
    EXPECT_EQ(features::purchasing::warehouseTypeLabel("cold"), QStringLiteral("cold"));

    // The id comes from the store and not from the page, so the check does not lean on the list it
    // is testing.
    const std::int64_t second = asInt(jsonField(store->collection("warehouses")[1], "id"));
    WarehousesPage *scoped = open(kKeeper, {second});
    ASSERT_NE(scoped, nullptr);
    ASSERT_EQ(scoped->list()->model()->dataRows(), 1);
    EXPECT_EQ(row(scoped, 0).id, second);
}

TEST_F(WarehousesTest, TheMenuFollowsTheStateAndItsChangesSendTheWholeWarehouse) {
    WarehousesPage *page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->list()->model()->dataRows(), count());
    const int last = count() - 1;
    ASSERT_TRUE(row(page, 0).isDefault);
    // The default warehouse can be neither stopped nor made default again, so only editing is
    // left. An active, non-default one gets all three actions, and a stopped one must be activated
    // before it can become the default.
    EXPECT_EQ(labels(page->actionsOf(0)), QStringList{PurchasingTexts::purEditAction()});
    EXPECT_EQ(labels(page->actionsOf(1)),
              (QStringList{PurchasingTexts::purEditAction(), PurchasingTexts::purSetDefaultAction(), PurchasingTexts::purStopAction()}));
    EXPECT_EQ(labels(page->actionsOf(last)), (QStringList{PurchasingTexts::purEditAction(), PurchasingTexts::purActivateAction()}));

    // Activating the stopped one keeps its branch and inventory account.
    const std::int64_t stopped = row(page, last).id;
    // Index 1 is the activate action on the stopped row, as the labels above show. It sends its
    // PUT without a question, unlike the change of default below.
    page->runAction(last, page->actionsOf(last)[1]);
    ASSERT_TRUE(pumpUntil([&] { return !api.requestsTo("PUT", QStringLiteral("/api/v2/warehouses/%1").arg(stopped)).isEmpty(); }));
    // Only is_active differs from the row added in SetUp. Comparing the whole text also catches a
    // dropped or an extra key.
    EXPECT_EQ(lastPut(stopped).dump(),
              R"({"code":"WH9","name":"مستودع التالف","branch_id":3,"type":"damaged","inventory_account_id":14,"is_default":false,"is_active":true})");

    // Making the second the default asks first, then sends its flag with its state.
    ASSERT_TRUE(pumpUntil([&] { return !page->list()->model()->loadingFirst() && page->list()->model()->dataRows() == count() && row(page, last).isActive; }));
    const std::int64_t second = row(page, 1).id;
    // The same index 1 means "set default" here, because this row is active and its menu is the
    // longer one.
    page->runAction(1, page->actionsOf(1)[1]);
    ConfirmDialog *question = nullptr;
    // The lambda stores the dialog as it polls, so question is set once the wait succeeds.
    ASSERT_TRUE(pumpUntil([&] { return (question = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    EXPECT_EQ(question->windowTitle(), PurchasingTexts::purDefaultTitle());
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !api.requestsTo("PUT", QStringLiteral("/api/v2/warehouses/%1").arg(second)).isEmpty(); }));
    EXPECT_EQ(jsonField(lastPut(second), "is_default"), Json(true));
    EXPECT_EQ(jsonField(lastPut(second), "is_active"), Json(true));
    // The key itself must be missing; a branch_id sent as null would fail this check too.
    EXPECT_FALSE(lastPut(second).contains("branch_id"));
    // The server moved the default; the reload shows it.
    ASSERT_TRUE(pumpUntil([&] { return !page->list()->model()->loadingFirst() && page->list()->model()->dataRows() == count() && row(page, 1).isDefault; }));
    EXPECT_FALSE(row(page, 0).isDefault);
}

TEST_F(WarehousesTest, TheDialogChecksSendsAndShowsARefusalUnderItsField) {
    WarehousesPage *page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->createButton(), nullptr);
    QTest::mouseClick(page->createButton(), Qt::LeftButton);
    WarehouseDialog *dialog = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (dialog = shownTopLevel<WarehouseDialog>()) != nullptr; }));
    EXPECT_EQ(dialog->windowTitle(), PurchasingTexts::purNewWarehouse());
    auto *code = qobject_cast<QLineEdit *>(dialog->form()->editor("code"));
    auto *name = qobject_cast<QLineEdit *>(dialog->form()->editor("name"));
    // Spaces alone count as no code. The refusal is read straight after the click, with no wait,
    // and no POST may have gone out.
    typeInto(code, QStringLiteral("   "));
    typeInto(name, QStringLiteral("مستودع الشمال"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->form()->refusal("code"), PurchasingTexts::whCodeRequired());
    EXPECT_TRUE(api.requestsTo("POST", QStringLiteral("/api/v2/warehouses")).isEmpty());
    // A code in use is refused by the server under the code field.
    typeInto(code, QStringLiteral(" WH1 "));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // The request is recorded before the dialog has dealt with its answer, so the wait also covers
    // saving().
    ASSERT_TRUE(pumpUntil([&] { return !api.requestsTo("POST", QStringLiteral("/api/v2/warehouses")).isEmpty() && !dialog->saving(); }));
    // The code typed as " WH1 " is sent trimmed, and the fields left untouched go out with their
    // defaults: type main, not default, active.
    EXPECT_EQ(api.requestsTo("POST", QStringLiteral("/api/v2/warehouses")).last().json().dump(),
              R"({"code":"WH1","name":"مستودع الشمال","type":"main","is_default":false,"is_active":true})");
    // Stays true once a label with the server's words has been seen in the form, whichever poll
    // finds it.
    bool under = false;
    ASSERT_TRUE(pumpUntil([&] {
        for (const QLabel *label : dialog->form()->findChildren<QLabel *>()) under = under || label->text() == QStringLiteral("هذا الرمز مستخدم من قبل");
        return under;
    }));
    EXPECT_TRUE(dialog->isVisible());
    // The refusal under its field is told nowhere else.
    EXPECT_EQ(Snackbar::showingOn(page), nullptr);
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/purchasing");
    QDir().mkpath(folder);
    EXPECT_TRUE(dialog->grab().save(folder + QStringLiteral("/warehouse-dialog-refused.png")));
    // Taken after the refused save, so the growth by one comes from WH4 alone. With three
    // warehouses before, the count becomes 4 and stoppedRow below is 2: WH9 keeps its index and
    // WH4 follows it.
    const int before = count();
    typeInto(code, QStringLiteral("WH4"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<WarehouseDialog>() == nullptr; }));
    ASSERT_EQ(count(), before + 1);
    ASSERT_NE(Snackbar::showingOn(page), nullptr);
    EXPECT_EQ(Snackbar::showingOn(page)->message(), PurchasingTexts::purWarehouseSaved());
    ASSERT_TRUE(pumpUntil([&] { return !page->list()->model()->loadingFirst() && page->list()->model()->dataRows() == count(); }));

    // The edit dialog of the stopped warehouse sends its links back.
    const int stoppedRow = before - 1;
    page->openForm(row(page, stoppedRow));
    ASSERT_TRUE(pumpUntil([&] { return (dialog = shownTopLevel<WarehouseDialog>()) != nullptr; }));
    EXPECT_EQ(dialog->windowTitle(), PurchasingTexts::purEditWarehouse());
    // Saved without touching a field, so the body must equal the warehouse as loaded, still
    // stopped.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    const std::int64_t stopped = row(page, stoppedRow).id;
    ASSERT_TRUE(pumpUntil([&] { return !api.requestsTo("PUT", QStringLiteral("/api/v2/warehouses/%1").arg(stopped)).isEmpty(); }));
    EXPECT_EQ(lastPut(stopped).dump(),
              R"({"code":"WH9","name":"مستودع التالف","branch_id":3,"type":"damaged","inventory_account_id":14,"is_default":false,"is_active":false})");
}

TEST_F(WarehousesTest, AWarehouseTheServerMadeButAnsweredAsFailedIsMadeOnceWhenSavedAgain) {
    WarehousesPage *page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->createButton(), nullptr);
    QTest::mouseClick(page->createButton(), Qt::LeftButton);
    QPointer<WarehouseDialog> dialog;
    ASSERT_TRUE(pumpUntil([&] { return (dialog = shownTopLevel<WarehouseDialog>()) != nullptr; }));
    typeInto(qobject_cast<QLineEdit *>(dialog->form()->editor("code")), QStringLiteral("WH7"));
    typeInto(qobject_cast<QLineEdit *>(dialog->form()->editor("name")), QStringLiteral("مستودع الجنوب"));
    // Counts WH7 in the server's store, because what the dialog shows cannot tell whether the
    // write happened.
    const auto made = [this] {
        int found = 0;
        for (const Json &warehouse : store->collection("warehouses")) found += asString(jsonField(warehouse, "code")) == "WH7";
        return found;
    };
    // The server makes the warehouse and answers 503: the keeper sees a failure and saves again.
    store->failAfterNextWrite = true;
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // Waiting for saving() to end lets the second click start a new save.
    ASSERT_TRUE(pumpUntil([&] { return api.requestsTo("POST", QStringLiteral("/api/v2/warehouses")).size() == 1 && !dialog->saving(); }));
    EXPECT_TRUE(dialog->isVisible());
    // The warehouse already exists although the dialog is still open as after a failure.
    EXPECT_EQ(made(), 1);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<WarehouseDialog>() == nullptr; }));
    // A retry taken as a new request would meet its own code already in use, as WH1 did in the
    // dialog test. Here the dialog closes and there is still one WH7.
    EXPECT_EQ(made(), 1);
    const QList<StandInRequest> posts = api.requestsTo("POST", QStringLiteral("/api/v2/warehouses"));
    ASSERT_EQ(posts.size(), 2);
    // Two missing keys would also compare equal, so the first is checked for being present.
    EXPECT_FALSE(keyOf(posts.first()).isEmpty());
    EXPECT_EQ(keyOf(posts.first()).toStdString(), keyOf(posts.last()).toStdString());
}

TEST_F(WarehousesTest, PicturesOfTheList) {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/purchasing");
    QDir().mkpath(folder);
    const PictureLanguage keep;
    // Two languages, two themes and two shapes give eight pictures. The language and theme are set
    // before open(), so each page is built under them.
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            PictureLanguage::use(language, dark);
            for (const auto &[size, shape] : {std::pair{QSize(1100, 700), QStringLiteral("wide")}, std::pair{QSize(420, 800), QStringLiteral("narrow")}}) {
                stack->resize(size);
                ASSERT_NE(open(), nullptr);
                // A fixed number of passes lets pending layout and paint events run before the
                // picture is taken.
                for (int pass = 0; pass < 20; ++pass) QCoreApplication::processEvents();
                EXPECT_TRUE(stack->grab().save(QStringLiteral("%1/warehouses-%2-%3-%4.png").arg(folder, shape, language.code(), PictureLanguage::themeName(dark))));
                EXPECT_THAT(unreadableTexts(stack), ::testing::IsEmpty());
                // Removes this round's page, so pages do not pile up on the stack from one picture
                // to the next.
                stack->pop();
            }
        }
    }
}

}  // namespace

}  // namespace kelu
