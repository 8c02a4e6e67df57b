// The product form against the demo tenant: a new item with prices in two lists, a box unit of
// 12 and two barcodes saves the exact body and closes with the list told; the server's 422 on
// "name" and "barcodes" shows under them until the next save; a refused picture after the item
// was made is told and the form still closes; a service switches stock tracking off; an edited
// item keeps ids the lookups do not hold and sends only the prices typed; without the update
// right nothing is saved; a picture picked and not saved is a change that leaving asks about.
// Pictures in build/screens/catalog.
#include "catalog_page_fixture.h"

#include "features/catalog/product_form_texts.h"
#include "features/catalog/labelled_field.h"
#include "features/catalog/product_form_page.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/page_return.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/navigation/leave_guard.h"
#include "presentation/navigation/page_stack.h"
#include "presentation/kit/snackbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>

namespace kelu {

namespace {

using features::catalog::ProductFormPage;

// Every right the form asks about; a test of a missing right passes its own shorter list to
// sessionWith and leaves this shared one alone.
const std::vector<std::string> kFormRights = {"catalog.items.view", "catalog.items.create", "catalog.items.update"};

class ProductFormTest : public CatalogScreenFixture {
protected:
    // The seed has to come before the two loops, which read the ids it gave. Tests then name a
    // list or unit by its text and never write an id down, so a change in the seed's numbering
    // does not touch them.
    void SetUp() override {
        CatalogScreenFixture::SetUp();
        seedDemoCompany(*store, calendarDay(2026, 3, 15));
        for (const Json &list : store->collection("price-lists")) listIds[asString(list["name"])] = asInt(list["id"]);
        for (const Json &unit : store->collection("units")) unitIds[asString(unit["code"])] = asInt(unit["id"]);
    }
    // The stack and the form on it go before the base tears down, because the form works on the
    // fixture's catalog. Tests that build their own stack never set this one, and deleting null
    // does nothing.
    void TearDown() override {
        delete stack;
        CatalogScreenFixture::TearDown();
    }
    // The form opened over a page of a stack, as the products list opens it: `closed` counts the
    // times it closed with a result for that page.
    void show(std::optional<std::int64_t> id, const AppSession &session, QSize size = {900, 800}) {
        // A test may call show more than once, as the edit and picture tests do: the earlier stack
        // goes first, and `form` is set anew by the push below.
        delete stack;
        stack = new PageStack;
        // The page that is told the result. Without a page beneath it the form takes another path
        // after a save and opens the products list, which has its own test further down.
        auto *below = new QWidget;
        stack->push(below);
        closed = 0;
        features::catalog::ProductFormHooks hooks;
        // The hooks read `picked` and `scanned` when the form calls them, not when show runs, so a
        // test sets them after the form is open. Returning a copy leaves the member as it was for
        // a further call.
        hooks.pickImage = [this]() -> QCoro::Task<std::optional<QString>> { std::optional<QString> kept = picked; co_return kept; };
        hooks.scan = [this](QWidget *) -> QCoro::Task<std::optional<QString>> { std::optional<QString> kept = scanned; co_return kept; };
        // Captures show's own locals by reference, so it is good only while show runs. The push
        // has to happen inside pushForResult, as the lines after it already use `form`.
        const auto open = [&](const std::string &) {
            form = new ProductFormPage(catalog, session, id, hooks);
            stack->push(form);
        };
        // A bool adds 1 or 0, so closing without a result leaves the count where it was.
        pushForResult(below, open, "/erp/products/new", [this](bool withResult) { closed += withResult; });
        stack->resize(size);
        stack->show();
        // Waits for the end of loading rather than for content, so that a failed load shows at
        // once as a wrong state instead of a timeout. An ASSERT_ that fails in here returns from
        // show alone; the calling test runs on.
        ASSERT_TRUE(pumpUntil([&] { return form->state() != Page::State::loading; }));
        ASSERT_EQ(form->state(), Page::State::content);
    }
    // Picks an entry the way a person does. setCurrentIndex does not emit `activated`, which Qt
    // keeps for the user's own choice, so it is emitted by hand. A value that is not offered gives
    // -1 from findData and fails the test here.
    static void choose(QComboBox *box, const QVariant &value) {
        const int at = box->findData(value);
        ASSERT_GE(at, 0);
        box->setCurrentIndex(at);
        emit box->activated(at);
    }
    // Serves both outcomes: a save that succeeds closes the form, and the QPointer turns null once
    // it is deleted; a refused one leaves it open with saving() false. It relies on saving() being
    // true by the time the click returns, or the wait would end before the answer.
    void saveAndWait() {
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([&] { return !form || !form->saving(); }));
    }

    PageStack *stack = nullptr;
    // Owned by the stack. The QPointer lets a test see that the form is gone instead of reading a
    // deleted page.
    QPointer<ProductFormPage> form;
    int closed = 0;
    std::optional<QString> picked;
    std::optional<QString> scanned;
    // Read with [], so a name the seed does not hold gives id 0 rather than an error; priceField
    // is then asked for a list 0.
    std::map<std::string, std::int64_t> listIds;
    std::map<std::string, std::int64_t> unitIds;
};

// Fills the form as a person would and compares the whole body, so that a field added, dropped or
// renamed in it shows here. The order matters: the box unit is added before the second barcode is
// tied to it.
TEST_F(ProductFormTest, ANewItemWithTwoPricesABoxOfTwelveAndTwoBarcodesSavesTheExactBody) {
    show(std::nullopt, sessionWith(kFormRights));
    const std::int64_t retail = listIds["سعر التجزئة"];
    const std::int64_t wholesale = listIds["سعر الجملة"];
    // The qualifying lists: the default one first; the inheriting and purchase lists have no field.
    ASSERT_NE(form->priceField(retail), nullptr);
    ASSERT_NE(form->priceField(wholesale), nullptr);
    EXPECT_EQ(form->priceField(listIds["كبار الزبائن"]), nullptr);
    EXPECT_EQ(form->saleField(), nullptr);
    // A new item starts with the pieces, the default tax group, the first group and one empty primary barcode.
    EXPECT_EQ(form->baseUnitChoice()->currentData().toLongLong(), unitIds["PCS"]);
    ASSERT_EQ(form->barcodeRows().size(), 1u);
    EXPECT_TRUE(form->barcodeRows().front().primary->isChecked());
    // Null for a new item; the edit test finds the link on a stored one.
    EXPECT_EQ(form->movementsLink(), nullptr);

    QTest::keyClicks(form->nameField(), QStringLiteral("Green tea 20"));
    QTest::keyClicks(form->priceField(retail), QStringLiteral("12.5"));
    QTest::keyClicks(form->priceField(wholesale), QStringLiteral("11"));
    QTest::mouseClick(form->addUnitButton(), Qt::LeftButton);
    ASSERT_EQ(form->unitRows().size(), 1u);
    // The base unit is not offered for a conversion unit.
    EXPECT_LT(form->unitRows().front().unit->findData(qlonglong(unitIds["PCS"])), 0);
    choose(form->unitRows().front().unit, qlonglong(unitIds["BOX"]));
    // Sets the whole text, as typed keys would be added to whatever the field starts with.
    form->unitRows().front().factor->lineEdit()->setText(QStringLiteral("12"));
    form->unitRows().front().sales->click();
    QTest::keyClicks(form->barcodeRows().front().code, QStringLiteral("7291111"));
    QTest::mouseClick(form->addBarcodeButton(), Qt::LeftButton);
    ASSERT_EQ(form->barcodeRows().size(), 2u);
    // The row first gets typed text and then a scan: the scanned code must replace "typed over",
    // not follow it. The hook is a coroutine, hence the wait for the text.
    scanned = QStringLiteral("7291112");
    QTest::keyClicks(form->barcodeRows()[1].code, QStringLiteral("typed over"));
    QTest::mouseClick(form->barcodeRows()[1].scan, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return form->barcodeRows()[1].code->text() == QStringLiteral("7291112"); }));
    // choose() fails on a value that is not offered, so this also checks that a barcode can be
    // tied to the unit just added.
    choose(form->barcodeRows()[1].unit, qlonglong(unitIds["BOX"]));

    saveAndWait();
    ASSERT_EQ(closed, 1);
    const std::vector<Json> posts = bodies("POST", QStringLiteral("/items"));
    ASSERT_EQ(posts.size(), 1u);
    // Optional fields left empty are sent as null, but a barcode without a unit of its own has no
    // "unit_id" key at all. The group and tax group are the first of their collections, which the
    // form chose by itself.
    const Json expected = {
        {"name", "Green tea 20"}, {"name_en", nullptr}, {"type", "stock"},
        {"group_id", asInt(store->collection("item-groups").front()["id"])}, {"brand_id", nullptr},
        {"base_unit_id", unitIds["PCS"]}, {"tax_group_id", asInt(store->collection("tax-groups").front()["id"])},
        {"cost_method", "average"}, {"track_stock", true}, {"allow_negative_stock", nullptr}, {"min_stock", nullptr},
        {"max_stock", nullptr}, {"reorder_qty", nullptr}, {"description", nullptr}, {"is_active", true},
        {"is_sellable", true}, {"is_purchasable", true},
        {"units", Json::array({Json{{"unit_id", unitIds["BOX"]}, {"factor", 12.0}, {"is_default_sales", true}, {"is_default_purchase", false}}})},
        {"barcodes", Json::array({Json{{"barcode", "7291111"}, {"is_primary", true}},
                                  Json{{"barcode", "7291112"}, {"unit_id", unitIds["BOX"]}, {"is_primary", false}}})},
        {"prices", Json::array({Json{{"price_list_id", retail}, {"price", 12.5}}, Json{{"price_list_id", wholesale}, {"price", 11.0}}})},
    };
    // Compared as text because it is stricter: as JSON values 12 and 12.0 are equal, while their
    // dumps differ. The typed "11" must therefore arrive as 11.0.
    EXPECT_EQ(posts.front().dump(), expected.dump());
    // The message is looked for on the stack, since the form that saved is closed by now.
    ASSERT_NE(Snackbar::showingOn(stack), nullptr);
    EXPECT_EQ(Snackbar::showingOn(stack)->message(), ProductFormTexts::productFormSaved());
    // The store holds it, found by its barcode.
    const Json &made = store->collection("items").back();
    EXPECT_EQ(asString(made["name"]), "Green tea 20");
    EXPECT_EQ(asString(made["barcodes"][1]["barcode"]), "7291112");
}

// Covers a write that reached the store although its answer said otherwise. Both sends must carry
// one idempotency key, so that the second is known as a repeat and makes no second item.
TEST_F(ProductFormTest, AnItemTheServerMadeButAnsweredAsFailedIsMadeOnceWhenSavedAgain) {
    show(std::nullopt, sessionWith(kFormRights));
    QTest::keyClicks(form->nameField(), QStringLiteral("Green tea 40"));
    // Counts by name over the whole collection, adding 1 for each match, so a duplicate would read
    // as 2.
    const auto named = [this] {
        int found = 0;
        for (const Json &item : store->collection("items")) found += asString(jsonField(item, "name")) == "Green tea 40";
        return found;
    };
    // The server makes the item and answers 503: the person sees a failure and saves again.
    store->failAfterNextWrite = true;
    // The item is in the store after this, yet the form stays open with its fields, ready for the
    // same save again.
    saveAndWait();
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(named(), 1);
    saveAndWait();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(named(), 1);
    const auto posts = api.requestsTo("POST", QStringLiteral("/api/v2/items"));
    ASSERT_EQ(posts.size(), 2);
    // Checked before the comparison below: two requests that both lack the header would otherwise
    // count as equal.
    ASSERT_TRUE(posts.first().header("idempotency-key"));
    EXPECT_EQ(posts.first().header("idempotency-key"), posts.last().header("idempotency-key"));
}

// Goes through three saves in a row: one stopped by the form's own checks, one refused with errors
// per field, and one refused without any. The marks under the fields must always be those of the
// latest save.
TEST_F(ProductFormTest, TheServersFieldErrorsStandUnderTheirFieldsUntilTheNextSave) {
    show(std::nullopt, sessionWith(kFormRights));
    // Checked here first: a blank name and a negative-free but unreadable price are never sent.
    QTest::keyClicks(form->priceField(listIds["سعر التجزئة"]), QStringLiteral("1,5"));
    // One save marks both faults, so the checks do not stop at the first. Nothing is sent and
    // saving never starts, which ends the wait at once.
    saveAndWait();
    EXPECT_EQ(form->fieldError("name"), ProductFormTexts::productFormEnterName());
    // Each price field has its own error key, "price_" and the id of its list, so that two lists
    // can be marked apart.
    EXPECT_EQ(form->fieldError("price_" + std::to_string(listIds["سعر التجزئة"])), ProductFormTexts::enterPrice());
    EXPECT_EQ(asked("POST", QStringLiteral("/items")), 0);

    // An empty price passes the check where "1,5" did not: a price is optional.
    form->priceField(listIds["سعر التجزئة"])->clear();
    QTest::keyClicks(form->nameField(), QStringLiteral("Rice"));
    QTest::keyClicks(form->barcodeRows().front().code, QStringLiteral("7291000001"));  // the demo's first item holds it
    // The server gives a list of messages for each field, under the same keys that fieldError
    // takes; with one message in the list, the text under the field is that message.
    Json errors = {{"name", Json::array({"الاسم مستخدم"})}, {"barcodes", Json::array({"الباركود مستخدم لصنف آخر"})}};
    api.enqueue("POST", QStringLiteral("/api/v2/items"),
                StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("البيانات المدخلة غير صالحة"), Json::object(), errors));
    saveAndWait();
    EXPECT_EQ(form->fieldError("name"), QStringLiteral("الاسم مستخدم"));
    EXPECT_EQ(form->fieldError("barcodes"), QStringLiteral("الباركود مستخدم لصنف آخر"));
    EXPECT_EQ(closed, 0);
    // Here the message stands on the form itself, which is still open; after a successful save it
    // is found on the stack.
    ASSERT_NE(Snackbar::showingOn(form), nullptr);
    EXPECT_EQ(Snackbar::showingOn(form)->kind(), SnackKind::error);
    // Typing keeps them; the next refusal of another kind clears them.
    QTest::keyClicks(form->nameField(), QStringLiteral(" 2"));
    EXPECT_EQ(form->fieldError("name"), QStringLiteral("الاسم مستخدم"));
    // This refusal names no fields, so nothing sets the two marks again and both must go, while
    // the server's own message is shown.
    api.enqueue("POST", QStringLiteral("/api/v2/items"), StandInReply::error(409, QStringLiteral("ERR_CONFLICT"), QStringLiteral("تعارض")));
    saveAndWait();
    EXPECT_TRUE(form->fieldError("name").isEmpty());
    EXPECT_TRUE(form->fieldError("barcodes").isEmpty());
    EXPECT_EQ(Snackbar::showingOn(form)->message(), QStringLiteral("تعارض"));
    // A refusal must not cost the person what was typed.
    EXPECT_NE(form->nameField()->text(), QString());
}

// The item and its picture are saved in two steps, the item first. When the second step fails the
// item stays, so the form closes all the same and tells the failure on the page beneath; staying
// open would invite making the item again.
TEST_F(ProductFormTest, ARefusedPictureAfterTheItemWasMadeIsToldAndTheFormStillCloses) {
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.png"));
    QFile file(empty);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Opened for writing and closed with nothing written: the file exists with 0 bytes, so it is
    // its content that gets refused and not a missing path.
    file.close();
    show(std::nullopt, sessionWith(kFormRights));
    QTest::keyClicks(form->nameField(), QStringLiteral("Soap"));
    picked = empty;
    QTest::mouseClick(form->pickImageButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return form->pickedImage().has_value(); }));
    EXPECT_EQ(form->pickImageButton()->text(), ProductFormTexts::productFormChangeImage());
    saveAndWait();
    EXPECT_EQ(closed, 1);
    ASSERT_NE(Snackbar::showingOn(stack), nullptr);
    EXPECT_EQ(Snackbar::showingOn(stack)->kind(), SnackKind::error);
    // Only the start is compared, as the reason may follow the fixed text.
    EXPECT_TRUE(Snackbar::showingOn(stack)->message().startsWith(ProductFormTexts::pictureFailed()));
    EXPECT_EQ(asString(store->collection("items").back()["name"]), "Soap");
}

// Opened over another page, the form closes after a save with a result for that page (the
// products list reloads on it); left by going back it hands nothing.
TEST_F(ProductFormTest, ASaveClosesTheFormWithAResultForThePageThatOpenedIt) {
    // Hides the member of the same name, which stays null here. This test needs a look at the
    // stack's own count and at both ways of closing over one page.
    PageStack stack;
    auto *below = new QWidget;
    stack.push(below);
    QPointer<ProductFormPage> opened;
    const auto push = [&](const std::string &) {
        features::catalog::ProductFormHooks hooks;
        opened = new ProductFormPage(catalog, sessionWith(kFormRights), std::nullopt, hooks);
        stack.push(opened);
    };
    std::vector<bool> heard;
    // The first round goes back and the second saves, both over the same page. Two entries at the
    // end show that each opening reported once and that the first round's listener was not called
    // again by the second.
    for (const bool saves : {false, true}) {
        pushForResult(below, push, "/erp/products/new", [&heard](bool withResult) { heard.push_back(withResult); });
        ASSERT_TRUE(pumpUntil([&] { return opened && opened->state() == Page::State::content; }));
        if (saves) {
            QTest::keyClicks(opened->nameField(), QStringLiteral("Soap"));
            QTest::mouseClick(opened->saveButton(), Qt::LeftButton);
        } else {
            ASSERT_TRUE(stack.pop());
        }
        // One page left means the form is gone and only `below` remains.
        ASSERT_TRUE(pumpUntil([&] { return stack.count() == 1; }));
    }
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_EQ(asString(store->collection("items").back()["name"]), "Soap");
}

// A form that lies over no page (opened in place of the others) opens the products list after a
// save instead.
TEST_F(ProductFormTest, ASavedFormOverNoPageOpensTheProductsList) {
    std::vector<std::string> opened;
    features::catalog::ProductFormHooks hooks;
    // Takes the place of real navigation and only records the route, so the form is still on top
    // afterwards.
    hooks.go = [&opened](const std::string &route) { opened.push_back(route); };
    PageStack alone;
    auto *lone = new ProductFormPage(catalog, sessionWith(kFormRights), std::nullopt, hooks);
    alone.push(lone);
    alone.show();
    ASSERT_TRUE(pumpUntil([&] { return lone->state() == Page::State::content; }));
    QTest::keyClicks(lone->nameField(), QStringLiteral("Candle"));
    QTest::mouseClick(lone->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, std::vector<std::string>{"/erp/products"});
    EXPECT_EQ(alone.top(), lone);
    EXPECT_EQ(asString(store->collection("items").back()["name"]), "Candle");
}

// The picture goes only with a save: one picked, or the stored one removed, is a change, so that
// leaving asks before it is dropped.
TEST_F(ProductFormTest, APickedPictureIsAChangeThatLeavingAsksAbout) {
    show(std::nullopt, sessionWith(kFormRights));
    // Asks the guard and gives one of three answers: true when leaving is allowed without a
    // question, false when it is refused without one, and nullopt when the dialog came up and was
    // told to stay.
    const auto leaving = [&] {
        std::optional<bool> answer;
        // The callback writes to a local by reference, so the task has to finish before this
        // lambda returns; that is why the wait after reject() is needed.
        form->tasks()->start(LeaveGuard::mayLeave(form.data()), [&answer](bool leave) { answer = leave; });
        EXPECT_TRUE(pumpUntil([&] { return answer.has_value() || shownTopLevel<ConfirmDialog>() != nullptr; }));
        if (ConfirmDialog *ask = shownTopLevel<ConfirmDialog>()) {
            ask->reject();
            EXPECT_TRUE(pumpUntil([&] { return answer.has_value(); }));
            return std::optional<bool>();  // asked, and told to stay
        }
        return answer;
    };
    // The untouched form is the starting point: without it, a guard that always asks would pass
    // the check below too.
    EXPECT_EQ(leaving(), std::optional<bool>(true));
    // The file need not exist: the form only keeps the path until a save, and no save happens
    // here.
    picked = QStringLiteral("/nonexistent/picture.png");
    QTest::mouseClick(form->pickImageButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return form->pickedImage().has_value(); }));
    EXPECT_EQ(leaving(), std::nullopt);
}

TEST_F(ProductFormTest, AServiceIsNotTrackedInStock) {
    show(std::nullopt, sessionWith(kFormRights));
    // Set before the type changes, to see later that switching to a service disables this choice
    // without losing its value.
    choose(form->negativeChoice(), true);
    choose(form->typeChoice(), QStringLiteral("service"));
    EXPECT_FALSE(form->trackStockSwitch()->isChecked());
    EXPECT_FALSE(form->trackStockSwitch()->isEnabled());
    EXPECT_FALSE(form->negativeChoice()->isEnabled());
    // Going back to stock frees the switch but does not turn it on again; the person has to do
    // that.
    choose(form->typeChoice(), QStringLiteral("stock"));
    EXPECT_TRUE(form->trackStockSwitch()->isEnabled());
    EXPECT_FALSE(form->trackStockSwitch()->isChecked());
    // Built straight from the draft, with nothing sent. The kept choice still goes out as true
    // beside "track_stock" false.
    const Json body = features::catalog::itemBody(form->draft());
    EXPECT_EQ(body["track_stock"], false);
    EXPECT_EQ(body["allow_negative_stock"], true);
}

TEST_F(ProductFormTest, AnEditedItemKeepsUnknownIdsAndSendsOnlyTheTypedPrices) {
    // A reference into the store, changed before show so that the form loads the two ids no lookup
    // has.
    Json &item = store->collection("items").front();
    item["group_id"] = 999999;
    item["brand_id"] = 888888;
    const std::int64_t id = asInt(item["id"]);
    show(id, sessionWith(kFormRights));
    EXPECT_EQ(form->nameField()->text(), QString::fromStdString(asString(item["name"])));
    ASSERT_NE(form->movementsLink(), nullptr);
    // The box must hold an entry for the unknown id. If it fell back to another one, saving an
    // untouched form would move the item to a different group.
    EXPECT_EQ(form->groupChoice()->currentData().toLongLong(), 999999);
    saveAndWait();
    ASSERT_EQ(closed, 1);
    Json body = bodies("PUT", QStringLiteral("/items/%1").arg(id)).front();
    EXPECT_EQ(body["group_id"], 999999);
    EXPECT_EQ(body["brand_id"], 888888);
    // No price was touched, so none is sent, although the fields show the stored ones.
    EXPECT_EQ(body["prices"], Json::array());

    show(id, sessionWith(kFormRights));
    QLineEdit *wholesale = form->priceField(listIds["سعر الجملة"]);
    // The field opens filled with the stored price; selecting it first makes the typed 7 replace
    // it.
    wholesale->selectAll();
    QTest::keyClicks(wholesale, QStringLiteral("7"));
    QLineEdit *retail = form->priceField(listIds["سعر التجزئة"]);
    retail->selectAll();
    // Emptying a filled field is a change of its own: it sends null for that list, where an
    // untouched field is left out.
    QTest::keyClick(retail, Qt::Key_Backspace);
    saveAndWait();
    // The first save's body is recorded too, so the latest one is taken from the end.
    body = bodies("PUT", QStringLiteral("/items/%1").arg(id)).back();
    // Array order counts in this comparison: the typed wholesale price stands before the cleared
    // retail one, while a new item's body lists retail first.
    EXPECT_EQ(body["prices"], Json::parse(QStringLiteral(R"([{"price_list_id":%1,"price":7.0},{"price_list_id":%2,"price":null}])")
                                              .arg(listIds["سعر الجملة"])
                                              .arg(listIds["سعر التجزئة"])
                                              .toStdString()));
}

TEST_F(ProductFormTest, WithoutTheUpdateRightAnItemOpensFilledAndNothingSavesIt) {
    const std::int64_t id = asInt(store->collection("items").front()["id"]);
    // Holds the create right on purpose: it must not stand in for the update right on a stored
    // item.
    show(id, sessionWith({"catalog.items.view", "catalog.items.create"}));
    EXPECT_FALSE(form->nameField()->text().isEmpty());
    EXPECT_FALSE(form->saveButton()->isVisible());
    EXPECT_NE(form->findChild<QLabel *>(QStringLiteral("noSaveRight")), nullptr);
    // Called directly, as the hidden button cannot be clicked: submit itself has to refuse,
    // whichever way it is reached. The events are run afterwards so that a request started by it
    // would have been seen.
    form->submit();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked("PUT", QStringLiteral("/items/%1").arg(id)), 0);
}

TEST_F(ProductFormTest, Pictures) {
    const std::int64_t id = asInt(store->collection("items").front()["id"]);
    // The callback runs for a given size and builds a fresh form each time; show deletes the one
    // before. The stack it returns still belongs to the fixture.
    pictures(QStringLiteral("catalog"), QStringLiteral("product-form-new"), [&](QSize size) -> QWidget * {
        show(std::nullopt, sessionWith(kFormRights), size);
        QTest::mouseClick(form->addUnitButton(), Qt::LeftButton);
        return stack;
    });
    pictures(QStringLiteral("catalog"), QStringLiteral("product-form-edit"), [&](QSize size) -> QWidget * {
        // Opened with the cost right, which the other tests leave out, so that the pictures cover
        // a form seen with it.
        show(id, sessionWith({"catalog.items.view", "catalog.items.update", "reports.cost.view"}), size);
        return stack;
    });
}

}  // namespace

}  // namespace kelu
