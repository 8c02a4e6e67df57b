// The purchase form against the demo tenant's back office, used as a person does: a new invoice
// picked from the sheets, with its estimate, saved as a draft with the documented body;
// the draft edited and saved and posted, which raises the item's stock in the warehouse; a
// return made from an invoice of boxes that opens with what is left in boxes and sends, and
// keeps through an edit, its links to the invoice; the checks stopping a save; a server's line
// error that stays with its line when a line above it is removed; a refused post that keeps the form open
// over its draft; a post answered as a server failure, posted once when pressed again; a supplier made
// from the sheet and chosen. Pictures
// of the form go to build/screens/purchasing.
#include "purchasing_desk.h"
#include "core/l10n/trade_doc_texts.h"
#include "features/purchasing/purchasing_texts.h"
#include "purchasing_screen_helpers.h"
#include "support/text_contrast.h"
#include "../../presentation/kit/picture_language.h"

#include "base/money/money_format.h"
#include "features/purchasing/purchase_detail_page.h"
#include "features/purchasing/purchase_form_page.h"
#include "features/purchasing/supplier_form_page.h"
#include "presentation/kit/form_fields.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/party_field.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"
#include "presentation/kit/warehouse_dropdown.h"
#include "support/tenant_routes_erp.h"

#include <gmock/gmock.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace kelu {

namespace {

using features::purchasing::PurchaseDetailPage;
using features::purchasing::PurchaseFormPage;
using features::purchasing::SupplierFormPage;

const std::vector<std::string> kBuyer = {"purchasing.documents.view", "purchasing.documents.create", "purchasing.documents.update",
                                         "purchasing.documents.post", "parties.parties.create"};

class PurchaseFormTest : public PurchasingDeskTest {
protected:
    // The session is set before the push, so that the page opens under those rights. The checks
    // are EXPECT because an ASSERT cannot be used in a function that returns a value; a caller
    // must therefore test the pointer itself. A locked form is returned without the warehouse
    // wait, which applies to a form showing content only.
    PurchaseFormPage *open(const std::string &location, const std::vector<std::string> &rights = kBuyer) {
        session = purchasingSession(rights);
        push(location);
        auto *form = top<PurchaseFormPage>();
        EXPECT_NE(form, nullptr);
        if (form) {
            EXPECT_TRUE(pumpUntil([&] { return form->state() != Page::State::loading; }));
        }
        // The warehouse list has come (and chosen the default one).
        if (form && form->state() == Page::State::content) {
            auto *warehouses = form->findChild<WarehouseDropdown *>();
            EXPECT_TRUE(warehouses && pumpUntil([&] { return !warehouses->loading(); }));
        }
        return form;
    }
    // Searches the sheet by code and picks the row by name. Closing the sheet is not enough: the
    // result is true only when the form itself holds the party with that id.
    bool chooseSupplier(PurchaseFormPage *form, const Json &party) {
        QTest::mouseClick(form->supplierField()->field(), Qt::LeftButton);
        return pickInSheet(qs(jsonField(party, "code")), qs(jsonField(party, "name"))) &&
               pumpUntil([&] { return form->supplier() && form->supplier()->id == asInt(jsonField(party, "id")); });
    }
    // Done once a line is added, or the item's line holds one more.
    bool addItem(PurchaseFormPage *form, const Json &item) {
        // The line count and the item's quantity are noted before the click, because either may be
        // the one that changes. For an item already listed with 1 the count stays the same and the
        // text going from 1 to 2 ends the wait; for a new item the count grows.
        const std::size_t before = form->lines().size();
        QString listed;
        for (const auto &line : form->lines()) {
            if (line->item.id == asInt(jsonField(item, "id"))) listed = line->qty;
        }
        QTest::mouseClick(form->addItemButton(), Qt::LeftButton);
        return pickInSheet(qs(jsonField(item, "sku")), qs(jsonField(item, "name"))) && pumpUntil([&] {
                   if (form->lines().size() > before) return true;
                   for (const auto &line : form->lines()) {
                       // An empty noted quantity means that the item was not listed before, so
                       // then only a new line counts as success.
                       if (line->item.id == asInt(jsonField(item, "id")) && !listed.isEmpty() && line->qty != listed) return true;
                   }
                   return false;
               });
    }
    // Waits for a message to come up on the given widget. If none comes the result is an empty
    // string, so a comparison fails with a readable difference instead of a null pointer being
    // followed. The pointer is set inside the wait and read only when the wait succeeded.
    static QString said(QWidget *on) {
        Snackbar *bar = nullptr;
        return pumpUntil([&] { return (bar = Snackbar::showingOn(on)) != nullptr; }) ? bar->message() : QString();
    }
    // True once the page on top is no purchase form. It tells nothing about how the save ended, so
    // callers go on to look at the body or the store.
    bool closed() {
        return pumpUntil([&] { return top<PurchaseFormPage>() == nullptr; });
    }
    // Gives the latest body sent to this path, or a null Json when there was none. It does not
    // show how many were sent; tests that care count the requests.
    Json lastBody(const QByteArray &method, const QString &path) const {
        const std::vector<Json> all = bodies(method, path);
        return all.empty() ? Json() : all.back();
    }
    // Takes the first warehouse flagged as default and gives 0 when no warehouse is.
    std::int64_t defaultWarehouse() const {
        for (const Json &warehouse : store->collection("warehouses")) {
            if (asBool(jsonField(warehouse, "is_default"))) return asInt(jsonField(warehouse, "id"));
        }
        return 0;
    }
    // A posted invoice of the first supplier: 10 boxes of 12 of an item of which 24 pieces went
    // back already, and a line returned in full.
    Json boxesInvoice() {
        const Json &boxed = demoItem(*store, 0, true);
        const Json &unit = jsonField(boxed, "units")[0];
        const double factor = asDouble(jsonField(unit, "factor"));
        const Json &plain = demoItem(*store, 4);
        // With a factor of 12 the first line is 120 pieces bought and 24 returned, so 96 pieces or
        // 8 boxes are left. The second has no unit, and its 3 of 3 pieces are back, so nothing is
        // left of it. The fixed line ids let a test recognise the link that a return sends.
        Json lines = Json::array({Json{{"id", 9001}, {"item_id", jsonField(boxed, "id")}, {"item_name", jsonField(boxed, "name")},
                                       {"item_unit_id", jsonField(unit, "id")}, {"qty", 10.0}, {"qty_base", 10 * factor},
                                       {"returned_qty_base", 2 * factor}, {"unit_cost", 60.0}, {"gross_amount", 600.0}},
                                  Json{{"id", 9002}, {"item_id", jsonField(plain, "id")}, {"item_name", jsonField(plain, "name")},
                                       {"qty", 3.0}, {"qty_base", 3.0}, {"returned_qty_base", 3.0}, {"unit_cost", 5.0}, {"gross_amount", 15.0}}});
        const Json &party = demoSupplier(*store, 0);
        // The total is the sum of the two lines, 600 and 15. The invoice is put straight into the
        // store as posted, so no stock is moved by making it here.
        return store->add("purchase-invoices", Json{{"number", "PI-TEST"}, {"status", "posted"}, {"document_date", apiDate(localToday())},
                                                    {"party_id", jsonField(party, "id")}, {"party_name", jsonField(party, "name")},
                                                    {"warehouse_id", defaultWarehouse()}, {"grand_total", 615.0}, {"lines", lines}});
    }
};

TEST_F(PurchaseFormTest, WithoutTheRightOnlyTheLockShows) {
    PurchaseFormPage *form = open("/erp/inventory/purchases/new", {"purchasing.documents.view"});
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->state(), Page::State::locked);
    // The lock is found by its object name and its text compared, so the test also pins the reason
    // the user is given.
    auto *lock = form->findChild<EmptyView *>(QStringLiteral("pageLocked"));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->messageLabel()->text(), TradeDocTexts::purNoEditRight());
    // A new document needs the create right only; the post button needs its own.
    PurchaseFormPage *edit = open("/erp/inventory/purchases/new", {"purchasing.documents.create"});
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->state(), Page::State::content);
    // Without the post right the button does not exist, so code that uses it has to allow for
    // null.
    EXPECT_EQ(edit->postButton(), nullptr);
}

TEST_F(PurchaseFormTest, ANewInvoiceShowsTheEstimateAndIsSavedThenEditedAndPostedIntoStock) {
    // The party and items are copied, not held by reference, so they keep their values while the
    // test writes to the store.
    const Json party = demoSupplier(*store, 2);
    const Json first = demoItem(*store, 1);
    const Json second = demoItem(*store, 2);
    PurchaseFormPage *form = open("/erp/inventory/purchases/new");
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->state(), Page::State::content);
    EXPECT_EQ(form->warehouseId(), defaultWarehouse());
    ASSERT_TRUE(chooseSupplier(form, party));
    ASSERT_TRUE(addItem(form, first));
    ASSERT_TRUE(addItem(form, second));
    // Picking a listed item again adds one to its quantity.
    ASSERT_TRUE(addItem(form, first));
    ASSERT_EQ(form->lines().size(), 2U);
    EXPECT_EQ(form->lineField(0, "qty")->text(), QStringLiteral("2"));
    typeInto(form->lineField(0, "cost"), QStringLiteral("10"));
    typeInto(form->lineField(0, "discount"), QStringLiteral("5"));
    typeInto(form->lineField(1, "qty"), QStringLiteral("1"));
    typeInto(form->lineField(1, "cost"), QStringLiteral("3.5"));
    // The line discount is an amount taken off the whole line: 2 x 10 - 5 = 15. The other line is
    // 1 x 3.5, and together they make the subtotal of 18.5.
    EXPECT_EQ(form->lineTotalLabel(0)->text(), QStringLiteral("15.00"));
    EXPECT_EQ(form->lineTotalLabel(1)->text(), QStringLiteral("3.50"));
    EXPECT_EQ(form->estimateLabel("subtotal")->text(), QString::fromStdString(MoneyFormat::format(18.5)));
    EXPECT_TRUE(form->estimateDiscountRow()->isHidden());
    // The document discount works on the subtotal after line discounts: 10% of 18.5 is 1.85, which
    // leaves 16.65. Its row comes into view only now that there is a discount.
    typeInto(form->field("discountPercent"), QStringLiteral("10"));
    EXPECT_FALSE(form->estimateDiscountRow()->isHidden());
    EXPECT_EQ(form->estimateLabel("discount")->text(), QString::fromStdString(MoneyFormat::format(1.85)));
    EXPECT_EQ(form->estimateLabel("net")->text(), QString::fromStdString(MoneyFormat::format(16.65)));
    // The percentage is still filled in, but the amount takes its place instead of adding to it:
    // the discount is 20, not 21.85. As 20 is more than 18.5 the net stops at 0 and does not go to
    // -1.50.
    typeInto(form->field("discountAmount"), QStringLiteral("20"));
    EXPECT_EQ(form->estimateLabel("discount")->text(), QString::fromStdString(MoneyFormat::format(20)));
    EXPECT_EQ(form->estimateLabel("net")->text(), QString::fromStdString(MoneyFormat::format(0)));
    // With the amount cleared the percentage counts again, which is why the body below carries the
    // percent and no document amount.
    typeInto(form->field("discountAmount"), QString());
    // The spaces around the reference are typed on purpose; the body must hold it without them.
    typeInto(form->field("supplierReference"), QStringLiteral("  S-4471 "));

    QTest::mouseClick(form->draftButton(), Qt::LeftButton);
    ASSERT_TRUE(closed());
    const Json body = lastBody("POST", QStringLiteral("/api/v2/purchase-invoices"));
    // The two bodies are compared as dumped text, so the order of the keys, the quantities and
    // prices sent as strings, and the keys left out all matter. Only the first line has a discount
    // amount, since none was typed on the second. A key added to the body has to be added here at
    // the same place.
    Json expected = Json::object();
    expected["document_date"] = apiDate(localToday());
    expected["party_id"] = asInt(jsonField(party, "id"));
    expected["warehouse_id"] = defaultWarehouse();
    expected["supplier_reference"] = "S-4471";
    expected["discount_percent"] = "10";
    expected["prices_include_tax"] = false;
    expected["lines"] = Json::array({Json{{"item_id", asInt(jsonField(first, "id"))}, {"qty", "2"}, {"unit_cost", "10"},
                                          {"discount_percent", "0"}, {"discount_amount", "5"}},
                                     Json{{"item_id", asInt(jsonField(second, "id"))}, {"qty", "1"}, {"unit_cost", "3.5"}, {"discount_percent", "0"}}});
    EXPECT_EQ(body.dump(), expected.dump());
    const Json made = store->collection("purchase-invoices").back();
    EXPECT_EQ(asString(jsonField(made, "status")), "draft");
    const std::int64_t id = asInt(jsonField(made, "id"));

    // The draft from its detail: edited, saved and posted.
    const double before = stockOf(asInt(jsonField(first, "id")), defaultWarehouse());
    session = purchasingSession(kBuyer);
    push("/erp/inventory/purchases/" + std::to_string(id));
    auto *detail = top<PurchaseDetailPage>();
    ASSERT_NE(detail, nullptr);
    // The edit action is there only once the detail has loaded the document.
    ASSERT_TRUE(pumpUntil([&] { return detail->action("edit") != nullptr; }));
    QTest::mouseClick(detail->action("edit"), Qt::LeftButton);
    PurchaseFormPage *edit = nullptr;
    // The pointer is set inside the condition, so it is known as soon as the form is on top, and
    // its state is asked only when it is not null.
    ASSERT_TRUE(pumpUntil([&] { return (edit = top<PurchaseFormPage>()) && edit->state() == Page::State::content; }));
    EXPECT_TRUE(edit->isEdit());
    EXPECT_EQ(edit->titleLabel()->text(), TradeDocTexts::purEditTitle().replace(QStringLiteral("{w}"), PurchasingTexts::purchaseInvoice()));
    ASSERT_EQ(edit->lines().size(), 2U);
    EXPECT_EQ(edit->lineField(0, "discount")->text(), QStringLiteral("5"));
    // The percentage went out as 10 and comes back from the loaded draft as 10.0. The edit must
    // still send 10, which the PUT below confirms.
    EXPECT_EQ(edit->field("discountPercent")->text(), QStringLiteral("10.0"));
    // An Arabic-Indic four is typed, and the body must carry it as the plain digit 4.
    typeInto(edit->lineField(0, "qty"), QStringLiteral("٤"));
    ASSERT_NE(edit->postButton(), nullptr);
    QTest::mouseClick(edit->postButton(), Qt::LeftButton);
    // Posting from an edit saves with a PUT first and then posts. Getting the same detail pointer
    // back shows that the form was taken off and the page under it kept, not opened anew.
    ASSERT_TRUE(pumpUntil([&] { return top<PurchaseDetailPage>() == detail; }));
    const Json put = lastBody("PUT", QStringLiteral("/api/v2/purchase-invoices/%1").arg(id));
    EXPECT_EQ(jsonField(put, "lines")[0]["qty"], Json("4"));
    EXPECT_EQ(jsonField(put, "discount_percent"), Json("10"));
    EXPECT_FALSE(put.contains("origin_id"));
    EXPECT_EQ(api.requestsTo("POST", QStringLiteral("/api/v2/purchase-invoices/%1/post").arg(id)).size(), 1);
    EXPECT_EQ(asString(jsonField(*store->find("purchase-invoices", id), "status")), "posted");
    // The quantity was changed from 2 to 4 before posting, so the stock rises by 4: the draft of 2
    // had added nothing.
    EXPECT_DOUBLE_EQ(stockOf(asInt(jsonField(first, "id")), defaultWarehouse()), before + 4);
    // The detail reloaded with the posted document.
    ASSERT_TRUE(pumpUntil([&] { return detail->document() && detail->document()->isPosted(); }));
}

TEST_F(PurchaseFormTest, AReturnFromAnInvoiceHoldsWhatIsLeftAndKeepsItsLinksThroughAnEdit) {
    const Json invoice = boxesInvoice();
    const std::int64_t invoiceId = asInt(jsonField(invoice, "id"));
    // The invoice in the location is what fills the return; no supplier or item is picked by hand
    // in this test.
    PurchaseFormPage *form = open("/erp/inventory/purchase-returns/new?invoice=" + std::to_string(invoiceId));
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->state(), Page::State::content);
    EXPECT_EQ(form->titleLabel()->text(), TradeDocTexts::purNewTitle().replace(QStringLiteral("{w}"), PurchasingTexts::purchaseReturn()));
    ASSERT_TRUE(form->supplier().has_value());
    EXPECT_EQ(form->supplier()->id, asInt(jsonField(invoice, "party_id")));
    // The line returned in full is left out; the other holds 8 of its boxes.
    ASSERT_EQ(form->lines().size(), 1U);
    // What is left is worked out in pieces and shown in the unit of the invoice line: (120 - 24) /
    // 12 = 8. The cost of 60 stays the price of a box, not of a piece.
    EXPECT_EQ(form->lineField(0, "qty")->text(), QStringLiteral("8"));
    EXPECT_EQ(form->lineField(0, "cost")->text(), QStringLiteral("60"));
    ASSERT_NE(form->lineUnit(0), nullptr);
    // The box is the first of the item's units yet the second entry in the list, as one entry
    // stands before it.
    EXPECT_EQ(form->lineUnit(0)->currentIndex(), 1);
    QTest::mouseClick(form->draftButton(), Qt::LeftButton);
    ASSERT_TRUE(closed());
    const Json body = lastBody("POST", QStringLiteral("/api/v2/purchase-returns"));
    EXPECT_EQ(jsonField(body, "origin_type"), Json("purchase_invoice"));
    EXPECT_EQ(jsonField(body, "origin_id"), Json(invoiceId));
    const Json &unit = jsonField(demoItem(*store, 0, true), "units")[0];
    EXPECT_EQ(jsonField(body, "lines")[0].dump(),
              (Json{{"item_id", asInt(jsonField(demoItem(*store, 0, true), "id"))}, {"qty", "8"}, {"item_unit_id", asInt(jsonField(unit, "id"))},
                    {"unit_cost", "60"}, {"discount_percent", "0"}, {"origin_line_id", 9001}}).dump());

    // Editing the draft return sends its links again.
    const std::int64_t made = asInt(jsonField(store->collection("purchase-returns").back(), "id"));
    // No new session is set, so the detail opens under the rights given to the first form.
    push("/erp/inventory/purchase-returns/" + std::to_string(made));
    auto *detail = top<PurchaseDetailPage>();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return detail->action("edit") != nullptr; }));
    QTest::mouseClick(detail->action("edit"), Qt::LeftButton);
    PurchaseFormPage *edit = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (edit = top<PurchaseFormPage>()) && edit->state() == Page::State::content; }));
    // Only the quantity is changed. This form was opened from the saved draft and not from the
    // invoice, so the links checked below have to come from the draft itself.
    typeInto(edit->lineField(0, "qty"), QStringLiteral("5"));
    QTest::mouseClick(edit->draftButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return top<PurchaseDetailPage>() == detail; }));
    const Json put = lastBody("PUT", QStringLiteral("/api/v2/purchase-returns/%1").arg(made));
    EXPECT_EQ(jsonField(put, "origin_type"), Json("purchase_invoice"));
    EXPECT_EQ(jsonField(put, "origin_id"), Json(invoiceId));
    EXPECT_EQ(jsonField(put, "lines")[0]["origin_line_id"], Json(9001));
    EXPECT_EQ(jsonField(put, "lines")[0]["qty"], Json("5"));
}

TEST_F(PurchaseFormTest, AnInvoiceReturnedInFullOpensEmptyAndTheChecksStopTheSave) {
    Json invoice = boxesInvoice();
    // The test's invoice is a copy, so the change is made through a pointer to the stored record,
    // the one that the form will load.
    Json *stored = store->find("purchase-invoices", asInt(jsonField(invoice, "id")));
    (*stored)["lines"][0]["returned_qty_base"] = (*stored)["lines"][0]["qty_base"];
    PurchaseFormPage *form = open("/erp/inventory/purchase-returns/new?invoice=" + std::to_string(asInt(jsonField(invoice, "id"))));
    ASSERT_NE(form, nullptr);
    // Both lines are now back in full, 120 of 120 pieces and 3 of 3, so none is carried into the
    // return.
    EXPECT_TRUE(form->lines().empty());
    QTest::mouseClick(form->draftButton(), Qt::LeftButton);
    // The supplier came with the invoice, so the missing item is the first thing the checks find.
    EXPECT_EQ(said(form), PurchasingTexts::purAddOneItem());

    // A new invoice: no supplier, then no warehouse for a post, then a bad quantity naming the item.
    PurchaseFormPage *fresh = open("/erp/inventory/purchases/new");
    ASSERT_NE(fresh, nullptr);
    // The new form has neither supplier nor item, and the message names the supplier: that check
    // comes before the one on the lines.
    QTest::mouseClick(fresh->draftButton(), Qt::LeftButton);
    EXPECT_EQ(said(fresh), PurchasingTexts::purChooseSupplier());
    ASSERT_TRUE(chooseSupplier(fresh, demoSupplier(*store, 3)));
    const Json item = demoItem(*store, 5);
    ASSERT_TRUE(addItem(fresh, item));
    typeInto(fresh->lineField(0, "qty"), QStringLiteral("x"));
    // The note stands under the field as soon as the text is typed, before a save is tried. The
    // save then gives its own message, with the name of the item in it.
    ASSERT_NE(fresh->lineNote(0, "qty"), nullptr);
    EXPECT_EQ(fresh->lineNote(0, "qty")->text(), PurchasingTexts::purBadNumber());
    QTest::mouseClick(fresh->draftButton(), Qt::LeftButton);
    EXPECT_EQ(said(fresh), PurchasingTexts::purBadQty().replace(QStringLiteral("{n}"), qs(jsonField(item, "name"))));
    // Neither press on the new invoice reached the server: the checks run before a request is
    // made.
    EXPECT_TRUE(bodies("POST", QStringLiteral("/api/v2/purchase-invoices")).empty());
}

TEST_F(PurchaseFormTest, AServerLineErrorFollowsItsRowAfterADeletion) {
    // The server refuses the third line's quantity.
    api.route("POST", QStringLiteral("/api/v2/purchase-invoices"), [](const StandInRequest &) { return erpRefused("lines.2.qty", "الكمية أكبر من المسموح"); });
    PurchaseFormPage *form = open("/erp/inventory/purchases/new");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(chooseSupplier(form, demoSupplier(*store, 1)));
    // Three different items are needed, because adding the same one again would raise its quantity
    // and leave a single line. The error key counts from 0, so lines.2 is the third of them.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(addItem(form, demoItem(*store, 10 + i)));
    QTest::mouseClick(form->draftButton(), Qt::LeftButton);
    EXPECT_EQ(said(form), QStringLiteral("الكمية أكبر من المسموح"));
    ASSERT_TRUE(pumpUntil([&] { return !form->saving(); }));
    EXPECT_EQ(form->lineNote(2, "qty")->text(), QStringLiteral("الكمية أكبر من المسموح"));
    // The line has its note label all along, hidden while there is nothing to say, so visibility
    // is checked here and not presence.
    EXPECT_TRUE(form->lineNote(1, "qty")->isHidden());
    // The error stays with its line when a line above it goes.
    form->removeLine(0);
    ASSERT_EQ(form->lines().size(), 2U);
    EXPECT_EQ(form->lineNote(1, "qty")->text(), QStringLiteral("الكمية أكبر من المسموح"));
    EXPECT_FALSE(form->lineNote(1, "qty")->isHidden());
    EXPECT_TRUE(form->lineNote(0, "qty")->isHidden());
    // Only two lines remain, so index 2 is past the end and gives null rather than a leftover
    // label.
    EXPECT_EQ(form->lineNote(2, "qty"), nullptr);
    EXPECT_EQ(top<PurchaseFormPage>(), form);
}

TEST_F(PurchaseFormTest, ARefusedPostKeepsTheDraftSaysSoAndStaysOpen) {
    // Only the post is replaced. Making the invoice still goes to the store's own route, so the
    // draft really exists when the post is refused.
    api.route("POST", QStringLiteral("/api/v2/purchase-invoices/{id}/post"), [](const StandInRequest &) {
        return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("الفترة المحاسبية مقفلة"));
    });
    PurchaseFormPage *form = open("/erp/inventory/purchases/new");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(chooseSupplier(form, demoSupplier(*store, 5)));
    ASSERT_TRUE(addItem(form, demoItem(*store, 20)));
    QTest::mouseClick(form->postButton(), Qt::LeftButton);
    // The form keeps the id of the draft it made even though the post failed; waiting for that id
    // shows that the first of the two steps went through.
    ASSERT_TRUE(pumpUntil([&] { return !form->saving() && form->savedId(); }));
    const Json made = store->collection("purchase-invoices").back();
    EXPECT_EQ(asString(jsonField(made, "status")), "draft");
    EXPECT_EQ(asInt(jsonField(made, "id")), *form->savedId());
    // One message has to tell both halves: the draft's number, so it can be found again, and the
    // server's own reason for the refusal.
    EXPECT_EQ(said(form), TradeDocTexts::purSavedNotPosted()
                              .replace(QStringLiteral("{id}"), QString::number(asInt(jsonField(made, "id"))))
                              .replace(QStringLiteral("{e}"), QStringLiteral("الفترة المحاسبية مقفلة")));
    EXPECT_EQ(top<PurchaseFormPage>(), form);
    EXPECT_EQ(form->lines().size(), 1U);
}

// The server posts the invoice and answers the post as a server failure: the form stays open
// with the error, and the post pressed again goes under the same key, so the stock rises once.
TEST_F(PurchaseFormTest, APostWhoseAnswerWasAServerFailureIsPostedOnceWhenPressedAgain) {
    const Json item = demoItem(*store, 23);
    const std::int64_t itemId = asInt(jsonField(item, "id"));
    PurchaseFormPage *form = open("/erp/inventory/purchases/new");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(chooseSupplier(form, demoSupplier(*store, 1)));
    ASSERT_TRUE(addItem(form, item));
    typeInto(form->lineField(0, "qty"), QStringLiteral("3"));
    // Taken before the first press, so the check at the end covers both presses together.
    const double before = stockOf(itemId, defaultWarehouse());
    // The match is on the end of the post's path, so the failure falls on the post and not on the
    // request before it that makes the draft.
    store->failAfterNextWriteTo = "/post";
    QTest::mouseClick(form->postButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !form->saving() && form->savedId(); }));
    const std::int64_t id = *form->savedId();
    const QString postPath = QStringLiteral("/api/v2/purchase-invoices/%1/post").arg(id);
    ASSERT_EQ(api.requestsTo("POST", postPath).size(), 1);
    // The store has it posted already while the form still shows an error. This is the state in
    // which a second press could raise the stock twice.
    ASSERT_EQ(asString(jsonField(*store->find("purchase-invoices", id), "status")), "posted");
    EXPECT_FALSE(said(form).isEmpty());
    ASSERT_EQ(top<PurchaseFormPage>(), form);

    QTest::mouseClick(form->postButton(), Qt::LeftButton);
    ASSERT_TRUE(closed());
    const auto posts = api.requestsTo("POST", postPath);
    ASSERT_EQ(posts.size(), 2);
    // The header is checked for presence first, since two missing headers would compare equal and
    // the next check would pass without a key.
    ASSERT_TRUE(posts.first().header("idempotency-key"));
    EXPECT_EQ(posts.first().header("idempotency-key"), posts.last().header("idempotency-key"));
    // Nothing was typed between the presses, so the second one neither saves the draft again nor
    // makes another: it goes straight to the post.
    EXPECT_EQ(api.requestsTo("PUT", QStringLiteral("/api/v2/purchase-invoices/%1").arg(id)).size(), 0);
    EXPECT_EQ(api.requestsTo("POST", QStringLiteral("/api/v2/purchase-invoices")).size(), 1);
    // The stock goes up by 3 and not by 6, although the server received two posts.
    EXPECT_DOUBLE_EQ(stockOf(itemId, defaultWarehouse()), before + 3);
}

// Over the page that opened it a saved form closes back to that page; a form that lies over no
// page (opened in place of the others) opens its list instead, for the invoice and the return.
TEST_F(PurchaseFormTest, ASavedFormOverNoPageOpensItsList) {
    for (const auto &[location, list] : {std::pair{"/erp/inventory/purchases/new", "/erp/inventory/purchases"},
                                         std::pair{"/erp/inventory/purchase-returns/new", "/erp/inventory/purchase-returns"}}) {
        SCOPED_TRACE(location);
        PurchaseFormPage *form = open(location);
        ASSERT_NE(form, nullptr);
        // Pages are taken from the bottom until the form is the only one left, so it has nothing
        // to go back to. Taking a page out of the stack does not delete it, hence the delete that
        // follows.
        while (stack->count() > 1) {
            QWidget *under = stack->widget(0);
            stack->removeWidget(under);
            delete under;
        }
        ASSERT_TRUE(chooseSupplier(form, demoSupplier(*store, 3)));
        ASSERT_TRUE(addItem(form, demoItem(*store, 22)));
        // Earlier entries are dropped, so that what is recorded from here on comes from the save.
        // The comparison below is with a list of one, so a second move would fail it.
        pushed.clear();
        QTest::mouseClick(form->draftButton(), Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([&] { return !pushed.empty(); }));
        EXPECT_EQ(pushed, std::vector<std::string>{list});
        // Only the address is compared; the form may be gone by now and must not be used.
        EXPECT_NE(top<QWidget>(), form);
    }
}

TEST_F(PurchaseFormTest, APostWhoseSaveLostItsAnswerMakesOnePurchaseWhenRetried) {
    PurchaseFormPage *form = open("/erp/inventory/purchases/new");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(chooseSupplier(form, demoSupplier(*store, 4)));
    ASSERT_TRUE(addItem(form, demoItem(*store, 21)));
    // The demo company may have invoices already, so the test counts from here and not from zero.
    const std::size_t before = store->collection("purchase-invoices").size();
    // The server makes the invoice, and its answer never reaches the form.
    store->loseNextAnswer = true;
    QTest::mouseClick(form->postButton(), Qt::LeftButton);
    // The order in the condition matters: the form is asked whether it is saving only while a
    // purchase form is still on top. If the save was retried without help and the form has closed,
    // its pointer is not touched.
    ASSERT_TRUE(pumpUntil([&] { return !top<PurchaseFormPage>() || !form->saving(); }));
    if (top<PurchaseFormPage>()) {
        // The form kept what was typed: the user posts again, and the same key goes with it.
        QTest::mouseClick(form->postButton(), Qt::LeftButton);
        ASSERT_TRUE(closed());
    }
    // One invoice more, although two saves arrived: the second is matched to the first by its key.
    // That holds on both ways through the branch above.
    ASSERT_EQ(store->collection("purchase-invoices").size(), before + 1);
    const Json made = store->collection("purchase-invoices").back();
    EXPECT_EQ(asString(jsonField(made, "status")), "posted");
    const auto saves = api.requestsTo("POST", QStringLiteral("/api/v2/purchase-invoices"));
    ASSERT_EQ(saves.size(), 2);
    // As with the post, a key must be there before the two are compared, because two missing ones
    // would be equal.
    ASSERT_TRUE(saves.first().header("idempotency-key"));
    EXPECT_EQ(saves.first().header("idempotency-key"), saves.last().header("idempotency-key"));
    EXPECT_EQ(api.requestsTo("POST", QStringLiteral("/api/v2/purchase-invoices/%1/post").arg(asInt(jsonField(made, "id")))).size(), 1);

    // The next submission is a new one, with a key of its own.
    PurchaseFormPage *next = open("/erp/inventory/purchases/new");
    ASSERT_NE(next, nullptr);
    // Supplier and item are the same as before, so the new key cannot come from a difference in
    // what was entered. Reusing the old key would make the server take this purchase for a repeat,
    // and the count would stay at one more.
    ASSERT_TRUE(chooseSupplier(next, demoSupplier(*store, 4)));
    ASSERT_TRUE(addItem(next, demoItem(*store, 21)));
    QTest::mouseClick(next->draftButton(), Qt::LeftButton);
    ASSERT_TRUE(closed());
    const auto all = api.requestsTo("POST", QStringLiteral("/api/v2/purchase-invoices"));
    ASSERT_EQ(all.size(), 3);
    EXPECT_NE(all.last().header("idempotency-key"), saves.first().header("idempotency-key"));
    // The retried purchase and this one make two, out of three requests.
    EXPECT_EQ(store->collection("purchase-invoices").size(), before + 2);
}

TEST_F(PurchaseFormTest, ASupplierMadeFromTheSheetIsTheChosenOne) {
    PurchaseFormPage *form = open("/erp/inventory/purchases/new");
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->supplierField()->field(), Qt::LeftButton);
    SearchSheet *sheet = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (sheet = shownTopLevel<SearchSheet>()) != nullptr; }));
    // The button for a new supplier lies in the search sheet, so the sheet has to be up before it
    // can be found.
    auto *add = sheet->findChild<QToolButton *>(QStringLiteral("sheetNew"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    SupplierFormPage *made = nullptr;
    // The supplier form goes on top of the purchase form, which stays under it with what was
    // entered.
    ASSERT_TRUE(pumpUntil([&] { return (made = top<SupplierFormPage>()) != nullptr; }));
    auto *name = qobject_cast<QLineEdit *>(made->form()->editor("name"));
    ASSERT_NE(name, nullptr);
    typeInto(name, QStringLiteral("مؤسسة الأفق للتوريد"));
    QTest::mouseClick(made->saveButton(), Qt::LeftButton);
    // The same purchase form is on top again. The supplier is waited for separately, because the
    // page coming back does not by itself show that the choice has been handed over.
    ASSERT_TRUE(pumpUntil([&] { return top<PurchaseFormPage>() == form; }));
    ASSERT_TRUE(pumpUntil([&] { return form->supplier().has_value(); }));
    EXPECT_EQ(form->supplier()->name, "مؤسسة الأفق للتوريد");
    EXPECT_EQ(asString(jsonField(store->collection("parties").back(), "name")), "مؤسسة الأفق للتوريد");
    // Only the name was typed; the zero payment days, the active flag and the supplier role are
    // filled in by the form. The bodies are compared as text, so the order of the keys counts.
    EXPECT_EQ(lastBody("POST", QStringLiteral("/api/v2/parties")).dump(),
              R"({"name":"مؤسسة الأفق للتوريد","payment_terms_days":0,"is_active":true,"roles":["supplier"]})");
    EXPECT_EQ(form->supplierField()->field()->text(), partyFieldText(form->supplier()));
}

TEST_F(PurchaseFormTest, PicturesOfTheFormWideAndNarrowInBothLanguagesAndThemes) {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/purchasing");
    QDir().mkpath(folder);
    // One invoice serves all eight pictures. No round saves its return, so each form opens with
    // the same 8 boxes left.
    const Json invoice = boxesInvoice();
    const PictureLanguage keep;
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            // Set before the form is opened, so that its texts and colours are made under this
            // language and theme.
            PictureLanguage::use(language, dark);
            for (const auto &[size, shape] : {std::pair{QSize(1100, 1500), QStringLiteral("wide")},
                                              std::pair{QSize(420, 1700), QStringLiteral("narrow")}}) {
                PurchaseFormPage *form = open("/erp/inventory/purchase-returns/new?invoice=" + std::to_string(asInt(jsonField(invoice, "id"))));
                ASSERT_NE(form, nullptr);
                // The invoice gives the form a single line, as the other was returned in full. The
                // added item makes a second one, which was not carried over from the invoice.
                ASSERT_TRUE(addItem(form, demoItem(*store, 7)));
                typeInto(form->field("discountPercent"), QStringLiteral("5"));
                stack->resize(size);
                // The resize is followed by rounds of events, so that the grab shows the form laid
                // out in its new size.
                for (int pass = 0; pass < 20; ++pass) QCoreApplication::processEvents();
                EXPECT_TRUE(stack->grab().save(QStringLiteral("%1/return-form-%2-%3-%4.png")
                                                   .arg(folder, shape, language.code(), PictureLanguage::themeName(dark))));
                // Checked on the very widgets just pictured, so both themes and both widths are
                // covered. Matching on an empty list prints the texts at fault when it fails.
                EXPECT_THAT(unreadableTexts(stack), ::testing::IsEmpty());
                // Takes the form off again, so the rounds do not pile forms up on the stack.
                stack->pop();
            }
        }
    }
}

}  // namespace

}  // namespace kelu
