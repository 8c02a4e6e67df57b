// The sales document form against the demo tenant's back office, used as a back-office user
// does: a new invoice of three lines for a customer picked in the sheet, saved as a draft with
// the body the server documents (keys in order, the empty ones left out), then posted; a
// customer over the credit limit gets the override question and the post is sent again with
// the override, while a user without that right keeps one draft that the next press updates;
// a return made from an invoice holds what is left to return (1.50 boxes of 12) and sends its
// origin; a price that does not read stops the save naming the line; a save whose answer was
// lost is made once. Pictures of the form go to build/screens/sales.
#include "sales_desk.h"
#include "core/l10n/trade_doc_texts.h"
#include "features/sales/sales_doc_texts.h"
#include "support/text_contrast.h"
#include "../../presentation/kit/picture_language.h"
#include "../../presentation/kit/shown_top_level.h"

#include "features/sales/sales_doc_form_page.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/party_field.h"
#include "presentation/kit/search_sheet.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"
#include "base/money/money_format.h"

#include <gmock/gmock.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace kelu {

namespace {

using features::sales::SalesDocFormPage;

// The default rights of open(). The credit override is left out, and the test of the refused post
// depends on that.
const std::vector<std::string> kClerk = {"sales.documents.view", "sales.documents.create", "sales.documents.update",
                                         "sales.documents.post"};

class SalesDocFormTest : public SalesDeskTest {
protected:
    // The session is set before the page is pushed, so the form is built under the given rights. A
    // state other than loading ends the wait, the locked one included. The checks are EXPECT
    // because an ASSERT cannot be used in a function that returns a value; callers therefore
    // assert that the result is not null.
    SalesDocFormPage *open(const std::string &location, const std::vector<std::string> &rights = kClerk) {
        session = deskSession(rights);
        push(location);
        auto *form = top<SalesDocFormPage>();
        EXPECT_NE(form, nullptr);
        if (form) { EXPECT_TRUE(pumpUntil([&] { return form->state() != Page::State::loading; })); }
        return form;
    }
    // Chooses the row of the open sheet whose title holds the text, after searching for it.
    static bool pick(const QString &search, const QString &title) { return desk::pickInSheet(search, title); }
    // Searches by the party's code but picks the row by its name. The pick alone is not enough:
    // the result is true only when the form holds a customer, so later steps can build on it.
    bool chooseCustomer(SalesDocFormPage *form, const Json &party) {
        auto *field = form->findChild<CustomerField *>();
        if (!field) return false;
        QTest::mouseClick(field->field(), Qt::LeftButton);
        const QString name = QString::fromStdString(asString(jsonField(party, "name")));
        return pick(QString::fromStdString(asString(jsonField(party, "code"))), name) && pumpUntil([&] { return form->customer().has_value(); });
    }
    // Handles both outcomes of a pick: a new line, or a higher quantity on a line that already has
    // the item. The line count is taken before the click, since afterwards there would be nothing
    // to compare with.
    bool addItem(SalesDocFormPage *form, const Json &item) {
        const std::size_t before = form->lines().size();
        QTest::mouseClick(form->addItemButton(), Qt::LeftButton);
        const QString name = QString::fromStdString(asString(jsonField(item, "name")));
        const std::int64_t id = asInt(jsonField(item, "id"));
        QString listed;
        // Remembers the quantity text of a line that already holds this item. With "1" listed, the
        // pick is done when the text differs, for example "2", though the line count stays the
        // same. For an item not yet listed the text stays empty and only a new line ends the wait.
        for (const auto &line : form->lines()) {
            if (line->item.id == id) listed = line->qty;
        }
        // Done once the line is there, or the listed line's quantity went up.
        return pick(QString::fromStdString(asString(jsonField(item, "sku"))), name) && pumpUntil([&] {
                   if (form->lines().size() > before) return true;
                   for (const auto &line : form->lines()) {
                       if (line->item.id == id && !listed.isEmpty() && line->qty != listed) return true;
                   }
                   return false;
               });
    }
    // Sends real key events, because setText would not emit textEdited. The old text is deleted
    // first, so an empty text clears the field: keyClicks then has nothing to type.
    static void type(QLineEdit *field, const QString &text) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
    // Counts from 0 among the parties that have the customer role; the counter moves only for
    // those, as && stops before it for the others. With too few customers the first party is
    // returned, whatever its role. The result refers into the store, so tests that need it after
    // the store changes take a copy.
    const Json &customer(std::size_t index) {
        int seen = 0;
        for (const Json &party : store->collection("parties")) {
            const Json &roles = jsonField(party, "roles");
            if (std::find(roles.begin(), roles.end(), Json("customer")) != roles.end() && seen++ == int(index)) return party;
        }
        return store->collection("parties").front();
    }
    // An active item without boxes, so it is priced from the list.
    const Json &plainItem(std::size_t index) {
        // The counter moves only for items that pass both conditions, so the index runs over
        // matching items and not over the whole collection. An index past the end gives the last
        // item, even if it does not match.
        int seen = 0;
        for (const Json &item : store->collection("items")) {
            if (asBool(jsonField(item, "is_active"), true) && jsonField(item, "units").empty() && seen++ == int(index)) return item;
        }
        return store->collection("items").back();
    }
    // Gives a null Json when no such request was made, so a missing request shows up as missing
    // keys in the checks that follow.
    Json lastBody(const QByteArray &method, const QString &path) const {
        const auto requests = api.requestsTo(method, path);
        return requests.isEmpty() ? Json() : requests.last().json();
    }
    // Keeps the order in which the object holds its keys. The expected lists are not alphabetical,
    // so comparing with them checks the order of the body as well as its content.
    static std::vector<std::string> keysOf(const Json &object) {
        std::vector<std::string> keys;
        for (const auto &[key, value] : object.items()) keys.push_back(key);
        return keys;
    }
    bool saved(SalesDocFormPage *form) {
        QPointer<SalesDocFormPage> guard = form;
        return pumpUntil([&] { return !guard || (!guard->saving()); });
    }
};

TEST_F(SalesDocFormTest, WithoutTheCreateRightOnlyTheLockShows) {
    SalesDocFormPage *form = open("/erp/invoices/new", {"sales.documents.view"});
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->state(), Page::State::locked);
    auto *lock = form->findChild<EmptyView *>(QStringLiteral("pageLocked"));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->messageLabel()->text(), TradeDocTexts::salesDocNoEditRight());
    // The lock has to come before any loading: a form that fetched its data first and locked
    // afterwards would have asked for the price lists.
    EXPECT_EQ(requestsTo("GET", QStringLiteral("/api/v2/price-lists")), 0);
}

// Follows one invoice from the empty form to the stored draft: the lines, the estimate while
// typing, then the request body key by key.
TEST_F(SalesDocFormTest, ANewInvoiceOfThreeLinesIsSavedAsADraftWithTheDocumentedBody) {
    const Json party = customer(20);
    SalesDocFormPage *form = open("/erp/invoices/new");
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->state(), Page::State::content);
    // The list with id 1 is chosen without the user doing anything, and the prices expected below
    // are read from the first price of each item.
    EXPECT_EQ(form->priceListId(), 1);
    ASSERT_TRUE(chooseCustomer(form, party));
    for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(addItem(form, plainItem(i)));
    ASSERT_EQ(form->lines().size(), 3U);
    // Picking a listed item again adds one to its quantity.
    ASSERT_TRUE(addItem(form, plainItem(0)));
    ASSERT_EQ(form->lines().size(), 3U);
    // A new line starts at a quantity of 1, so the second pick makes it 2. The same 2 is expected
    // in the request body at the end.
    EXPECT_EQ(form->lineField(0, "qty")->text(), QStringLiteral("2"));
    // The local prices come from the retail list with two decimals.
    const double price = asDouble(jsonField(jsonField(plainItem(1), "prices")[0], "price"));
    EXPECT_EQ(form->lineField(1, "price")->text(), QString::number(price, 'f', 2));
    type(form->lineField(2, "qty"), QStringLiteral("3"));
    type(form->lineField(2, "discount"), QStringLiteral("1"));
    const double third = asDouble(jsonField(jsonField(plainItem(2), "prices")[0], "price"));
    // Quantity times price less the line's amount discount, not below zero. At a price of 10.00
    // this is 3 x 10 - 1 = 29.00.
    EXPECT_EQ(form->lineTotalLabel(2)->text(), QString::fromStdString(MoneyFormat::amount(std::max(0.0, 3 * third - 1))));
    // The amount discount wins over the percent in the estimate.
    type(form->field("discountPercent"), QStringLiteral("10"));
    type(form->field("discountAmount"), QStringLiteral("5"));
    double subtotal = 0;
    for (int i = 0; i < 3; ++i) subtotal += form->lineTotalLabel(i)->text().remove(',').toDouble();
    // With a subtotal of 100, the amount alone gives 95, the percent alone 90 and both together
    // 85; only the first may show.
    EXPECT_EQ(form->estimateLabel("net")->text(), QString::fromStdString(MoneyFormat::format(subtotal - 5)));
    // Both document discounts are cleared before saving, as the body is compared with an exact
    // list of keys that has neither.
    type(form->field("discountPercent"), QString());
    type(form->field("discountAmount"), QString());

    const std::size_t before = store->collection("sales-invoices").size();
    QTest::mouseClick(form->draftButton(), Qt::LeftButton);
    // A form that has closed itself is the sign of a finished save; a refused one would stay on
    // the stack and let the wait run out.
    ASSERT_TRUE(pumpUntil([&] { return stack->count() == 0 || top<SalesDocFormPage>() == nullptr; }));
    ASSERT_EQ(store->collection("sales-invoices").size(), before + 1);
    const Json made = store->collection("sales-invoices").back();
    EXPECT_EQ(asString(jsonField(made, "status")), "draft");
    EXPECT_EQ(asInt(jsonField(made, "party_id")), asInt(jsonField(party, "id")));

    const Json body = lastBody("POST", QStringLiteral("/api/v2/sales-invoices"));
    // The list is exact, so it also proves what is left out: no due date and no document discount,
    // since those fields are empty.
    EXPECT_EQ(keysOf(body), (std::vector<std::string>{"document_date", "party_id", "warehouse_id", "price_list_id",
                                                       "prices_include_tax", "lines"}));
    EXPECT_EQ(asString(jsonField(body, "document_date")), apiDate(localToday()));
    ASSERT_EQ(jsonField(body, "lines").size(), 3U);
    EXPECT_EQ(keysOf(jsonField(body, "lines")[0]), (std::vector<std::string>{"item_id", "qty", "unit_price", "discount_percent"}));
    // Only the third line had an amount discount typed in, so only it carries discount_amount;
    // discount_percent is sent for the untouched first line too.
    EXPECT_EQ(keysOf(jsonField(body, "lines")[2]),
              (std::vector<std::string>{"item_id", "qty", "unit_price", "discount_percent", "discount_amount"}));
    EXPECT_EQ(jsonField(body, "lines")[0]["qty"], Json(2.0));
}

TEST_F(SalesDocFormTest, AServerPriceForACustomerNoLongerChosenIsDropped) {
    // An item the price list does not price: its line asks the server for the customer's price.
    Json &item = *store->find("items", asInt(jsonField(plainItem(4), "id")));
    // The prices are emptied in the store before the form opens, so the form finds no local price
    // for this item.
    item["prices"] = Json::array();
    SalesDocFormPage *form = open("/erp/invoices/new");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(chooseCustomer(form, customer(21)));
    // The first customer's price comes late, after another customer was chosen.
    api.enqueue("GET", QStringLiteral("/api/v2/prices/resolve"), StandInReply::ok(Json{{"price", 77.5}, {"currency", "ILS"}}).after(1500));
    ASSERT_TRUE(addItem(form, item));
    // The request must be on its way before the customer changes. Otherwise it could be made for
    // the second customer, and the late answer would not be the outdated one.
    ASSERT_TRUE(pumpUntil([&] { return requestsTo("GET", QStringLiteral("/api/v2/prices/resolve")) == 1; }));
    ASSERT_TRUE(chooseCustomer(form, customer(22)));
    // No running task means the delayed answer has arrived too. Checking earlier would pass simply
    // because 77.5 was not there yet.
    ASSERT_TRUE(pumpUntil([&] { return form->tasks()->running() == 0; }));
    ASSERT_EQ(form->lines().size(), 1U);
    // Checks the line's data and the field separately, as an outdated price could reach either of
    // them. The text is 77.5 written with two decimals.
    EXPECT_NE(form->lines().front()->price, QStringLiteral("77.50"));
    EXPECT_NE(form->lineField(0, "price")->text(), QStringLiteral("77.50"));
}

// The first post is refused over the limit, the form asks, and the confirmed question sends a
// second post with the override.
TEST_F(SalesDocFormTest, ACustomerOverTheCreditLimitGetsTheQuestionAndTheOverridePost) {
    // The first customers have a limit of 1,000.
    const Json party = customer(0);
    SalesDocFormPage *form = open("/erp/invoices/new", {"sales.documents.create", "sales.documents.post", "sales.invoices.credit_override"});
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(chooseCustomer(form, party));
    ASSERT_TRUE(addItem(form, plainItem(3)));
    // 400 x 10 = 4,000, well above the limit of 1,000, so the result does not hang on the item's
    // own price.
    type(form->lineField(0, "qty"), QStringLiteral("400"));
    type(form->lineField(0, "price"), QStringLiteral("10"));
    ASSERT_NE(form->postButton(), nullptr);
    QTest::mouseClick(form->postButton(), Qt::LeftButton);
    ConfirmDialog *question = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (question = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    EXPECT_EQ(question->windowTitle(), TradeDocTexts::creditTitle());
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    // Confirming is enough: the form sends the second post and closes without another press.
    ASSERT_TRUE(pumpUntil([&] { return top<SalesDocFormPage>() == nullptr; }));
    const Json made = store->collection("sales-invoices").back();
    EXPECT_EQ(asString(jsonField(made, "status")), "posted");
    const QString postPath = QStringLiteral("/api/v2/sales-invoices/%1/post").arg(asInt(jsonField(made, "id")));
    ASSERT_EQ(requestsTo("POST", postPath), 2);
    // The first attempt must not claim the override, even though this user has the right to it.
    // Only the one after the question carries the flag.
    EXPECT_TRUE(api.requestsTo("POST", postPath).at(0).body.isEmpty());
    EXPECT_EQ(api.requestsTo("POST", postPath).at(1).json(), (Json{{"credit_override", true}}));
}

// The clerk may post but not override, and 500 x 10 = 5,000 goes over the limit, so each press
// stores the draft and then has its post refused.
TEST_F(SalesDocFormTest, ARefusedPostLeavesOneDraftThatTheNextPressUpdates) {
    const Json party = customer(1);
    SalesDocFormPage *form = open("/erp/invoices/new");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(chooseCustomer(form, party));
    ASSERT_TRUE(addItem(form, plainItem(4)));
    type(form->lineField(0, "qty"), QStringLiteral("500"));
    type(form->lineField(0, "price"), QStringLiteral("10"));
    const std::size_t before = store->collection("sales-invoices").size();
    // The first press creates the draft with a POST; the second finds the saved id and sends a PUT
    // to the same document. The counts after the loop tell the two apart.
    for (int press = 0; press < 2; ++press) {
        QTest::mouseClick(form->postButton(), Qt::LeftButton);
        // Both conditions are needed: before the first press the form is not saving either, but it
        // has no saved id.
        ASSERT_TRUE(pumpUntil([&] { return !form->saving() && form->savedId(); }));
        Snackbar *said = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (said = Snackbar::showingOn(form)) != nullptr; }));
        EXPECT_TRUE(said->message().startsWith(QStringLiteral("حُفظت المسودة #") + QString::number(*form->savedId())));
        // Without the override right the question must not appear, as the user could not act on
        // it.
        EXPECT_EQ(shownTopLevel<ConfirmDialog>(), nullptr);
    }
    EXPECT_EQ(store->collection("sales-invoices").size(), before + 1);
    EXPECT_EQ(requestsTo("POST", QStringLiteral("/api/v2/sales-invoices")), 1);
    EXPECT_EQ(requestsTo("PUT", QStringLiteral("/api/v2/sales-invoices/%1").arg(*form->savedId())), 1);
    EXPECT_EQ(asString(jsonField(store->collection("sales-invoices").back(), "status")), "draft");
    // The form stays open after a refusal, so the user can change the lines and press again.
    EXPECT_NE(top<SalesDocFormPage>(), nullptr);
}

TEST_F(SalesDocFormTest, AReturnFromAnInvoiceHoldsWhatIsLeftAndSendsItsOrigin) {
    // An invoice line of 2 boxes of 12 with 6 pieces returned already.
    Json *invoice = nullptr;
    for (Json &doc : store->collection("sales-invoices")) {
        // A numeric unit id on the first line means it was sold in a larger unit, which the
        // quantities set below depend on.
        if (asString(jsonField(doc, "status")) == "posted" && jsonField(doc, "lines")[0]["item_unit_id"].is_number()) {
            invoice = &doc;
            break;
        }
    }
    ASSERT_NE(invoice, nullptr);
    Json &line = (*invoice)["lines"][0];
    line["qty"] = 2.0;
    line["qty_base"] = 24.0;
    line["returned_qty_base"] = 6.0;
    // The other lines are marked as fully returned. Nothing is left of them, so exactly one line
    // is expected in the form whatever the demo invoice held.
    for (std::size_t i = 1; i < (*invoice)["lines"].size(); ++i) (*invoice)["lines"][i]["returned_qty_base"] = jsonField((*invoice)["lines"][i], "qty_base");
    const std::int64_t invoiceId = asInt(jsonField(*invoice, "id"));

    SalesDocFormPage *form = open("/erp/returns/new?invoice=" + std::to_string(invoiceId));
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->state(), Page::State::content);
    ASSERT_TRUE(form->originInvoice().has_value());
    ASSERT_EQ(form->lines().size(), 1U);
    // Of 24 pieces 6 are back, which leaves 18; in boxes of 12 that is 18 / 12 = 1.50.
    EXPECT_EQ(form->lineField(0, "qty")->text(), QStringLiteral("1.50"));
    ASSERT_NE(form->lineUnit(0), nullptr);
    // The unit is fixed by the invoice line, and so is the customer below: changing either would
    // break the link between the return and its origin.
    EXPECT_FALSE(form->lineUnit(0)->isEnabled());
    EXPECT_NE(form->findChild<QLabel *>(QStringLiteral("originBanner")), nullptr);
    EXPECT_FALSE(form->findChild<CustomerField *>()->field()->isEnabled());

    QTest::mouseClick(form->draftButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return top<SalesDocFormPage>() == nullptr; }));
    const Json body = lastBody("POST", QStringLiteral("/api/v2/sales-returns"));
    const std::vector<std::string> keys = keysOf(body);
    // These keys are left out of the body altogether, not sent empty. A return with an origin is
    // saved without a reason, unlike the plain one in the next test.
    for (const char *absent : {"due_date", "payment_terms_days", "reason_id", "customer_name"}) {
        EXPECT_EQ(std::count(keys.begin(), keys.end(), absent), 0) << absent;
    }
    EXPECT_EQ(jsonField(body, "restock"), Json(true));
    EXPECT_EQ(jsonField(body, "refund_method"), Json("credit"));
    EXPECT_EQ(jsonField(body, "origin_type"), Json("sales_invoice"));
    EXPECT_EQ(asInt(jsonField(body, "origin_id")), invoiceId);
    // The return's line names the invoice line it came from, so the link is kept per line and not
    // only per document.
    EXPECT_EQ(asInt(jsonField(jsonField(body, "lines")[0], "origin_line_id")), asInt(jsonField(line, "id")));
    EXPECT_DOUBLE_EQ(asDouble(jsonField(jsonField(body, "lines")[0], "qty")), 1.5);
}

// The presses meet the form's checks one after another: no line, no reason, unreadable price,
// unreadable discount. Each is put right before the next press, and nothing is sent until all of
// them pass.
TEST_F(SalesDocFormTest, APlainReturnNeedsAReasonAndALineWithAnUnreadablePriceIsRefusedByName) {
    SalesDocFormPage *form = open("/erp/returns/new?invoice=abc");
    ASSERT_NE(form, nullptr);
    // "abc" is not an invoice number, so the form opens as a plain return and not as an error.
    EXPECT_FALSE(form->originInvoice().has_value());
    QTest::mouseClick(form->draftButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return Snackbar::showingOn(form) != nullptr; }));
    EXPECT_EQ(Snackbar::showingOn(form)->message(), SalesDocTexts::addOneItem());
    ASSERT_TRUE(addItem(form, plainItem(5)));
    QTest::mouseClick(form->draftButton(), Qt::LeftButton);
    // Waits for the text to change and not just for a message, since the one from the press before
    // may still be showing.
    ASSERT_TRUE(pumpUntil([&] { return Snackbar::showingOn(form)->message() == SalesDocTexts::reasonRequired(); }));
    QComboBox *reason = form->combo("returnReason");
    ASSERT_NE(reason, nullptr);
    ASSERT_GT(reason->count(), 1);
    reason->setCurrentIndex(1);
    // QComboBox emits activated only when a user chooses, not after setCurrentIndex, so the signal
    // is sent by hand as a real choice would.
    emit reason->activated(1);
    const QString name = QString::fromStdString(asString(jsonField(plainItem(5), "name")));
    // The third case has a price that reads, 5, so the press gets past the price check and stops
    // at the discount.
    for (const auto &[price, discount, expected] :
         {std::tuple{QStringLiteral("abc"), QString(), SalesDocTexts::badPrice()},
          std::tuple{QStringLiteral("-1"), QString(), SalesDocTexts::badPrice()},
          std::tuple{QStringLiteral("5"), QStringLiteral("x"), SalesDocTexts::badDiscount()}}) {
        type(form->lineField(0, "price"), price);
        type(form->lineField(0, "discount"), discount);
        QTest::mouseClick(form->draftButton(), Qt::LeftButton);
        // QString::replace changes the string it is called on, so it works on a copy of the
        // expected text. The item's name takes the place of {n}.
        const QString wanted = QString(expected).replace(QStringLiteral("{n}"), name);
        ASSERT_TRUE(pumpUntil([&] { return Snackbar::showingOn(form)->message() == wanted; })) << price.toStdString();
    }
    // All refusals so far happened in the form itself; not one reached the server.
    EXPECT_EQ(requestsTo("POST", QStringLiteral("/api/v2/sales-returns")), 0);
    // An empty price is left to the server and not sent.
    type(form->lineField(0, "price"), QString());
    type(form->lineField(0, "discount"), QString());
    QTest::mouseClick(form->draftButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return top<SalesDocFormPage>() == nullptr; }));
    const Json body = lastBody("POST", QStringLiteral("/api/v2/sales-returns"));
    // The missing key is what separates "no price given" from a price of zero.
    EXPECT_FALSE(jsonField(body, "lines")[0].contains("unit_price"));
    EXPECT_TRUE(body.contains("reason_id"));
    EXPECT_FALSE(body.contains("origin_type"));
}

// The store carries out the write but its answer does not arrive, so the client cannot know that
// the draft exists. Sending it again must not create a second one.
TEST_F(SalesDocFormTest, ASaveWhoseAnswerWasLostIsMadeOnce) {
    SalesDocFormPage *form = open("/erp/invoices/new");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(addItem(form, plainItem(6)));
    const std::size_t before = store->collection("sales-invoices").size();
    store->loseNextAnswer = true;
    QTest::mouseClick(form->draftButton(), Qt::LeftButton);
    // Two endings are accepted: the client repeated the request by itself and the form closed, or
    // it gave up and the form is still open and no longer saving.
    ASSERT_TRUE(pumpUntil([&] { return !top<SalesDocFormPage>() || !form->saving(); }));
    if (top<SalesDocFormPage>()) {
        // The client gave up: the next press sends the same key again.
        QTest::mouseClick(form->draftButton(), Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([&] { return top<SalesDocFormPage>() == nullptr; }));
    }
    EXPECT_EQ(store->collection("sales-invoices").size(), before + 1);
    const auto posts = api.requestsTo("POST", QStringLiteral("/api/v2/sales-invoices"));
    // Whichever way it went, the request was sent at least twice; with a single one the comparison
    // of the keys would prove nothing.
    ASSERT_GE(posts.size(), 2);
    // The same key on the first and the last request is what lets the server recognise the repeat
    // and keep one invoice.
    EXPECT_EQ(posts.first().header("idempotency-key"), posts.last().header("idempotency-key"));
}

TEST_F(SalesDocFormTest, APostWhoseAnswerWasAServerFailureIsPostedOnceWhenPressedAgain) {
    SalesDocFormPage *form = open("/erp/invoices/new");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(chooseCustomer(form, customer(2)));
    ASSERT_TRUE(addItem(form, plainItem(6)));
    // The draft is stored; the server posts it and answers the post as a server failure.
    store->failAfterNextWriteTo = "/post";
    QTest::mouseClick(form->postButton(), Qt::LeftButton);
    // The saved id shows that the draft was stored, although the press as a whole ended in a
    // failure.
    ASSERT_TRUE(pumpUntil([&] { return !form->saving() && form->savedId(); }));
    ASSERT_EQ(top<SalesDocFormPage>(), form);
    const std::int64_t id = *form->savedId();
    const QString postPath = QStringLiteral("/api/v2/sales-invoices/%1/post").arg(id);
    ASSERT_EQ(requestsTo("POST", postPath), 1);
    // Server and form now disagree: the invoice is posted, while the form has only seen an error.
    // The second press has to settle this.
    ASSERT_EQ(asString(jsonField(*store->find("sales-invoices", id), "status")), "posted");

    // Pressed again: the post goes again under its key, the posted draft takes no update, and
    // the form closes as after a post that went through.
    QTest::mouseClick(form->postButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return top<SalesDocFormPage>() == nullptr; }));
    const auto posts = api.requestsTo("POST", postPath);
    ASSERT_EQ(posts.size(), 2);
    // Asserted before the comparison, because two missing keys would also be equal.
    ASSERT_TRUE(posts.first().header("idempotency-key"));
    EXPECT_EQ(posts.first().header("idempotency-key"), posts.last().header("idempotency-key"));
    // Updating first, as after a refused post, would be wrong here: the document is no longer a
    // draft. Only the post is repeated, and no second invoice is created.
    EXPECT_EQ(requestsTo("PUT", QStringLiteral("/api/v2/sales-invoices/%1").arg(id)), 0);
    EXPECT_EQ(requestsTo("POST", QStringLiteral("/api/v2/sales-invoices")), 1);
}

// Two languages, two themes and two shapes give eight pictures, and the texts are checked for
// contrast in each of them.
TEST_F(SalesDocFormTest, PicturesOfTheFormWideAndNarrowInBothLanguagesAndThemes) {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/sales");
    QDir().mkpath(folder);
    const PictureLanguage keep;
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            PictureLanguage::use(language, dark);
            for (const auto &[size, shape] : {std::pair{QSize(1100, 1500), QStringLiteral("wide")},
                                              std::pair{QSize(420, 1700), QStringLiteral("narrow")}}) {
                // A new form is opened for each picture, after the language and theme are set, and
                // filled in again from the start.
                SalesDocFormPage *form = open("/erp/invoices/new");
                ASSERT_NE(form, nullptr);
                ASSERT_TRUE(chooseCustomer(form, customer(30)));
                ASSERT_TRUE(addItem(form, plainItem(7)));
                ASSERT_TRUE(addItem(form, plainItem(8)));
                type(form->field("discountPercent"), QStringLiteral("5"));
                stack->resize(size);
                // The resize is followed by posted layout events; they are worked off here so that
                // the picture shows the final layout.
                for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
                EXPECT_TRUE(stack->grab().save(QStringLiteral("%1/invoice-form-%2-%3-%4.png")
                                                   .arg(folder, shape, language.code(), PictureLanguage::themeName(dark))));
                EXPECT_THAT(unreadableTexts(stack), ::testing::IsEmpty());
                // Takes the finished form off the stack, so the forms do not pile up and the next
                // one starts from the same state.
                stack->pop();
            }
        }
    }
}

}  // namespace

}  // namespace kelu
