// The till's customer directory over a real database file and the tenant stand-in.
#include "sync/sales_push_fixture.h"

#include "core/models/cashier.h"
#include "data/repositories/product_repository.h"
#include "data/services/pos_customer_directory.h"

namespace kelu {

namespace {

// Three seeded customers cover the column contents the directory has to interpret: a readable
// limit and balance, text that is no number, and an empty limit. The helpers build a new directory
// for each call, so what a test sees comes from the database, the storage and the arguments, not
// from state kept in one directory object.
class PosCustomerDirectoryTest : public SalesPushFixture {
protected:
    void SetUp() override {
        // The base class must go first: the repository and the INSERT below both use the database
        // it opens.
        SalesPushFixture::SetUp();
        products = std::make_shared<ProductRepository>(*db);
        exec(QStringLiteral(
            "INSERT INTO customers (id, code, name, mobile, price_list_id, credit_limit, credit_policy, balance) VALUES "
            "(1, 'C1', 'Dana', '0501234567', 7, '1000', 'block', '900'),"
            "(2, 'C2', 'Omar', NULL, NULL, 'abc', 'warn', 'x'),"
            "(3, 'C3', 'Rami', NULL, NULL, '', 'block', '5000');"));
    }

    // Passing false gives the directory a null V2Api, the case of a till without a client.
    PosCustomerDirectory directory(bool withApi = true) {
        return PosCustomerDirectory(products, sales, storage, withApi ? v2 : nullptr);
    }
    PosCustomer customer(std::int64_t id) {
        std::optional<PosCustomer> found = valueOf(directory().customerById(id));
        // ADD_FAILURE records the failure but does not leave the function, so an empty customer is
        // returned and the test runs on. The ASSERT macros cannot be used here, as they need a
        // function returning void.
        if (!found) ADD_FAILURE() << "no customer " << id;
        return found.value_or(PosCustomer{});
    }
    // An invoice of the customer not yet uploaded, nothing paid.
    void owe(std::int64_t customerId, double amount) {
        // The amount becomes part of the text, "credit-50" for 50, so two debts of the same amount
        // in one test would carry the same text.
        SaleInvoicesCompanion row = invoice(QStringLiteral("credit-%1").arg(amount), 0, amount);
        row.customerId.emplace(customerId);
        save(std::move(row));
    }
    CreditVerdict verdict(std::optional<PosCustomer> c, double amount) {
        return valueOf(directory().creditVerdict(std::move(c), amount));
    }

    std::shared_ptr<ProductRepository> products;
};

TEST_F(PosCustomerDirectoryTest, RowsReadLeniently) {
    const PosCustomer dana = customer(1);
    EXPECT_EQ(dana.customerName, "Dana");
    EXPECT_EQ(dana.code, "C1");
    EXPECT_EQ(dana.mobile, "0501234567");
    EXPECT_EQ(dana.priceListId, 7);
    EXPECT_EQ(dana.creditLimit, 1000.0);
    EXPECT_DOUBLE_EQ(dana.balance, 900);
    const PosCustomer omar = customer(2);
    // The limit 'abc' reads as no limit and the balance 'x' as 0; neither fails the read of the
    // row.
    EXPECT_FALSE(omar.creditLimit.has_value());
    EXPECT_DOUBLE_EQ(omar.balance, 0);
    EXPECT_FALSE(omar.mobile.has_value());
    // An empty limit means no limit. Read as 0 it would block this customer, whose policy is
    // 'block' and whose balance is 5000.
    EXPECT_FALSE(customer(3).creditLimit.has_value());
    EXPECT_FALSE(valueOf(directory().customerById(99)).has_value());

    // Part of the mobile number is enough to find Dana, while a search text of blanks lists all
    // three customers.
    const std::vector<PosCustomer> found = valueOf(directory().searchCustomers(QStringLiteral("0501")));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].partyId, 1);
    EXPECT_EQ(valueOf(directory().searchCustomers(QStringLiteral(" "))).size(), 3u);
}

// The sum tested is the balance, plus the invoices not yet uploaded, plus the new amount. It may
// pass the limit by up to half a cent: 900 + 50 + 60 = 1010 is over 1000.005, and the customer's
// policy then decides between block, warn and ok.
TEST_F(PosCustomerDirectoryTest, CreditVerdicts) {
    owe(1, 50);
    PosCustomer dana = customer(1);  // limit 1000, balance 900, 50 not yet uploaded
    struct Case {
        const char *policy;
        double amount;
        CreditVerdict verdict;
    };
    // The two amounts around the tolerance give 1000.004, which passes, and 1000.006, which is
    // blocked.
    const std::vector<Case> cases = {
        {"block", 60, CreditVerdict::block},  // 1010 over 1000.005
        {"warn", 60, CreditVerdict::warn},
        {"allow", 60, CreditVerdict::ok},
        {"block", 50, CreditVerdict::ok},     // exactly 1000
        {"block", 50.004, CreditVerdict::ok}, // within half a cent
        {"block", 50.006, CreditVerdict::block},
        {"block", 0.004, CreditVerdict::ok},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(std::string(row.policy) + " " + std::to_string(row.amount));
        // The policy changes in this copy alone and the stored row keeps 'block', so the verdicts
        // show that the policy is taken from the customer passed in.
        dana.creditPolicy = row.policy;
        EXPECT_EQ(verdict(dana, row.amount), row.verdict);
    }
    // Without a customer there is no limit to exceed, so even a huge amount is ok.
    EXPECT_EQ(verdict(std::nullopt, 1e9), CreditVerdict::ok);
    EXPECT_EQ(verdict(customer(3), 1e9), CreditVerdict::ok);  // no limit, whatever the policy

    // An uploaded or cancelled invoice no longer counts.
    exec(QStringLiteral("UPDATE sale_invoices SET status = 'cancelled';"));
    dana.creditPolicy = "block";
    // 900 + 100 is exactly the limit. Were the cancelled 50 still counted, the sum would be 1050
    // and the verdict block.
    EXPECT_EQ(verdict(dana, 100), CreditVerdict::ok);
}

// Two conditions must hold together: a saved cashier with the right, and a client to send the
// request with. The test takes each away in turn.
TEST_F(PosCustomerDirectoryTest, CreatingNeedsTheClientAndTheRight) {
    EXPECT_FALSE(directory().canCreateCustomer());  // no cashier
    Cashier cashier;
    cashier.id = 5;
    cashier.canCreateCustomer = true;
    finish(storage->saveCashier(cashier));
    EXPECT_TRUE(directory().canCreateCustomer());
    EXPECT_FALSE(directory(false).canCreateCustomer());
    cashier.canCreateCustomer = false;
    finish(storage->saveCashier(cashier));
    EXPECT_FALSE(directory().canCreateCustomer());
}

TEST_F(PosCustomerDirectoryTest, ACreatedCustomerIsStoredFromTheServersAnswer) {
    std::vector<Json> bodies;
    // The handler refuses a request without an idempotency key, so the two creations below succeed
    // only if the key was sent. Its first answer leaves out the name and the second gives one that
    // differs from the name sent.
    api.route("POST", QStringLiteral("/api/v2/pos/customers"), [&bodies](const StandInRequest &request) {
        bodies.push_back(request.json());
        if (!request.header("idempotency-key")) return StandInReply::error(400, QStringLiteral("ERR_KEY"));
        Json data = {{"id", 40}, {"mobile", request.json().value("mobile", Json())}, {"credit_limit", 500}};
        if (bodies.size() == 2) data["name"] = "Sami K.";
        return StandInReply::ok(data, 201);
    });

    const PosCustomer first = valueOf(directory().createCustomer(QStringLiteral("Sami"), QString()));
    EXPECT_EQ(first.partyId, 40);
    EXPECT_EQ(first.customerName, "Sami");  // the name sent, the answer had none
    EXPECT_EQ(first.code, "");
    EXPECT_EQ(first.creditPolicy, "allow");
    EXPECT_DOUBLE_EQ(first.balance, 0);
    EXPECT_EQ(first.creditLimit, 500.0);
    EXPECT_FALSE(first.mobile.has_value());

    const PosCustomer second = valueOf(directory().createCustomer(QStringLiteral("Sami"), QStringLiteral("0599")));
    EXPECT_EQ(second.customerName, "Sami K.");
    EXPECT_EQ(second.mobile, "0599");
    ASSERT_EQ(bodies.size(), 2u);
    // An empty mobile is left out of the body, not sent as empty text. Comparing the dumped text
    // also fixes the order of the members.
    EXPECT_EQ(bodies[0].dump(), R"({"name":"Sami"})");
    EXPECT_EQ(bodies[1].dump(), R"({"name":"Sami","mobile":"0599"})");
    // Both answers carry id 40, so the second creation replaces the first row: 3 seeded customers
    // and 1 new one make 4.
    EXPECT_EQ(count(QStringLiteral("customers")), 4);
}

TEST_F(PosCustomerDirectoryTest, AnswersItCannotStoreFailTheCreationAndStoreNothing) {
    struct Case {
        const char *name;
        StandInReply reply;
    };
    // The first three replies are successes whose data cannot become a row: a list, an object
    // without an id, and an id given as text, which is not converted. They must end as an API
    // error just as the real refusal does.
    const std::vector<Case> cases = {
        {"a list", StandInReply::ok(Json::array({1, 2}))},
        {"no id", StandInReply::ok(Json{{"name", "X"}})},
        {"a text id", StandInReply::ok(Json{{"id", "41"}})},
        {"a refusal", StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("Name taken"))},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        api.enqueue("POST", QStringLiteral("/api/v2/pos/customers"), row.reply);
        const auto outcome = waitOutcome(directory().createCustomer(QStringLiteral("X"), QString()));
        EXPECT_FALSE(outcome.ok());
        EXPECT_TRUE(outcome.apiError.has_value());
        // Still the three seeded rows, checked after each case so that a stray insert is reported
        // under the case that made it.
        EXPECT_EQ(count(QStringLiteral("customers")), 3);
    }
}

}  // namespace

}  // namespace kelu
