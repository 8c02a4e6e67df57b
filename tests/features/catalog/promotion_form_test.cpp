// The promotion form against the demo tenant: the ordered sixteen-key body of each type with
// the parameters the type does not use sent as null, numbers in the form typed, the item list
// with set numbers for a bundle, the checks (name, priority, parameters, count, the dates, no
// item) that send nothing, the server's field errors until the next save, a stored promotion
// loading its items with their names in order, a stored type the form does not edit opening
// read-only and never saved, and the rights gating the save. Pictures in build/screens/catalog.
#include "catalog_page_fixture.h"
#include "../../presentation/kit/typed_keys.h"

#include "features/catalog/promotion_texts.h"
#include "features/catalog/promotion_form_page.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/snackbar.h"
#include "presentation/navigation/desk_commands.h"
#include "support/tenant_routes_promotions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace kelu {

namespace {

using features::catalog::PromotionFormPage;

// The full set, used where rights are not the point; the gating test passes shorter lists of its
// own.
const std::vector<std::string> kPromotionRights = {"catalog.promotions.view", "catalog.promotions.create",
                                                   "catalog.promotions.update", "catalog.promotions.delete"};

class PromotionFormTest : public CatalogScreenFixture {
protected:
    // The base runs first because the loop writes to store. Ids are collected in the order the
    // items are made, so itemIds[0] belongs to "صنف 1" and itemIds[5] to "صنف 6"; the tests below
    // count on that.
    void SetUp() override {
        CatalogScreenFixture::SetUp();
        for (int n = 1; n <= 8; ++n) {
            itemIds.push_back(asInt(store->add("items", Json{{"sku", "IT" + std::to_string(n)}, {"name", "صنف " + std::to_string(n)},
                                                             {"is_active", true}})["id"]));
        }
    }
    // The form goes before the base teardown because it was built on the fixture's catalog. A test
    // that never called show() leaves form null, and deleting null does nothing.
    void TearDown() override {
        delete form;
        CatalogScreenFixture::TearDown();
    }
    // Without an id the page opens for a new promotion, with one it loads the stored record. A
    // failed ASSERT in this helper returns from the helper only, so the calling test still runs
    // on.
    void show(std::optional<std::int64_t> id, const AppSession &session, QSize size = {900, 800}) {
        // The old form is deleted before went is cleared, so a test that calls show() several
        // times sees in went only the routes of the newest form.
        delete form;
        went.clear();
        features::catalog::PromotionFormHooks hooks;
        hooks.go = [this](const std::string &route) { went.push_back(route); };
        // Stands in for the item picker: it answers with whatever picked holds when the hook runs,
        // not when show() installs it. That lets pick() change the answer before each click.
        hooks.pickItem = [this](QWidget *) -> QCoro::Task<std::optional<rest::Item>> { std::optional<rest::Item> kept = picked; co_return kept; };
        form = new PromotionFormPage(catalog, session, id, hooks);
        form->resize(size);
        form->show();
        // Waiting only for loading to end and then requiring content makes a locked or failed page
        // fail here, not later in a confusing widget lookup.
        ASSERT_TRUE(pumpUntil([&] { return form->state() != Page::State::loading; }));
        ASSERT_EQ(form->state(), Page::State::content);
    }
    // The name and sku are worked out from the distance to the first id: with ids starting at 11,
    // id 13 gives "صنف 3" and "IT3". This matches the stored items only while the store hands out
    // consecutive ids.
    void pick(std::int64_t id) {
        rest::Item item;
        item.id = id;
        item.name = "صنف " + std::to_string(id - itemIds.front() + 1);
        item.sku = "IT" + std::to_string(id - itemIds.front() + 1);
        picked = item;
        QTest::mouseClick(form->addItemButton(), Qt::LeftButton);
        // Either control counts as the row having arrived. For an item already in the list the
        // condition holds before the click, so a repeated pick is not really waited for.
        ASSERT_TRUE(pumpUntil([&] { return form->setChoice(id) || form->removeButton(id); }));
    }
    // Looks the entry up by its type number, so the order of the choices does not matter. findData
    // gives -1 for an unknown type, and the assertion stops that from reaching setCurrentIndex,
    // where it would empty the selection.
    void chooseType(std::int64_t type) {
        const int at = form->typeChoice()->findData(qlonglong(type));
        ASSERT_GE(at, 0);
        form->typeChoice()->setCurrentIndex(at);
    }
    // Clears first, so the text replaces a loaded or earlier value instead of being added to it.
    // Tests pass an empty string to leave a field blank.
    void type(const std::string &key, const QString &text) {
        form->field(key)->clear();
        typeKeys(form->field(key), text);
    }
    // Saves through the desk command and not the button, so it can also be tried while the button
    // is hidden. When a check or a missing right stops the save, saving() is already false and the
    // wait ends with no request made.
    void save() {
        DeskCommands::invoke(DeskCommand::save);
        ASSERT_TRUE(pumpUntil([&] { return !form->saving(); }));
    }
    // Finds a seeded promotion by its exact name and returns the first match, or 0 when there is
    // none, so tests need not know the ids the store gave out.
    int storedId(const char *name) const {
        for (const Json &promotion : store->collection("promotions")) {
            if (asString(promotion["name"]) == name) return int(asInt(promotion["id"]));
        }
        return 0;
    }

    // Owned by the fixture: show() and TearDown() delete it, so a test must not keep widgets of an
    // earlier form past the next show().
    PromotionFormPage *form = nullptr;
    // Ids of the eight items in the order they were made.
    std::vector<std::int64_t> itemIds;
    // The answer the picker hook gives; pick() sets it just before it clicks the add button.
    std::optional<rest::Item> picked;
    // Routes the form asked to go to since the last show(); empty means it stayed open.
    std::vector<std::string> went;
};

TEST_F(PromotionFormTest, EachTypeSavesItsSixteenKeysInOrderWithTheUnusedParametersAsNull) {
    // The texts typed for the three parameters and the exact body they must lead to, with ID
    // standing where the real item id goes.
    struct Case {
        std::int64_t type;
        QString x, y, z;
        const char *expected;
    };
    // Bodies are compared as text, so key order and number form both count: 200 must not become
    // 200.0, and 12.5 must keep its fraction. The two type 2 cases show that its y and z are null
    // when left blank and numbers when filled.
    const std::vector<Case> cases = {
        // y and z typed under type 2 are not sent for type 4.
        {4, QStringLiteral("12"), QStringLiteral("500"), QStringLiteral("7"),
         R"({"name":"عرض","type":4,"is_active":true,"priority":3,"x":12,"y":null,"z":null,"from_date":null,"to_date":null,)"
         R"("all_items":false,"card_only":false,"exclude_other":false,"once_per_invoice":false,"count_per_invoice":0,"notes":null,"items":[{"item_id":ID,"set_no":1}]})"},
        {2, QStringLiteral("200"), QString(), QString(),
         R"({"name":"عرض","type":2,"is_active":true,"priority":3,"x":200,"y":null,"z":null,"from_date":null,"to_date":null,)"
         R"("all_items":false,"card_only":false,"exclude_other":false,"once_per_invoice":false,"count_per_invoice":0,"notes":null,"items":[{"item_id":ID,"set_no":1}]})"},
        {2, QStringLiteral("200"), QStringLiteral("1000"), QStringLiteral("12.5"),
         R"({"name":"عرض","type":2,"is_active":true,"priority":3,"x":200,"y":1000,"z":12.5,"from_date":null,"to_date":null,)"
         R"("all_items":false,"card_only":false,"exclude_other":false,"once_per_invoice":false,"count_per_invoice":0,"notes":null,"items":[{"item_id":ID,"set_no":1}]})"},
        {9, QStringLiteral("3"), QStringLiteral("25.5"), QStringLiteral("9"),
         R"({"name":"عرض","type":9,"is_active":true,"priority":3,"x":3,"y":25.5,"z":null,"from_date":null,"to_date":null,)"
         R"("all_items":false,"card_only":false,"exclude_other":false,"once_per_invoice":false,"count_per_invoice":0,"notes":null,"items":[{"item_id":ID,"set_no":1}]})"},
    };
    for (const Case &c : cases) {
        show(std::nullopt, sessionWith(kPromotionRights));
        // Typed with spaces on both sides while the expected body has none, so the case also
        // covers trimming of the name.
        type("name", QStringLiteral("  عرض "));
        type("priority", QStringLiteral("3"));
        // Every parameter is typed under type 2, where all three show; then the type is chosen.
        chooseType(2);
        type("x", c.x);
        type("y", c.y);
        type("z", c.z);
        // Switching after typing leaves text behind in parameters the new type lacks. For type 9
        // the typed 3, 25.5 and 9 must go out as x 3, y 25.5 and z null.
        chooseType(c.type);
        pick(itemIds[0]);
        // Requests pile up over the loop, so each case is measured against the count just before
        // its own save.
        const int before = asked("POST", QStringLiteral("/promotions"));
        save();
        const std::vector<Json> posts = bodies("POST", QStringLiteral("/promotions"));
        // Asserted, not just expected: without a new request, back() would read the body of the
        // case before, or nothing at all.
        ASSERT_EQ(int(posts.size()), before + 1) << c.type;
        std::string expected = c.expected;
        // The search is case sensitive, so it skips the lowercase "item_id" key and hits only the
        // placeholder.
        expected.replace(expected.find("ID"), 2, std::to_string(itemIds[0]));
        EXPECT_EQ(posts.back().dump(), expected) << c.type;
        // A successful save leaves for the list exactly once.
        EXPECT_EQ(went, std::vector<std::string>{"/erp/promotions"});
    }
}

TEST_F(PromotionFormTest, ABundleSendsTheChosenSetsAndAllItemsSendsNoneButKeepsThem) {
    show(std::nullopt, sessionWith(kPromotionRights));
    type("name", QStringLiteral("باقة"));
    chooseType(9);
    type("x", QStringLiteral("2"));
    // Three picks in order give three rows, the state the refusal, the set choice and the removal
    // below start from.
    for (int n = 0; n < 3; ++n) pick(itemIds[n]);
    // The same item again is refused and the list stays as it is.
    pick(itemIds[1]);
    ASSERT_NE(Snackbar::showingOn(form), nullptr);
    EXPECT_EQ(Snackbar::showingOn(form)->message(), PromotionTexts::promoItemAlready());
    EXPECT_EQ(form->itemRows().size(), 3u);
    QComboBox *set = form->setChoice(itemIds[2]);
    ASSERT_NE(set, nullptr);
    // setCurrentIndex alone does not emit activated, which Qt keeps for a choice made by the user,
    // so the signal is sent by hand to act as one.
    set->setCurrentIndex(2);
    emit set->activated(2);
    QTest::mouseClick(form->removeButton(itemIds[0]), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return form->itemRows().size() == 2u; }));

    // All items on: the rows and the add button hide, nothing is sent; off again shows the two.
    form->allItemsSwitch()->click();
    EXPECT_FALSE(form->addItemButton()->isVisible());
    form->cardOnlySwitch()->click();
    type("count_per_invoice", QStringLiteral("1.5"));
    typeKeys(form->notesField(), QStringLiteral("  ملاحظة "));
    save();
    Json sent = bodies("POST", QStringLiteral("/promotions")).back();
    // An empty array, although two rows are still held by the form: the switch decides what is
    // sent, not the list.
    EXPECT_EQ(sent["items"], Json::array());
    EXPECT_EQ(sent["count_per_invoice"].dump(), "1.5");
    EXPECT_EQ(sent["card_only"], true);
    EXPECT_EQ(sent["notes"], "ملاحظة");
    EXPECT_EQ(sent["y"], Json());  // empty y of a bundle is null

    // A fresh form, because this half has to save with the switch off again and look at the items
    // themselves.
    show(std::nullopt, sessionWith(kPromotionRights));
    type("name", QStringLiteral("باقة 2"));
    chooseType(9);
    type("x", QStringLiteral("2"));
    pick(itemIds[1]);
    pick(itemIds[2]);
    form->setChoice(itemIds[2])->setCurrentIndex(2);
    emit form->setChoice(itemIds[2])->activated(2);
    // On and off again before saving: the rows must come back with their sets, not be built anew
    // with the first set.
    form->allItemsSwitch()->click();
    form->allItemsSwitch()->click();
    ASSERT_TRUE(pumpUntil([&] { return form->itemRows().size() == 2u; }));
    EXPECT_EQ(form->setChoice(itemIds[2])->currentIndex(), 2);
    save();
    sent = bodies("POST", QStringLiteral("/promotions")).back();
    // Items go out in the order they were picked. The choice counts from 0 and the set number from
    // 1, so index 2 is sent as 3 and the untouched row as 1.
    EXPECT_EQ(sent["items"].dump(), Json::array({Json{{"item_id", itemIds[1]}, {"set_no", 1}}, Json{{"item_id", itemIds[2]}, {"set_no", 3}}}).dump());
}

TEST_F(PromotionFormTest, TheChecksStopTheSaveAndSendNothing) {
    struct Case {
        // Only a label for the failure output, to tell which case broke.
        const char *what;
        std::function<void()> fill;
        std::string key;  // the field that shows the message; empty: a snackbar
        QString message;
    };
    const QDate day(2026, 5, 10);
    // The lambdas look form up when they run, so they act on the form show() has just made for
    // their case. A name of three spaces counts as no name, and a lone dot is no valid count.
    const std::vector<Case> cases = {
        {"no name", [&] { type("name", QStringLiteral("   ")); }, "name", PromotionTexts::promoEnterName()},
        {"priority", [&] { type("priority", QStringLiteral("10000")); }, "priority", PromotionTexts::promoPriorityRange()},
        {"no x", [&] { type("x", QString()); }, "x", PromotionTexts::promoEnter() + PromotionTexts::promoDiscountPercent()},
        {"bad x", [&] { type("x", QStringLiteral("1.2.3")); }, "x", PromotionTexts::promoInvalidValue()},
        {"bad count", [&] { type("count_per_invoice", QStringLiteral(".")); }, "count_per_invoice", PromotionTexts::promoZeroOrMore()},
        {"end before start", [&] {
             // The start is 2026-05-10 and the end 2026-05-09, the smallest wrong order; equal
             // days are tried further down as the accepted limit.
             form->fromField()->choose(day);
             form->toField()->choose(day.addDays(-1));
         }, "", PromotionTexts::promoDateOrder()},
        {"no item", [&] { QTest::mouseClick(form->removeButton(itemIds[0]), Qt::LeftButton); }, "", PromotionTexts::promoChooseItem()},
    };
    // Each round starts with a form that would save, and fill() then spoils one thing, so the
    // refusal can only come from that.
    for (const Case &c : cases) {
        show(std::nullopt, sessionWith(kPromotionRights));
        type("name", QStringLiteral("عرض"));
        type("x", QStringLiteral("10"));
        pick(itemIds[0]);
        c.fill();
        const int before = asked("POST", QStringLiteral("/promotions"));
        save();
        EXPECT_EQ(asked("POST", QStringLiteral("/promotions")), before) << c.what;
        // Messages that belong to no single field, the date order and the missing item, appear in
        // a snackbar instead of under a field.
        if (c.key.empty()) {
            ASSERT_NE(Snackbar::showingOn(form), nullptr) << c.what;
            EXPECT_EQ(Snackbar::showingOn(form)->message(), c.message) << c.what;
        } else {
            EXPECT_EQ(form->fieldError(c.key), c.message) << c.what;
        }
    }

    // The same day for both, an empty priority and an empty count are accepted (sent as 0).
    show(std::nullopt, sessionWith(kPromotionRights));
    type("name", QStringLiteral("يوم واحد"));
    type("x", QStringLiteral("10"));
    type("priority", QString());
    type("count_per_invoice", QString());
    pick(itemIds[0]);
    form->fromField()->choose(day);
    form->toField()->choose(day);
    const int before = asked("POST", QStringLiteral("/promotions"));
    save();
    // Stops here if nothing was sent, because back() on an empty list of bodies is undefined.
    ASSERT_EQ(asked("POST", QStringLiteral("/promotions")), before + 1);
    const Json sent = bodies("POST", QStringLiteral("/promotions")).back();
    EXPECT_EQ(sent["from_date"], "2026-05-10");
    EXPECT_EQ(sent["to_date"], "2026-05-10");
    EXPECT_EQ(sent["priority"], 0);
    EXPECT_EQ(sent["count_per_invoice"], 0);
}

TEST_F(PromotionFormTest, TheServersFieldErrorStandsUnderItsFieldUntilTheNextSave) {
    show(std::nullopt, sessionWith(kPromotionRights));
    type("name", QStringLiteral("عرض"));
    type("x", QStringLiteral("150"));
    pick(itemIds[0]);
    // The error is keyed by the body key "x", the same key that fieldError() takes, and holds a
    // list of messages.
    const Json errors = {{"x", Json::array({"النسبة أكبر من 100"})}};
    // The queued reply answers the next POST in place of the store, which is why the store is
    // still empty at the end.
    api.enqueue("POST", QStringLiteral("/api/v2/promotions"),
                StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("البيانات غير صالحة"), Json::object(), errors));
    save();
    EXPECT_EQ(form->fieldError("x"), QStringLiteral("النسبة أكبر من 100"));
    EXPECT_TRUE(went.empty());
    // This second failure carries no field errors, so the old message disappearing must come from
    // the new save itself and not from a success or a newer message.
    api.enqueue("POST", QStringLiteral("/api/v2/promotions"), StandInReply::error(500, QStringLiteral("ERR_SERVER"), QStringLiteral("خطأ")));
    save();
    EXPECT_TRUE(form->fieldError("x").isEmpty());
    // What the user typed outlives both failures, so it can be corrected and sent again.
    EXPECT_EQ(form->field("x")->text(), QStringLiteral("150"));
    EXPECT_TRUE(store->collection("promotions").empty());
}

TEST_F(PromotionFormTest, AStoredPromotionLoadsItsItemsByNameInOrderAndSavesWithPut) {
    seedDemoPromotions(*store);
    const int bundle = storedId("باقة الفطور");
    // One item is gone from the catalog: its row shows the id, the others their names, in order.
    const std::int64_t gone = asInt(store->find("promotions", bundle)->at("items")[1]["item_id"]);
    // Must happen before show(), so that the form finds no name for this id while it loads.
    store->remove("items", gone);
    show(bundle, sessionWith(kPromotionRights));
    EXPECT_EQ(form->titleLabel()->text(), PromotionTexts::promoEditTitle());
    EXPECT_EQ(form->typeChoice()->currentData().toLongLong(), 9);
    EXPECT_EQ(form->field("y")->text(), QStringLiteral("25.5"));
    EXPECT_EQ(form->field("count_per_invoice")->text(), QStringLiteral("2"));
    // Row order is the stored order: the missing item keeps its middle place and is not dropped or
    // moved to the end.
    const std::vector<QWidget *> rows = form->itemRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->findChild<QLabel *>(QStringLiteral("promoItemName"))->text(), QStringLiteral("صنف 4"));
    EXPECT_EQ(rows[1]->findChild<QLabel *>(QStringLiteral("promoItemName"))->text(), PromotionTexts::promoItemNumber() + QString::number(gone));
    EXPECT_EQ(rows[2]->findChild<QLabel *>(QStringLiteral("promoItemName"))->text(), QStringLiteral("صنف 6"));
    // itemIds[5] is "صنف 6", the third row. Index 1 stands for set 2, the number expected again in
    // the body sent below.
    EXPECT_EQ(form->setChoice(itemIds[5])->currentIndex(), 1);
    EXPECT_EQ(form->fromField()->field()->text().isEmpty(), false);

    // Only the name is changed; the dates, the sets and the item gone from the catalog must come
    // back from the form as they were loaded.
    type("name", QStringLiteral("باقة الفطور الكبيرة"));
    save();
    ASSERT_EQ(asked("PUT", QStringLiteral("/promotions/%1").arg(bundle)), 1);
    const Json sent = bodies("PUT", QStringLiteral("/promotions/%1").arg(bundle)).back();
    EXPECT_EQ(sent["from_date"], "2026-06-01");
    EXPECT_EQ(sent["to_date"], "2026-12-31");
    EXPECT_EQ(sent["items"].size(), 3u);
    EXPECT_EQ(sent["items"][2]["set_no"], 2);
    EXPECT_EQ(asString(store->find("promotions", bundle)->at("name")), "باقة الفطور الكبيرة");
}

TEST_F(PromotionFormTest, AStoredTypeTheFormDoesNotEditOpensReadOnlyAndIsNeverSaved) {
    seedDemoPromotions(*store);
    const int other = storedId("اشترِ 2 واحصل على 1");
    show(other, sessionWith(kPromotionRights));
    EXPECT_TRUE(form->readOnly());
    EXPECT_EQ(form->typeChoice()->currentText(), PromotionTexts::promoTypeOther());
    EXPECT_FALSE(form->typeChoice()->isEnabled());
    EXPECT_FALSE(form->field("name")->isEnabled());
    EXPECT_FALSE(form->saveButton()->isVisible());
    EXPECT_NE(form->findChild<QLabel *>(QStringLiteral("promoReadOnly")), nullptr);
    // Hiding the button does not close the other ways in, so the desk command and a direct
    // submit() are both tried, and neither may send a PUT.
    save();
    form->submit();
    EXPECT_EQ(asked("PUT", QStringLiteral("/promotions/%1").arg(other)), 0);
    EXPECT_EQ(asInt(store->find("promotions", other)->at("type")), 1);
}

TEST_F(PromotionFormTest, TheRightsGateCreateAndUpdate) {
    seedDemoPromotions(*store);
    // The update right alone does not allow a new promotion; the reverse case, create without
    // update on a stored one, follows below.
    show(std::nullopt, sessionWith({"catalog.promotions.view", "catalog.promotions.update"}));
    EXPECT_FALSE(form->mayStore());
    EXPECT_FALSE(form->saveButton()->isVisible());
    EXPECT_NE(form->findChild<QLabel *>(QStringLiteral("promoNoSaveRight")), nullptr);
    // Filled in so that the checks would pass, with all items on so that none need be picked. A
    // save that sends nothing is then down to the missing right.
    type("name", QStringLiteral("عرض"));
    type("x", QStringLiteral("5"));
    form->allItemsSwitch()->click();
    save();
    EXPECT_EQ(asked("POST", QStringLiteral("/promotions")), 0);

    const int dairy = storedId("خصم الألبان 10%");
    show(dairy, sessionWith({"catalog.promotions.view", "catalog.promotions.create"}));
    EXPECT_FALSE(form->mayStore());
    save();
    EXPECT_EQ(asked("PUT", QStringLiteral("/promotions/%1").arg(dairy)), 0);

    delete form;
    // Built by hand because show() insists on content. Without the view right the page is locked
    // straight after construction, so there is nothing to wait for.
    form = new PromotionFormPage(catalog, sessionWith({"catalog.promotions.create"}), dairy);
    EXPECT_EQ(form->state(), Page::State::locked);
}

// Plain functions, so no fixture or window is needed.
TEST(PromotionDraftChecks, TheNameCountsCharactersAndTheNumbersKeepTheirForm) {
    features::catalog::PromotionDraft draft;
    draft.name = QString(120, QChar(0x0639)).toStdString();  // 240 bytes, 120 characters
    EXPECT_EQ(features::catalog::promotionFieldRefusal(draft, "name"), features::catalog::PromotionRefusal::none);
    // The 121st character, one over the limit; had bytes been counted, the 120 Arabic letters
    // would already have been refused.
    draft.name += "x";
    EXPECT_EQ(features::catalog::promotionFieldRefusal(draft, "name"), features::catalog::PromotionRefusal::nameTooLong);
    // A whole number must stay whole when dumped, because the body tests above compare the text.
    // Spaces around the input are ignored.
    EXPECT_EQ(features::catalog::promotionNumber("12")->dump(), "12");
    EXPECT_EQ(features::catalog::promotionNumber(" 12.5 ")->dump(), "12.5");
    EXPECT_FALSE(features::catalog::promotionNumber("1.2.3").has_value());
    // Going back to field text, a double without a fraction loses its ".0", so a loaded 2.0 reads
    // "2".
    EXPECT_EQ(features::catalog::promotionNumberText(2.0), "2");
    EXPECT_EQ(features::catalog::promotionNumberText(1.5), "1.5");
}

TEST_F(PromotionFormTest, Pictures) {
    seedDemoPromotions(*store);
    const int bundle = storedId("باقة الفطور");
    // show() deletes the form before it, so the widget returned to pictures() stays valid only
    // until the callback runs again.
    pictures(QStringLiteral("catalog"), QStringLiteral("promotion-form-new"), [&](QSize size) -> QWidget * {
        show(std::nullopt, sessionWith(kPromotionRights), size);
        chooseType(2);
        return form;
    });
    pictures(QStringLiteral("catalog"), QStringLiteral("promotion-form-bundle"), [&](QSize size) -> QWidget * {
        show(bundle, sessionWith(kPromotionRights), size);
        return form;
    });
}

}  // namespace

}  // namespace kelu
