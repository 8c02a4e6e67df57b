// A customer's detail as a manager uses it against the demo tenant: the balance's three states
// and the credit line, the sections and their requests by right, the field receipt closed to a
// suspended customer, the suspend question with the server's state in its message, and the
// whole page loading again after a save in the form.
#include "customer_screens_fixture.h"

#include "features/parties/customer_screen_texts.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace kelu {

namespace {

using features::parties::CustomerDetailPage;
using features::parties::CustomerFormPage;
namespace parties_ns = features::parties;

TEST(CustomerBalance, StatesAndTheLimitFollowTheHalfCent) {
    struct Case {
        double balance;
        QString label;
        bool neutral;
    };
    for (const Case &c : {Case{0.004, CustomerScreenTexts::balanced(), true}, Case{-0.004, CustomerScreenTexts::balanced(), true},
                          Case{0.005, CustomerScreenTexts::debit(), false}, Case{-0.005, CustomerScreenTexts::credit(), false}}) {
        const parties_ns::BalanceState state = parties_ns::balanceState(c.balance);
        EXPECT_EQ(state.label, c.label) << c.balance;
        // A balanced customer has no colour at all, rather than a neutral one.
        EXPECT_EQ(!state.colour.has_value(), c.neutral) << c.balance;
    }
    EXPECT_EQ(parties_ns::balanceState(0.005).colour, QColor(AppColor::error));
    EXPECT_EQ(parties_ns::balanceState(-0.005).colour, QColor(AppColor::success));
    // No limit hides the line and the chip whatever the balance.
    EXPECT_FALSE(parties_ns::showsCreditLine(0));
    // A limit of 0 means no limit, so even a balance of a million is not over it.
    EXPECT_FALSE(parties_ns::overLimit(1e6, 0));
    // Over the limit starts half a cent above it; a balance equal to the limit is still within.
    EXPECT_TRUE(parties_ns::overLimit(1000.005, 1000));
    EXPECT_FALSE(parties_ns::overLimit(1000, 1000));
    EXPECT_EQ(parties_ns::policyLabel("warn"), CustomerScreenTexts::policyWarn());
    EXPECT_EQ(parties_ns::policyLabel("block"), CustomerScreenTexts::policyBlock());
    // An unknown policy reads as the one that allows, while an unknown role below is shown by its
    // raw name.
    EXPECT_EQ(parties_ns::policyLabel("whatever"), CustomerScreenTexts::policyAllow());
    EXPECT_EQ(parties_ns::roleLabel("partner"), QStringLiteral("partner"));
}

// A posted invoice of 100 with 100 settled has nothing left and gives no value; with 40 settled it
// gives 60. As a draft the same invoice gives none, whatever is unpaid.
TEST(CustomerInvoices, OnlyAPostedInvoiceWithSomethingLeftShowsWhatRemains) {
    rest::SalesDoc invoice;
    invoice.status = "posted";
    invoice.grandTotal = 100;
    invoice.settledAmount = 100;
    EXPECT_FALSE(parties_ns::invoiceRemaining(invoice));
    invoice.settledAmount = 40;
    EXPECT_EQ(parties_ns::invoiceRemaining(invoice), 60);
    invoice.status = "draft";
    EXPECT_FALSE(parties_ns::invoiceRemaining(invoice));
}

// Builds on the customer screens' fixture with the demo company and its parties. The tests edit
// the customer's record in the store before opening the page, so that the balance, limit and
// account are the ones they need.
class CustomerDetailTest : public CustomerScreensTest {
protected:
    void SetUp() override {
        CustomerScreensTest::SetUp();
        seedDemoCompany(*store, calendarDay(2026, 3, 15));
        seedDemoParties(*store);
    }
    // A customer with posted invoices left open, and receipts.
    std::int64_t customerWithDocuments() {
        for (const Json &receipt : store->collection("receipts")) {
            const std::int64_t id = asInt(jsonField(receipt, "party_id"));
            for (const Json &doc : store->collection("sales-invoices")) {
                if (asInt(jsonField(doc, "party_id")) == id && asString(jsonField(doc, "status")) == "posted" &&
                    asDouble(jsonField(doc, "grand_total")) - asDouble(jsonField(doc, "settled_amount")) > 1) {
                    return id;
                }
            }
        }
        return 0;
    }
    // Sets the session first, since the rights decide which sections and buttons are built. It
    // then waits for the customer and for the sections, which load after it. EXPECT is used
    // because ASSERT cannot be used in a method that returns a value.
    CustomerDetailPage *openDetail(std::int64_t id, const std::vector<std::string> &rights = kManager) {
        session = partySessionWith(rights);
        CustomerDetailPage *detail = open<CustomerDetailPage>("/erp/customers/" + std::to_string(id));
        EXPECT_TRUE(pumpUntil([&] { return detail->state() != Page::State::loading && !detail->sectionsLoading(); }));
        return detail;
    }
    // An absent label gives an empty text, so a check on its words fails instead of reading
    // through a null pointer.
    static QString text(QWidget *page, const char *name) {
        auto *label = page->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }
};

TEST_F(CustomerDetailTest, AManagerSeesTheBalanceTheDataAndEverySection) {
    const std::int64_t id = customerWithDocuments();
    ASSERT_NE(id, 0);
    // A reference into the store, so the edits below are what the page's first request gets. The
    // balance of 2600 is 100 over the limit of 2500, which brings up the chip.
    Json &record = *store->find("parties", id);
    record["balance"] = Json{{"customer", 2600.0}};
    record["credit_limit"] = 2500.0;
    record["credit_policy"] = "block";
    CustomerDetailPage *detail = openDetail(id);
    ASSERT_EQ(detail->state(), Page::State::content);
    EXPECT_EQ(detail->titleLabel()->text(), QString::fromStdString(asString(jsonField(record, "name"))));
    EXPECT_TRUE(text(detail, "balanceAmount").startsWith(QStringLiteral("2,600.00")));
    EXPECT_EQ(detail->findChild<StatusChip *>(QStringLiteral("balanceChip"))->label(), CustomerScreenTexts::debit());
    EXPECT_TRUE(text(detail, "creditLine").contains(CustomerScreenTexts::policyBlock()));
    EXPECT_NE(detail->findChild<StatusChip *>(QStringLiteral("overLimitChip")), nullptr);
    for (const char *name : {"editButton", "statementButton", "fieldReceiptButton", "toggleButton"}) {
        EXPECT_NE(detail->button(QString::fromLatin1(name)), nullptr) << name;
    }
    EXPECT_TRUE(detail->editAction()->isVisible());
    // The open documents are asked for by the customer's path, the invoices and receipts by a
    // party_id in the query.
    EXPECT_EQ(asked("GET", QStringLiteral("/receipts/open-documents/%1").arg(id)), 1);
    EXPECT_TRUE(lastQuery(QStringLiteral("/sales-invoices")).contains(QStringLiteral("party_id=%1").arg(id)));
    EXPECT_TRUE(lastQuery(QStringLiteral("/receipts")).contains(QStringLiteral("party_id=%1").arg(id)));
    auto *open = detail->findChild<QWidget *>(QStringLiteral("openSection"));
    ASSERT_NE(open, nullptr);
    // The line for an empty section is absent, which shows that the section has rows.
    EXPECT_EQ(open->findChild<QLabel *>(QStringLiteral("emptyLine")), nullptr);
    EXPECT_FALSE(text(open, "openTotal").isEmpty());
    EXPECT_EQ(detail->findChild<QWidget *>(QStringLiteral("receiptsSection"))->findChild<QLabel *>(QStringLiteral("emptyLine")), nullptr);

    // An invoice row opens the invoice; the statement opens the receivable account's statement.
    auto *invoices = detail->findChild<QWidget *>(QStringLiteral("invoicesSection"));
    QWidget *row = invoices->findChild<QWidget *>(QStringLiteral("docRow"));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    // rfind(prefix, 0) == 0 asks whether the route starts with the prefix; the id after it depends
    // on which invoice comes first.
    ASSERT_TRUE(pumpUntil([&] { return pushed.back().rfind("/erp/invoices/", 0) == 0; }));
    // Goes back to the detail, whose buttons are used next.
    ASSERT_TRUE(back());
    QTest::mouseClick(detail->button(QStringLiteral("statementButton")), Qt::LeftButton);
    EXPECT_EQ(pushed.back().rfind("/erp/accounting/statement?account=", 0), 0u);
}

TEST_F(CustomerDetailTest, WithoutTheDocumentRightsTheSectionsAndTheirRequestsAreMissing) {
    const std::int64_t id = customerWithDocuments();
    Json &record = *store->find("parties", id);
    // The amount is shown without its sign, as 12.50; the credit chip tells the direction.
    record["balance"] = Json{{"customer", -12.5}};
    record["credit_limit"] = 0;
    // The statement needs an account to open, so its button must go even though the right to it is
    // given below.
    record.erase("receivable_account_id");
    CustomerDetailPage *detail = openDetail(id, {"parties.parties.view", "accounting.ledger_statements.view"});
    ASSERT_EQ(detail->state(), Page::State::content);
    EXPECT_EQ(detail->findChild<StatusChip *>(QStringLiteral("balanceChip"))->label(), CustomerScreenTexts::credit());
    EXPECT_TRUE(text(detail, "balanceAmount").startsWith(QStringLiteral("12.50")));
    EXPECT_EQ(detail->findChild<QLabel *>(QStringLiteral("creditLine")), nullptr);
    for (const char *name : {"openSection", "invoicesSection", "receiptsSection"}) {
        EXPECT_EQ(detail->findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    }
    // The sections are not merely hidden: nothing is asked for that the person may not see.
    EXPECT_EQ(asked("GET", QStringLiteral("/receipts/open-documents/%1").arg(id)), 0);
    EXPECT_EQ(asked("GET", QStringLiteral("/sales-invoices")), 0);
    EXPECT_EQ(asked("GET", QStringLiteral("/receipts")), 0);
    // No receivable account: no statement, even with its right; no update right: no edit.
    for (const char *name : {"statementButton", "editButton", "toggleButton", "fieldReceiptButton"}) {
        EXPECT_EQ(detail->button(QString::fromLatin1(name)), nullptr) << name;
    }
    EXPECT_FALSE(detail->editAction()->isVisible());
}

TEST_F(CustomerDetailTest, WithoutTheViewRightOnlyTheLockShows) {
    // A real customer's id is used, so the lock comes from the rights and not from a record that
    // was not found. The right to update does not include the right to view.
    CustomerDetailPage *detail = openDetail(customerWithDocuments(), {"parties.parties.update"});
    EXPECT_EQ(detail->state(), Page::State::locked);
    // No record was loaded, so the title is the general one and not the customer's name.
    EXPECT_EQ(detail->titleLabel()->text(), CustomerScreenTexts::detailTitle());
    EXPECT_EQ(detail->findChild<EmptyView *>(QStringLiteral("pageLocked"))->messageLabel()->text(), CustomerScreenTexts::noPartiesRight());
}

TEST_F(CustomerDetailTest, SuspendingSaysWhatTheServerAnsweredAndClosesTheFieldReceipt) {
    const std::int64_t id = customerWithDocuments();
    CustomerDetailPage *detail = openDetail(id);
    ASSERT_TRUE(detail->button(QStringLiteral("fieldReceiptButton"))->isEnabled());
    // Kept to show later that suspending does not load the sections again.
    const int sections = asked("GET", QStringLiteral("/sales-invoices"));
    QTest::mouseClick(detail->button(QStringLiteral("toggleButton")), Qt::LeftButton);
    // Declines the question; the customer must stay active.
    ASSERT_TRUE(answer(false));
    // There is no event to wait for when nothing should happen, so a few turns of the event loop
    // give a wrongly sent request the chance to appear.
    for (int pass = 0; pass < 5; ++pass) QCoreApplication::processEvents();
    EXPECT_EQ(asked("POST", QStringLiteral("/parties/%1/toggle").arg(id)), 0);

    QTest::mouseClick(detail->button(QStringLiteral("toggleButton")), Qt::LeftButton);
    ASSERT_TRUE(answer(true));
    // party() is tested first because it can be null.
    ASSERT_TRUE(pumpUntil([&] { return detail->party() && !detail->party()->isActive && !detail->sectionsLoading(); }));
    EXPECT_EQ(Snackbar::showingOn(detail)->message(), CustomerScreenTexts::suspended());
    // A suspended customer keeps the receipt button, but disabled, and the toggle now offers to
    // activate.
    EXPECT_FALSE(detail->button(QStringLiteral("fieldReceiptButton"))->isEnabled());
    EXPECT_EQ(detail->button(QStringLiteral("toggleButton"))->text(), CustomerScreenTexts::customerActivate());
    EXPECT_EQ(detail->findChild<StatusChip *>(QStringLiteral("activeChip"))->label(), CustomerScreenTexts::filterSuspended());
    // The sections stay as they were.
    EXPECT_EQ(asked("GET", QStringLiteral("/sales-invoices")), sections);

    // Someone else activated the customer meanwhile: the page asks to activate, the server
    // suspends, and the message says so.
    (*store->find("parties", id))["is_active"] = true;
    detail->toggle();
    ASSERT_TRUE(answer(true));
    // The customer already reads as suspended before this toggle, so that cannot mark the end. The
    // second request and the button being enabled again do.
    ASSERT_TRUE(pumpUntil([&] {
        return asked("POST", QStringLiteral("/parties/%1/toggle").arg(id)) == 2 && !detail->sectionsLoading() &&
               detail->button(QStringLiteral("toggleButton"))->isEnabled();
    }));
    // The server turns over its own state, from active to suspended. The page must take the state
    // from the answer, not assume the opposite of what it showed.
    EXPECT_FALSE(detail->party()->isActive);
    EXPECT_EQ(Snackbar::showingOn(detail)->message(), CustomerScreenTexts::suspended());
}

TEST_F(CustomerDetailTest, ASaveInTheFormLoadsTheWholePageAgain) {
    const std::int64_t id = customerWithDocuments();
    CustomerDetailPage *detail = openDetail(id);
    // Counted after the page has loaded, so only the requests caused by the edit are added to it.
    const int loads = asked("GET", QStringLiteral("/parties/%1").arg(id));
    QTest::mouseClick(detail->editAction(), Qt::LeftButton);
    CustomerFormPage *form = nullptr;
    // The form loads the customer itself; its notes are typed only once its content is there, or
    // the load could overwrite them.
    ASSERT_TRUE(pumpUntil([&] { return (form = top<CustomerFormPage>()) && form->state() == Page::State::content; }));
    form->notesField()->setPlainText(QStringLiteral("يدفع نهاية الشهر"));
    form->submit();
    // The same detail page must be on top again, not a new one, and its sections must have
    // finished too.
    ASSERT_TRUE(pumpUntil([&] { return top<CustomerDetailPage>() == detail && detail->state() == Page::State::content && !detail->sectionsLoading(); }));
    // The form's own fetch, then the page's again.
    EXPECT_EQ(asked("GET", QStringLiteral("/parties/%1").arg(id)), loads + 2);
    // The new notes come from the page's own second load, which shows that the save reached the
    // server.
    EXPECT_EQ(detail->party()->notes, std::optional<std::string>("يدفع نهاية الشهر"));
}

}  // namespace

}  // namespace kelu
