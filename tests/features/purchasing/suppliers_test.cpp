// The supplier screens against the demo tenant's back office: the list's lock, search and
// chips, the toggle after its question; the detail's balance looks, data, open invoices and
// actions by right; the form's body for a new supplier, an edit that keeps the party's other
// roles and drops only "customer", a refusal under its field; and pictures of the three.
#include "purchasing_desk.h"
#include "features/purchasing/purchasing_texts.h"
#include "purchasing_screen_helpers.h"
#include "support/text_contrast.h"
#include "../../presentation/kit/picture_language.h"

#include "base/money/money_format.h"
#include "features/purchasing/supplier_detail_page.h"
#include "features/purchasing/supplier_form_page.h"
#include "features/purchasing/suppliers_list_page.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/debounced_search.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/form_fields.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/person_row_delegate.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>

namespace kelu {

namespace {

using features::purchasing::SupplierDetailPage;
using features::purchasing::SupplierFormPage;
using features::purchasing::SuppliersListPage;

// The default rights of open. Together they cover the list, the form, the open invoices and the
// four actions checked on the detail: edit, purchase, statement and payment. Tests about a missing
// right pass a shorter list of their own.
const std::vector<std::string> kClerk = {"parties.parties.view", "parties.parties.create", "parties.parties.update", "treasury.vouchers.view",
                                         "purchasing.documents.create", "accounting.ledger_statements.view", "treasury.vouchers.create"};

// A chip arrives as a map inside a QVariant; without a "text" entry this gives an empty string,
// which then fails the comparison.
QString personChipText(const QVariant &chip) { return chip.toMap().value(QStringLiteral("text")).toString(); }

// The fixture of the supplier screens. Its tests change the demo store directly, open a page under
// chosen rights, and then check both what the page shows and which requests reached the fake
// server.
class SuppliersTest : public PurchasingDeskTest {
protected:
    // The session is set before the push, so the page is built under the given rights. It then
    // waits until the page has left its loading state, which a locked page has as well. The checks
    // are EXPECT because ASSERT cannot be used in a function that returns a value; the caller
    // therefore gets null after a failure and has to test for it.
    template <typename T>
    T *open(const std::string &location, const std::vector<std::string> &rights = kClerk) {
        session = purchasingSession(rights);
        push(location);
        auto *page = top<T>();
        EXPECT_NE(page, nullptr);
        if (page) { EXPECT_TRUE(pumpUntil([&] { return page->state() != Page::State::loading; })); }
        return page;
    }
    // Counts the list requests since the start of the test, so callers compare with an earlier
    // count instead of expecting a fixed number.
    int partyLists() const { return int(api.requestsTo("GET", QStringLiteral("/api/v2/parties")).size()); }
    // A supplier who is also a customer and a salesman, with a payable account and a balance.
    Json &manyRoles() {
        // Works on the record in the store, not on a copy, so a change made through the returned
        // reference is what the next page loads. Index 4 is the fifth supplier of the demo
        // company.
        Json &party = *store->find("parties", asInt(jsonField(demoSupplier(*store, 4), "id")));
        party["roles"] = Json::array({"customer", "salesman", "supplier"});
        party["payable_account_id"] = 21;
        // The two sides differ so that a test can tell which one is shown: the supplier screens
        // must give 150, not 20 and not a mix of both.
        party["balance"] = Json{{"customer", 20.0}, {"supplier", 150.0}};
        party["notes"] = "يورّد كل أسبوع";
        return party;
    }
};

// The right to create parties does not open the list, only the view right does. Once open, the
// list asks for the supplier role and sends no "active" filter, so the request does not leave out
// stopped suppliers.
TEST_F(SuppliersTest, TheListIsLockedWithoutTheRightAndSearchesSuppliersOnly) {
    auto *locked = open<SuppliersListPage>("/erp/inventory/suppliers", {"parties.parties.create"});
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->findChild<EmptyView *>(QStringLiteral("pageLocked"))->messageLabel()->text(), PurchasingTexts::purNoPartiesViewRight());

    auto *list = open<SuppliersListPage>("/erp/inventory/suppliers");
    ASSERT_NE(list, nullptr);
    // Waits for rows as well as for the end of the first load, since the later checks read the
    // last request and the search must start from a settled list.
    ASSERT_TRUE(pumpUntil([&] { return list->list() && !list->list()->model()->loadingFirst() && list->list()->model()->dataRows() > 0; }));
    QUrlQuery query(api.requestsTo("GET", QStringLiteral("/api/v2/parties")).last().query);
    EXPECT_EQ(query.queryItemValue("role"), QStringLiteral("supplier"));
    EXPECT_FALSE(query.hasQueryItem("active"));
    EXPECT_FALSE(query.hasQueryItem("q"));
    ASSERT_NE(list->createButton(), nullptr);
    // Five letters typed quickly send one search.
    const int before = partyLists();
    QTest::keyClicks(list->search()->field(), QStringLiteral("S0041"));
    ASSERT_TRUE(pumpUntil([&] { return partyLists() > before && !list->list()->model()->loadingFirst(); }));
    // Gives a surplus request the chance to go out before counting; without these passes a second
    // search sent just after the first could be missed.
    for (int pass = 0; pass < 5; ++pass) QCoreApplication::processEvents();
    EXPECT_EQ(partyLists(), before + 1);
    EXPECT_EQ(QUrlQuery(api.requestsTo("GET", QStringLiteral("/api/v2/parties")).last().query).queryItemValue("q"), QStringLiteral("S0041"));
}

// Checks the row's looks on a record made for it, then the action on whatever supplier comes first
// in the list. The record is parsed after is_active is changed, because the parsed party does not
// follow later changes of the JSON.
TEST_F(SuppliersTest, RowsShowTheBothRolesChipAndTheStopAsksFirst) {
    Json &party = manyRoles();
    party["is_active"] = false;
    const rest::Party read = rest::Party::fromJson(party);
    using features::purchasing::supplierRow;
    EXPECT_TRUE(supplierRow(read, PersonRole::lines).toStringList().contains(PurchasingTexts::purAlsoCustomerChip()));
    // A stopped supplier who is also a customer has one chip only, the stopped one; the other role
    // is told in the row's lines.
    const QVariantList chips = supplierRow(read, PersonRole::chips).toList();
    ASSERT_EQ(chips.size(), 1);
    EXPECT_EQ(personChipText(chips.front()), PurchasingTexts::purStoppedChip());

    auto *list = open<SuppliersListPage>("/erp/inventory/suppliers");
    ASSERT_TRUE(pumpUntil([&] { return list->list()->model()->dataRows() > 0 && !list->list()->model()->loadingFirst(); }));
    const auto actions = list->actionsOf(0);
    ASSERT_EQ(actions.size(), 1U);
    // The first row may be active or stopped, so the expected label and title follow its state.
    const auto &first = std::any_cast<const rest::Party &>(list->list()->model()->rowAt(0));
    EXPECT_EQ(actions[0].label, first.isActive ? PurchasingTexts::purStopAction() : PurchasingTexts::purActivateAction());
    list->runAction(0, actions[0]);
    ConfirmDialog *question = nullptr;
    // The lambda stores the dialog it finds in question, which the lines below use. Waiting is
    // needed because the question opens as a window of its own after the action has run.
    ASSERT_TRUE(pumpUntil([&] { return (question = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    EXPECT_EQ(question->windowTitle(), first.isActive ? PurchasingTexts::purStopSupplierTitle() : PurchasingTexts::purActivateSupplierTitle());
    // Put together before the confirm click, while the row still is the one the question was asked
    // about.
    const QString togglePath = QStringLiteral("/api/v2/parties/%1/toggle").arg(first.id);
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return api.requestsTo("POST", togglePath).size() == 1; }));
    // The snackbar may not be there yet on the first tries, so the pointer is tested before its
    // message is read.
    EXPECT_TRUE(pumpUntil([&] { return Snackbar::showingOn(list) && Snackbar::showingOn(list)->message() == PurchasingTexts::purStateUpdated(); }));
}

// Opens the same supplier three times: with the clerk's rights, with fewer rights and no payable
// account, and without the view right. The request log runs through all three, which the count
// further down relies on.
TEST_F(SuppliersTest, TheDetailShowsTheBalanceDataOpenInvoicesAndActionsByRight) {
    Json &party = manyRoles();
    const std::int64_t id = asInt(jsonField(party, "id"));
    // An invoice of this supplier still open.
    store->add("purchase-invoices", Json{{"number", "PI-OPEN"}, {"status", "posted"}, {"party_id", id}, {"document_date", apiDate(localToday())},
                                         {"due_date", apiDate(localToday())}, {"grand_total", 300.0}, {"settled_amount", 100.0}, {"lines", Json::array()}});
    auto *detail = open<SupplierDetailPage>("/erp/inventory/suppliers/" + std::to_string(id));
    ASSERT_NE(detail, nullptr);
    // The open invoices come with a request of their own, so the page having left its loading
    // state is not enough to check them.
    ASSERT_TRUE(pumpUntil([&] { return !detail->openDocuments().empty(); }));
    EXPECT_EQ(detail->titleLabel()->text(), qs(jsonField(party, "name")));
    EXPECT_EQ(detail->findChild<QLabel *>(QStringLiteral("balanceAmount"))->text(), QString::fromStdString(MoneyFormat::format(150)));
    EXPECT_EQ(detail->findChild<QLabel *>(QStringLiteral("balanceLabel"))->text(), PurchasingTexts::purOwedToSupplier());
    EXPECT_NE(detail->findChild<QLabel *>(QStringLiteral("openRemaining")), nullptr);
    for (const char *name : {"edit", "purchase", "statement", "payment"}) EXPECT_NE(detail->action(name), nullptr) << name;
    bool noted = false;
    // The note is looked for by its text among all labels of the page.
    for (const QLabel *label : detail->findChildren<QLabel *>()) noted = noted || label->text() == PurchasingTexts::purBothRolesNote();
    EXPECT_TRUE(noted);

    // Balance looks: owed by the supplier, and nothing.
    EXPECT_EQ(features::purchasing::balanceLook(-150, detail).label, PurchasingTexts::purOwedBySupplier());
    EXPECT_EQ(features::purchasing::balanceLook(-150, detail).amount, QString::fromStdString(MoneyFormat::format(150)));
    EXPECT_EQ(features::purchasing::balanceLook(0.004, detail).label, PurchasingTexts::supBalanced());

    // Without a payable account there is no statement; without the voucher view no open invoices are asked.
    party.erase("payable_account_id");
    auto *plain = open<SupplierDetailPage>("/erp/inventory/suppliers/" + std::to_string(id), {"parties.parties.view", "accounting.ledger_statements.view"});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->action("statement"), nullptr);
    EXPECT_EQ(plain->action("edit"), nullptr);
    // Still the one request of the clerk's visit; a second would mean that the page asked without
    // the voucher right.
    EXPECT_EQ(api.requestsTo("GET", QStringLiteral("/api/v2/payments/open-documents/%1").arg(id)).size(), 1);
    // The detail checks the list's view right.
    auto *locked = open<SupplierDetailPage>("/erp/inventory/suppliers/" + std::to_string(id), {"parties.parties.update"});
    // The right to update parties does not open the card by itself; the page ends locked instead
    // of loading the supplier.
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->state(), Page::State::locked);
}

// Follows one save from refusal to success, then edits a party whose roles the form shows only in
// part. The bodies are read from the requests, so this covers the way from the fields to the
// server.
TEST_F(SuppliersTest, TheFormSendsItsBodyAndAnEditKeepsTheOtherRoles) {
    auto *form = open<SupplierFormPage>("/erp/inventory/suppliers/new");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->titleLabel()->text(), PurchasingTexts::purNewSupplierButton());
    // An empty name is refused before anything goes.
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    EXPECT_EQ(form->form()->refusal("name"), PurchasingTexts::purNameRequired());
    EXPECT_TRUE(api.requestsTo("POST", QStringLiteral("/api/v2/parties")).isEmpty());
    typeInto(qobject_cast<QLineEdit *>(form->form()->editor("name")), QStringLiteral("شركة الجليل"));
    // Payment terms with a fraction are not refused; the body below carries them as 0.
    typeInto(qobject_cast<QLineEdit *>(form->form()->editor("payment_terms_days")), QStringLiteral("2.5"));
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    // The form closes itself after a successful save, so its absence from the top of the stack
    // marks the end of the request.
    ASSERT_TRUE(pumpUntil([&] { return top<SupplierFormPage>() == nullptr; }));
    EXPECT_EQ(api.requestsTo("POST", QStringLiteral("/api/v2/parties")).last().json().dump(),
              R"({"name":"شركة الجليل","payment_terms_days":0,"is_active":true,"roles":["supplier"]})");

    // An edit of a party with three roles, the also-customer switch turned off.
    Json &party = manyRoles();
    const std::int64_t id = asInt(jsonField(party, "id"));
    auto *edit = open<SupplierFormPage>("/erp/inventory/suppliers/" + std::to_string(id) + "/edit");
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(edit->state(), Page::State::content);
    EXPECT_EQ(edit->titleLabel()->text(), PurchasingTexts::purEditSupplierTitle());
    // The switch starts on because the party has the "customer" role. Turning it off must take
    // away that role alone: from customer, salesman and supplier, the last two remain in their
    // order.
    auto *customer = qobject_cast<QCheckBox *>(edit->form()->editor("also_customer"));
    ASSERT_NE(customer, nullptr);
    EXPECT_TRUE(customer->isChecked());
    customer->setChecked(false);
    QTest::mouseClick(edit->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return top<SupplierFormPage>() == nullptr; }));
    const Json put = api.requestsTo("PUT", QStringLiteral("/api/v2/parties/%1").arg(id)).last().json();
    EXPECT_EQ(jsonField(put, "roles"), (Json::array({"salesman", "supplier"})));
    // The notes were not touched in the form, so finding them in the body shows that loaded values
    // are sent back and not lost by the edit.
    EXPECT_EQ(jsonField(put, "notes"), Json("يورّد كل أسبوع"));
}

// The code typed here belongs to another supplier, so the form's own checks pass and the refusal
// comes from the server.
TEST_F(SuppliersTest, ARefusalShowsUnderItsFieldWithoutASnackbar) {
    const Json &taken = demoSupplier(*store, 0);
    auto *form = open<SupplierFormPage>("/erp/inventory/suppliers/new");
    ASSERT_NE(form, nullptr);
    typeInto(qobject_cast<QLineEdit *>(form->form()->editor("name")), QStringLiteral("مورد مكرر"));
    typeInto(qobject_cast<QLineEdit *>(form->form()->editor("code")), qs(jsonField(taken, "code")));
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    // Both conditions are needed: before the request is sent, saving may not have begun, and
    // before it ends there is no answer to show.
    ASSERT_TRUE(pumpUntil([&] { return !api.requestsTo("POST", QStringLiteral("/api/v2/parties")).isEmpty() && !form->saving(); }));
    ASSERT_TRUE(pumpUntil([&] { return form->form()->findChild<QLabel *>() != nullptr; }));
    bool under = false;
    // The message may appear some passes after the answer, so the labels are collected anew each
    // time; once found, under stays true.
    ASSERT_TRUE(pumpUntil([&] {
        for (const QLabel *label : form->form()->findChildren<QLabel *>()) under = under || label->text() == QStringLiteral("هذا الكود مستخدم من قبل");
        return under;
    }));
    // A refusal tied to a field is told there and not a second time in a snackbar, and the form
    // stays open so the input can be corrected.
    EXPECT_EQ(Snackbar::showingOn(form), nullptr);
    EXPECT_EQ(top<SupplierFormPage>(), form);
}

// Saves a picture of each screen in two languages, two themes and two sizes, 3 × 2 × 2 × 2 = 24
// files, and checks each for texts with too little contrast. The supplier with many roles is used
// so that the notes, the balance and the second role are in the pictures.
TEST_F(SuppliersTest, PicturesOfTheListTheDetailAndTheForm) {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/purchasing");
    QDir().mkpath(folder);
    const std::int64_t id = asInt(jsonField(manyRoles(), "id"));
    const PictureLanguage keep;
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            PictureLanguage::use(language, dark);
            for (const auto &[size, shape] : {std::pair{QSize(1100, 900), QStringLiteral("wide")}, std::pair{QSize(420, 1000), QStringLiteral("narrow")}}) {
                stack->resize(size);
                const std::pair<std::string, QString> screens[] = {{"/erp/inventory/suppliers", QStringLiteral("suppliers")},
                                                                   {"/erp/inventory/suppliers/" + std::to_string(id), QStringLiteral("supplier")},
                                                                   {"/erp/inventory/suppliers/" + std::to_string(id) + "/edit", QStringLiteral("supplier-form")}};
                for (const auto &[location, name] : screens) {
                    session = purchasingSession(kClerk);
                    push(location);
                    // The three screens are different classes, so the top is taken as their common
                    // base, which is enough to wait for its state.
                    auto *page = qobject_cast<Page *>(stack->top());
                    ASSERT_NE(page, nullptr);
                    ASSERT_TRUE(pumpUntil([&] { return page->state() != Page::State::loading; }));
                    // Lets late layout and answers settle before the picture; the state alone does
                    // not promise that all is painted.
                    for (int pass = 0; pass < 20; ++pass) QCoreApplication::processEvents();
                    EXPECT_TRUE(stack->grab().save(QStringLiteral("%1/%2-%3-%4-%5.png").arg(folder, name, shape, language.code(), PictureLanguage::themeName(dark))));
                    EXPECT_THAT(unreadableTexts(stack), ::testing::IsEmpty()) << name.toStdString();
                    // Closes the page before the next one, so the stack does not grow over the 24
                    // rounds.
                    stack->pop();
                }
            }
        }
    }
}

}  // namespace

}  // namespace kelu
