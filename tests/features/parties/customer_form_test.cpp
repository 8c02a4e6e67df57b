// The customer form as a manager uses it against the demo tenant: a new customer with the
// salesman role, two contacts and an address sent as the ordered body; the credit limit (empty
// is no limit, 0 is no credit, both kept when the form opens again); the checks that keep a
// body from going; the server's refusals under their fields; the last role that stays; and a
// stored id that is not among the choices, sent back unchanged.
#include "customer_screens_fixture.h"

#include "features/parties/customer_screen_texts.h"
#include "features/parties/customer_draft.h"
#include "features/parties/party_entry_dialogs.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace kelu {

namespace {

using features::parties::AddressDialog;
using features::parties::ContactDialog;
using features::parties::CustomerFormPage;
namespace fp = features::parties;

// Each row puts one text through all four checks, which shows where the rules part: "366" passes
// as currency and credit limit, yet fails as payment term and commission rate. EXPECT rather than
// ASSERT lets the other rows run after a failure.
TEST(CustomerChecks, TypedNumbersPassOrFailAsTheFormSays) {
    struct Case {
        const char *text;
        // The rows fill these four by position, so their order must match the columns of the table
        // below. A swap would still compile and would check the wrong rule.
        bool currency, term, limit, rate;
    };
    // The edges sit side by side: 365 passes as a term and 366 does not, 100 passes as a rate and
    // 100.5 does not. Empty passes everywhere but in the term. "1.5" and "365" pass as currency
    // because three characters are enough there, while "IL" and "100.5" have the wrong length.
    const Case cases[] = {
        {"", true, false, true, true},         {"ILS", true, false, false, false}, {"IL", false, false, false, false},
        {"0", false, true, true, true},        {"365", true, true, true, false},   {"366", true, false, true, false},
        {"-1", false, false, false, false},    {"1.5", true, false, true, true},   {"100", true, true, true, true},
        {"100.5", false, false, true, false},  {"abc", true, false, false, false}, {"٣٠", false, false, false, false},
    };
    for (const Case &c : cases) {
        // The text is streamed into each expectation because the line number alone would not tell
        // which row failed.
        EXPECT_EQ(fp::currencyPasses(c.text), c.currency) << c.text;
        EXPECT_EQ(fp::paymentTermPasses(c.text), c.term) << c.text;
        EXPECT_EQ(fp::creditLimitPasses(c.text), c.limit) << c.text;
        EXPECT_EQ(fp::commissionRatePasses(c.text), c.rate) << c.text;
    }
    // Empty is no limit; 0 is a limit of no credit.
    EXPECT_TRUE(fp::creditLimitPayload("").is_null());
    EXPECT_TRUE(fp::creditLimitPayload("  ").is_null());
    // Blanks around a number are dropped before it is read, so " 0 " becomes the number 0.0 and
    // not null as the blanks alone did above.
    EXPECT_EQ(fp::creditLimitPayload(" 0 "), Json(0.0));
    EXPECT_EQ(fp::creditLimitPayload("1500"), Json(1500.0));
}

// The rule is tried on the draft alone, without widgets. The result of setRole reads as whether
// the role is still held: true when taking away the only role is refused, false once supplier is
// there and customer can go.
TEST(CustomerDraftRoles, TheLastRoleStays) {
    fp::CustomerDraft draft;
    // A fresh draft already holds "customer", which makes this the removal of its last role.
    EXPECT_TRUE(draft.setRole("customer", false));
    EXPECT_EQ(draft.roles, std::vector<std::string>{"customer"});
    draft.setRole("supplier", true);
    EXPECT_FALSE(draft.setRole("customer", false));
    EXPECT_EQ(draft.roles, std::vector<std::string>{"supplier"});
    // No salesman role: no salesman profile, whatever was typed.
    draft.commissionRate = "5";
    EXPECT_FALSE(draft.payload().contains("salesman"));
    draft.setRole("salesman", true);
    // The typed text "5" goes out as the number 5.0 inside a rule object. An empty rate gives no
    // rule at all, as checked next, and not a rule with rate 0.
    EXPECT_EQ(draft.payload()["salesman"], (Json{{"is_active", true}, {"commission_rule", Json{{"type", "percent_of_sales"}, {"rate", 5.0}}}}));
    draft.commissionRate = "";
    EXPECT_TRUE(draft.payload()["salesman"]["commission_rule"].is_null());
}

// Opens the form by its route on a seeded store and drives its widgets. Tests wait with pumpUntil
// for whatever is answered later, then read the request that was sent or the record in the store.
class CustomerFormTest : public CustomerScreensTest {
protected:
    // The base must run first, since it creates the store that the two seeds fill.
    void SetUp() override {
        CustomerScreensTest::SetUp();
        seedDemoCompany(*store, calendarDay(2026, 3, 15));
        seedDemoParties(*store);
    }
    // No id takes the route of a new customer, an id the edit route. A test may call this again
    // after a save: it builds a new page, so what the fields then show was loaded and not left
    // over from the earlier form.
    CustomerFormPage *openForm(std::optional<std::int64_t> id, const std::vector<std::string> &rights = kManager,
                               const std::string &currency = "ILS") {
        // The session must be set before anything is opened, because build() hands it to the page
        // it constructs.
        session = partySessionWith(rights, currency);
        // The form lies over the list, as the list opens it.
        open<QWidget>("/erp/elsewhere");
        auto *form = open<CustomerFormPage>(id ? "/erp/customers/" + std::to_string(*id) + "/edit" : "/erp/customers/new");
        // Content and locked both end this wait, so a test that needs the fields asserts the state
        // itself.
        EXPECT_TRUE(pumpUntil([&] { return form->state() != Page::State::loading; }));
        return form;
    }
    // Clears first, as a field may hold a default such as the currency. Key clicks go through the
    // edit as a person's typing does, while setText would not emit textEdited.
    static void type(CustomerFormPage *form, const std::string &key, const QString &text) {
        QLineEdit *edit = form->field(key);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Qt emits activated only when a person chooses, not on setCurrentIndex, so it is emitted by
    // hand. The index is set first so that a slot reading the box sees the new choice.
    static void pick(QComboBox *box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Fills the dialog the form opens next and saves it.
    template <typename Dialog>
    static Dialog *shown() {
        // This only waits for the dialog and hands it back; filling and saving are the caller's
        // steps. It returns null if none shows in time, so callers assert on it before use.
        Dialog *dialog = nullptr;
        pumpUntil([&] { return (dialog = shownTopLevel<Dialog>()) != nullptr; });
        return dialog;
    }
    // Works because openForm puts a plain page under the form: once the form is gone, the top page
    // no longer casts to CustomerFormPage.
    bool closed() const { return top<CustomerFormPage>() == nullptr; }
};

TEST_F(CustomerFormTest, ANewSalesmanCustomerWithContactsAndAnAddressGoesAsTheOrderedBody) {
    // JOD differs from the fixture's default ILS, so finding it in the field proves that the form
    // takes its currency from the session.
    CustomerFormPage *form = openForm(std::nullopt, kManager, "JOD");
    ASSERT_EQ(form->state(), Page::State::content);
    EXPECT_EQ(form->titleLabel()->text(), CustomerScreenTexts::newAccount());
    EXPECT_EQ(form->field("currency")->text(), QStringLiteral("JOD"));
    // Active sales lists only (retail, wholesale, key customers), the default one chosen.
    QComboBox *lists = form->choice("price_list_id");
    ASSERT_EQ(lists->count(), 1 + 3);
    EXPECT_EQ(lists->currentText(), QStringLiteral("سعر التجزئة"));
    EXPECT_EQ(form->choice("salesman_id")->count(), 1 + 5);
    // isVisibleTo asks whether the card would show if the form did, so the answer does not depend
    // on the form's own visibility.
    EXPECT_FALSE(form->salesmanCard()->isVisibleTo(form));

    type(form, "name", QStringLiteral("Nour Trading"));
    type(form, "mobile", QStringLiteral("0599123456"));
    // Typed in lower case on purpose: the expected body below holds "USD".
    type(form, "currency", QStringLiteral("usd"));
    type(form, "payment_terms_days", QStringLiteral("30"));
    type(form, "credit_limit", QStringLiteral("1500"));
    // Index 0 comes before the areas, so index 2 is the second area, the one read below as
    // areas[1].
    pick(form->choice("area_id"), 2);
    form->roleBox("salesman")->click();
    EXPECT_TRUE(form->salesmanCard()->isVisibleTo(form));
    type(form, "salesman.commission_rule.rate", QStringLiteral("2.5"));

    // The two contacts differ so that the body shows both forms: Sami with a title and the primary
    // mark, Rana with the name only, whose title is then left out and not sent empty.
    for (const char *name : {"Sami", "Rana"}) {
        form->editContact(std::nullopt);
        auto *dialog = shown<ContactDialog>();
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->field(QStringLiteral("name")), QString::fromLatin1(name));
        if (QString::fromLatin1(name) == QStringLiteral("Sami")) {
            QTest::keyClicks(dialog->field(QStringLiteral("title")), QStringLiteral("Buyer"));
            dialog->primary()->setChecked(true);
        }
        dialog->save();
        // Waiting for the dialog to go matters for the next pass, where shown() could otherwise
        // pick up the old one.
        ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<ContactDialog>() == nullptr; }));
    }
    ASSERT_EQ(form->draft().contacts.size(), 2u);
    form->editAddress(std::nullopt);
    auto *address = shown<AddressDialog>();
    ASSERT_NE(address, nullptr);
    // A blank address is not taken.
    address->save();
    EXPECT_TRUE(address->isVisible());
    address->address()->setPlainText(QStringLiteral("Main street 5"));
    QTest::keyClicks(address->city(), QStringLiteral("Nablus"));
    pick(address->type(), 1);
    address->save();
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<AddressDialog>() == nullptr; }));

    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return closed(); }));
    const std::int64_t areaId = asInt(jsonField(store->collection("areas")[1], "id"));
    // The test never picks a price list; this is the default one the form had chosen by itself.
    const std::int64_t listId = asInt(jsonField(store->collection("price-lists")[0], "id"));
    // Some values were never entered: kind, credit_policy and is_active are the form's defaults.
    // The code field was left empty, so the body has no "code" key.
    const Json expected = Json::parse(QStringLiteral(R"({"name":"Nour Trading","kind":"person","mobile":"0599123456",
        "area_id":%1,"price_list_id":%2,"currency":"USD","payment_terms_days":30,"credit_limit":1500.0,
        "credit_policy":"allow","is_active":true,"roles":["customer","salesman"],
        "salesman":{"is_active":true,"commission_rule":{"type":"percent_of_sales","rate":2.5}},
        "contacts":[{"name":"Sami","title":"Buyer","is_primary":true},{"name":"Rana","is_primary":false}],
        "addresses":[{"type":"shipping","address":"Main street 5","city":"Nablus","is_default":false}]})")
                                          .arg(areaId)
                                          .arg(listId)
                                          .toStdString());
    const Json sent = lastBody("POST", QStringLiteral("/parties"));
    // Comparing dumps compares text, which is stricter than comparing values: 1500 in place of
    // 1500.0 would fail here.
    EXPECT_EQ(sent.dump(), expected.dump());
    const Json made = store->collection("parties").back();
    // After a save the form is gone, so the message is looked for on the stack. After a refusal
    // the form stays and the message is on the form.
    ASSERT_NE(Snackbar::showingOn(stack), nullptr);
    EXPECT_EQ(Snackbar::showingOn(stack)->message(),
              CustomerScreenTexts::addedWithCode().replace(QStringLiteral("{c}"), QString::fromStdString(asString(jsonField(made, "code")))));
}

TEST_F(CustomerFormTest, ALimitOfZeroIsNoCreditAndAnEmptyOneNoLimitBothKeptOnReopening) {
    // The stored limit is set to null before opening, so the first form starts from "no limit"
    // whatever the seed holds.
    const std::int64_t id = asInt(jsonField(*party("C0002"), "id"));
    (*store->find("parties", id))["credit_limit"] = Json();
    CustomerFormPage *form = openForm(id);
    ASSERT_EQ(form->state(), Page::State::content);
    EXPECT_EQ(form->field("credit_limit")->text(), QString());
    EXPECT_EQ(form->noteUnder("credit_limit"), CustomerScreenTexts::creditLimitNote());
    type(form, "credit_limit", QStringLiteral("0"));
    // The note follows the typing and is read before submit, so the person learns what 0 means
    // before saving it.
    EXPECT_EQ(form->noteUnder("credit_limit"), CustomerScreenTexts::creditLimitZeroNote());
    form->submit();
    ASSERT_TRUE(pumpUntil([&] { return closed(); }));
    EXPECT_EQ(lastBody("PUT", QStringLiteral("/parties/%1").arg(id))["credit_limit"], Json(0.0));
    EXPECT_EQ(Snackbar::showingOn(stack)->message(), CustomerScreenTexts::changesSaved());

    form = openForm(id);
    // The 0 that was saved comes back as "0.00". An empty field here would mean that no credit had
    // turned into no limit.
    EXPECT_EQ(form->field("credit_limit")->text(), QStringLiteral("0.00"));
    form->field("credit_limit")->clear();
    form->submit();
    ASSERT_TRUE(pumpUntil([&] { return closed(); }));
    EXPECT_TRUE(lastBody("PUT", QStringLiteral("/parties/%1").arg(id))["credit_limit"].is_null());
    form = openForm(id);
    EXPECT_EQ(form->field("credit_limit")->text(), QString());
}

TEST_F(CustomerFormTest, FailedChecksSendNothingAndTheServersRefusalStandsUnderItsField) {
    CustomerFormPage *form = openForm(std::nullopt);
    // Each value is just wrong enough: blanks for a name, two letters for a currency, 366 days, a
    // negative limit and a rate above 100. All the notes are expected after one submit, so the
    // checks must not stop at the first failure.
    type(form, "name", QStringLiteral("   "));
    type(form, "currency", QStringLiteral("IL"));
    type(form, "payment_terms_days", QStringLiteral("366"));
    type(form, "credit_limit", QStringLiteral("-5"));
    form->roleBox("salesman")->click();
    type(form, "salesman.commission_rule.rate", QStringLiteral("100.5"));
    form->submit();
    // The notes are read without pumping events, so the checks have to finish inside submit().
    EXPECT_EQ(form->noteUnder("name"), CustomerScreenTexts::customerEnterName());
    EXPECT_EQ(form->noteUnder("currency"), CustomerScreenTexts::currencyCheck());
    EXPECT_EQ(form->noteUnder("payment_terms_days"), CustomerScreenTexts::paymentTermCheck());
    EXPECT_EQ(form->noteUnder("credit_limit"), CustomerScreenTexts::amountCheck());
    EXPECT_EQ(form->noteUnder("salesman.commission_rule.rate"), CustomerScreenTexts::rateCheck());
    EXPECT_EQ(asked("POST", QStringLiteral("/parties")), 0);

    // A code taken by another customer: 422, its message under the code and in the snackbar.
    type(form, "name", QStringLiteral("Dup"));
    // All the failed fields are put right, which leaves the taken code as the only ground for a
    // refusal. The rate may be empty although the salesman role is still on.
    type(form, "currency", QStringLiteral("ILS"));
    type(form, "payment_terms_days", QStringLiteral("0"));
    form->field("credit_limit")->clear();
    form->field("salesman.commission_rule.rate")->clear();
    type(form, "code", QStringLiteral("C0001"));
    form->submit();
    // The request is counted before its answer has been handled, so the wait also needs saving()
    // to be false. Without it the note could be read too early.
    ASSERT_TRUE(pumpUntil([&] { return asked("POST", QStringLiteral("/parties")) == 1 && !form->saving(); }));
    EXPECT_EQ(form->noteUnder("code"), QStringLiteral("هذا الكود مستخدم من قبل"));
    EXPECT_EQ(form->noteUnder("name"), QString());
    EXPECT_EQ(Snackbar::showingOn(form)->message(), QStringLiteral("البيانات المدخلة غير صالحة"));
    EXPECT_FALSE(closed());
    // Typing keeps the message until the next save.
    QTest::keyClicks(form->field("code"), QStringLiteral("9"));
    EXPECT_EQ(form->noteUnder("code"), QStringLiteral("هذا الكود مستخدم من قبل"));
    form->submit();
    ASSERT_TRUE(pumpUntil([&] { return closed(); }));
}

TEST_F(CustomerFormTest, ACustomerTheServerMadeButAnsweredAsFailedIsMadeOnceWhenSavedAgain) {
    CustomerFormPage *form = openForm(std::nullopt);
    type(form, "name", QStringLiteral("Once only"));
    // Counts in the store and not in the requests: the comparison adds 1 for each party with this
    // name, so a duplicate would give 2.
    const auto named = [this] {
        int found = 0;
        for (const Json &party : store->collection("parties")) found += asString(jsonField(party, "name")) == "Once only";
        return found;
    };
    // The server makes the customer and answers 503: the person sees a failure and saves again.
    store->failAfterNextWrite = true;
    form->submit();
    ASSERT_TRUE(pumpUntil([&] { return asked("POST", QStringLiteral("/parties")) == 1 && !form->saving(); }));
    EXPECT_FALSE(closed());
    EXPECT_EQ(named(), 1);
    form->submit();
    ASSERT_TRUE(pumpUntil([&] { return closed(); }));
    EXPECT_EQ(named(), 1);
    const auto posts = api.requestsTo("POST", QStringLiteral("/api/v2/parties"));
    ASSERT_EQ(posts.size(), 2);
    // Both attempts must carry the same key, as it marks the second post as a repeat of the first.
    // A key made anew on each press would make the retry look like another customer.
    EXPECT_EQ(posts.first().header("idempotency-key"), posts.last().header("idempotency-key"));
}

TEST_F(CustomerFormTest, TheLastRoleStaysCheckedAndTheSalesmanCardFollowsItsRole) {
    CustomerFormPage *form = openForm(std::nullopt);
    // The click first unchecks the box by itself, so the form has to check it again when the draft
    // refuses to drop the last role.
    form->roleBox("customer")->click();
    EXPECT_TRUE(form->roleBox("customer")->isChecked());
    form->roleBox("supplier")->click();
    form->roleBox("customer")->click();
    EXPECT_FALSE(form->roleBox("customer")->isChecked());
    // The draft is checked along with the box, since the body is made from the draft and the two
    // could drift apart.
    EXPECT_EQ(form->draft().roles, std::vector<std::string>{"supplier"});
    form->roleBox("salesman")->click();
    EXPECT_TRUE(form->salesmanCard()->isVisibleTo(form));
    form->roleBox("salesman")->click();
    EXPECT_FALSE(form->salesmanCard()->isVisibleTo(form));
}

TEST_F(CustomerFormTest, AStoppedSalesmanShowsNothingChosenAndIsSentBackUnchanged) {
    const std::int64_t id = asInt(jsonField(*party("C0003"), "id"));
    // The sixth salesman is the stopped one, which the form does not offer. The record is changed
    // in the store before the form opens so that it loads with this id.
    const std::int64_t stopped = asInt(jsonField(store->collection("salesmen")[5], "id"));
    Json &record = *store->find("parties", id);
    record["salesman_id"] = stopped;
    record["roles"] = Json::array();
    CustomerFormPage *form = openForm(id);
    EXPECT_EQ(form->titleLabel()->text(), CustomerScreenTexts::editAccount());
    // Index -1 means that no entry is selected. Falling back to index 0 would show a choice the
    // record does not hold.
    EXPECT_EQ(form->choice("salesman_id")->currentIndex(), -1);
    // A party without roles is a customer.
    EXPECT_TRUE(form->roleBox("customer")->isChecked());
    form->submit();
    ASSERT_TRUE(pumpUntil([&] { return closed(); }));
    const Json sent = lastBody("PUT", QStringLiteral("/parties/%1").arg(id));
    // The id must survive although the box has no entry for it. Reading the salesman from the box
    // at save time would lose it.
    EXPECT_EQ(sent["salesman_id"], Json(stopped));
    EXPECT_EQ(sent["roles"], Json::array({"customer"}));
}

TEST_F(CustomerFormTest, WithoutTheRightOnlyTheLockShows) {
    // View and update are held but not create, so the right to change customers does not open the
    // form for a new one.
    CustomerFormPage *form = openForm(std::nullopt, {"parties.parties.view", "parties.parties.update"});
    EXPECT_EQ(form->state(), Page::State::locked);
    EXPECT_EQ(form->titleLabel()->text(), CustomerScreenTexts::accountTitle());
    EXPECT_EQ(form->findChild<EmptyView *>(QStringLiteral("pageLocked"))->messageLabel()->text(), CustomerScreenTexts::noEditRight());
}

}  // namespace

}  // namespace kelu
