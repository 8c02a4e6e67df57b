// ReportsApi against the tenant stand-in: the requests it sends, how it reads the ledger and
// the reports, and the round trips.
#include "data/api/endpoint_fixture.h"
#include "data/api/model_round_trip.h"

#include "data/api/reports/reports_api.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

// Checks ReportsApi in both directions. The request table covers method, path, query and body, and
// the reading tests register a reply, run the call and look at the parsed model. The plain tests
// at the end need no fixture, since they only turn models into JSON and back. Replies are keyed by
// method and path without the query, so a call with a branch or dates still finds its reply.
class ReportsApiTest : public EndpointFixture {
protected:
    // v2 comes from the base fixture, so the base set-up runs before the API is built on it.
    void SetUp() override {
        EndpointFixture::SetUp();
        reports = std::make_unique<ReportsApi>(v2);
    }

    // Filled in SetUp. As a member of the derived class it is destroyed before the base fixture's
    // members, v2 among them.
    std::unique_ptr<ReportsApi> reports;
};

// Serves as both the argument and the expected body, so saveAccount has to send it as given. The
// account id is not part of it; for a change it appears only in the path.
const Json kAccountBody = Json::parse(R"({"code":"1101","name":"Cash","sort":3,"parent_id":11,
    "type":"asset","subtype":"cash","is_header":false,"is_active":true})");

// Covers a row with currency and party and a row with neither. The amounts, 1500 and -1500.25, do
// not cancel out, and the request is still expected to carry them as they are.
QCoro::Task<int> postTwoRows(ReportsApi &api) {
    rest::OpeningBalanceRow debit;
    debit.accountId = 12;
    debit.amount = 1500;
    debit.currency = "ILS";
    debit.partyId = 40;
    rest::OpeningBalanceRow credit;
    credit.accountId = 30;
    // There is one signed amount per row, so the minus sign is what sets this row apart from a
    // debit; no separate debit and credit fields are sent.
    credit.amount = -1500.25;
    credit.currency = "";  // an empty currency is left out
    std::vector<rest::OpeningBalanceRow> rows;
    rows.push_back(debit);
    rows.push_back(credit);
    // The rows are moved because the vector is not used again here.
    co_await api.postOpeningBalances(QDate(2025, 1, 1), std::move(rows));
    co_return 0;
}

// The brackets are part of the key text: each entry of this flat object becomes one query
// parameter, placed after from and to in the order it was added.
QCoro::Task<int> salesByCashier(ReportsApi &api) {
    Json filters = Json::object();
    filters["filters[salesman_id]"] = 4;
    filters["measures[0]"] = "net";
    filters["measures[1]"] = "count";
    co_await api.runCatalog(QStringLiteral("sales_by_cashier"), QDate(2025, 3, 1),
                            QDate(2025, 3, 31), filters);
    co_return 0;
}

// Shows what happens when a filter has the same name as one of the date parameters.
QCoro::Task<int> filtersReplaceTheDates(ReportsApi &api) {
    Json filters = Json::object();
    filters["measures[0]"] = "net";
    // Added after measures[0], yet expected first in the query: the value replaces 2025-03-01 in
    // the place from already has, so the parameter is not sent twice. The end date stays
    // 2025-03-31 from the argument.
    filters["from"] = "2025-02-15";
    co_await api.runCatalog(QStringLiteral("sales_by_day"), QDate(2025, 3, 1), QDate(2025, 3, 31),
                            filters);
    co_return 0;
}

}  // namespace

// Several rows differ only in optional arguments, to pin down what is left out. A statement
// without dates has an empty query, while accounts(false) still sends with_balance=0 instead of
// dropping the parameter. A dashboard without a branch sends no branch_id.
TEST_F(ReportsApiTest, SendsEachOperationAsItsRequest) {
    const std::vector<RequestCase<ReportsApi>> cases = {
        {"accounts with balances", ENDPOINT_CALL(ReportsApi, accounts()), "GET", "/accounts",
         "with_balance=1", std::nullopt},
        {"accounts without balances send 0", ENDPOINT_CALL(ReportsApi, accounts(false)), "GET",
         "/accounts", "with_balance=0", std::nullopt},
        {"new account", ENDPOINT_CALL(ReportsApi, saveAccount(kAccountBody)), "POST", "/accounts",
         "", kAccountBody},
        {"changed account", ENDPOINT_CALL(ReportsApi, saveAccount(kAccountBody, std::int64_t{12})),
         "PUT", "/accounts/12", "", kAccountBody},
        {"toggle account", ENDPOINT_CALL(ReportsApi, toggleAccount(12)), "POST",
         "/accounts/12/toggle", "", std::nullopt},
        {"statement without dates or party sends no query",
         ENDPOINT_CALL(ReportsApi, statement(12)), "GET", "/accounts/12/statement", "",
         std::nullopt},
        {"statement from a date", ENDPOINT_CALL(ReportsApi, statement(12, QDate(2025, 2, 1))),
         "GET", "/accounts/12/statement", "from=2025-02-01", std::nullopt},
        {"statement of a party",
         ENDPOINT_CALL(ReportsApi, statement(12, QDate(2025, 2, 1), std::int64_t{40},
                                             QDate(2025, 2, 28))),
         "GET", "/accounts/12/statement", "from=2025-02-01&to=2025-02-28&party_id=40",
         std::nullopt},
        {"trial balance",
         ENDPOINT_CALL(ReportsApi, trialBalance(QDate(2025, 1, 1), QDate(2025, 12, 31))), "GET",
         "/ledger/trial-balance", "from=2025-01-01&to=2025-12-31", std::nullopt},
        {"opening entries", ENDPOINT_CALL(ReportsApi, journalEntries(2)), "GET",
         "/journal-entries", "kind=opening&page=2&per_page=50", std::nullopt},
        {"journal entry", ENDPOINT_CALL(ReportsApi, journalEntry(9)), "GET", "/journal-entries/9",
         "", std::nullopt},
        {"reverse", ENDPOINT_CALL(ReportsApi, reverseJournalEntry(9, QStringLiteral("مكرر"))),
         "POST", "/journal-entries/9/reverse", "", Json{{"reason", "مكرر"}}},
        {"opening balances", postTwoRows, "POST", "/opening-balances", "",
         Json::parse(R"({"date":"2025-01-01","rows":[
             {"account_id":12,"amount":1500.0,"currency":"ILS","party_id":40},
             {"account_id":30,"amount":-1500.25}]})")},
        {"dashboard of every branch", ENDPOINT_CALL(ReportsApi, dashboard()), "GET",
         "/dashboard/summary", "", std::nullopt},
        {"dashboard of a branch", ENDPOINT_CALL(ReportsApi, dashboard(std::int64_t{2})), "GET",
         "/dashboard/summary", "branch_id=2", std::nullopt},
        {"catalog report without filters",
         ENDPOINT_CALL(ReportsApi, runCatalog(QStringLiteral("sales_by_item"), QDate(2025, 3, 1),
                                              QDate(2025, 3, 31))),
         "GET", "/reports/catalog/sales_by_item", "from=2025-03-01&to=2025-03-31", std::nullopt},
        {"catalog report with bracket filters", salesByCashier, "GET",
         "/reports/catalog/sales_by_cashier",
         "from=2025-03-01&to=2025-03-31&filters[salesman_id]=4&measures[0]=net&measures[1]=count",
         std::nullopt},
        {"a filter named from replaces the date", filtersReplaceTheDates, "GET",
         "/reports/catalog/sales_by_day", "from=2025-02-15&to=2025-03-31&measures[0]=net",
         std::nullopt},
        {"margin report",
         ENDPOINT_CALL(ReportsApi, financial(QDate(2025, 1, 1), QDate(2025, 1, 31))), "GET",
         "/reports/gross_margin", "from=2025-01-01&to=2025-01-31", std::nullopt},
    };
    expectRequests(*reports, cases);
}

// The request table spells queries in readable form, so the encoding is checked here on the
// recorded request itself.
TEST_F(ReportsApiTest, BracketKeysAndReportKeysAreEncoded) {
    // Only the requests matter in this test, so one empty object answers both calls.
    answerEverything(Json::object());
    Json filters = Json::object();
    filters["filters[salesman_id]"] = 4;
    ASSERT_TRUE(waitOutcome(reports->runCatalog(QStringLiteral("sales_by_day"), QDate(2025, 3, 1),
                                                QDate(2025, 3, 2), filters))
                    .ok());
    // Brackets inside the key turn into %5B and %5D, while the = and & that separate parameters
    // stay as they are.
    EXPECT_EQ(api.requests().last().query,
              QStringLiteral("from=2025-03-01&to=2025-03-02&filters%5Bsalesman_id%5D=4"));
    // A key cannot reach another path.
    ASSERT_TRUE(waitOutcome(reports->runCatalog(QStringLiteral("../accounts?x=1"),
                                                QDate(2025, 3, 1), QDate(2025, 3, 2)))
                    .ok());
    // The slash becomes %2F, the question mark %3F and the equals sign %3D, so the whole key
    // remains one path segment after catalog/ and starts no query. The dots are left alone.
    EXPECT_EQ(api.requests().last().path, QStringLiteral("/api/v2/reports/catalog/..%2Faccounts%3Fx%3D1"));
}

// Mixes good entries with missing fields, numbers written as texts and list members that are no
// objects, to fix what each of them reads as.
TEST_F(ReportsApiTest, ReadsTheLedgerWithItsDefaults) {
    // The first account lacks most fields, the second has a parent id as text and an empty
    // system_key, and the bare 7 is no account at all.
    answer("GET", QStringLiteral("/accounts"),
           Json::parse(R"([{"id":1,"code":"1","name":"Assets","is_header":1,"balance":"1,000.5"},
                           {"id":2,"parent_id":"1","system_key":"","nature":"credit"},7])"));
    const auto accounts = waitOutcome(reports->accounts());
    ASSERT_TRUE(accounts.ok());
    // Three members came in and two accounts come out: the 7 is skipped without failing the list.
    ASSERT_EQ(accounts.value->size(), 2u);
    EXPECT_TRUE((*accounts.value)[0].isHeader);
    // The thousands comma is accepted, so "1,000.5" reads as 1000.5.
    EXPECT_EQ((*accounts.value)[0].balance, 1000.5);
    EXPECT_EQ((*accounts.value)[0].nature, "debit");
    EXPECT_TRUE((*accounts.value)[0].isActive);
    EXPECT_FALSE((*accounts.value)[0].parentId.has_value());
    EXPECT_EQ((*accounts.value)[1].parentId, 1);
    // An empty system_key reads as unset, so callers need only one check for an account without a
    // key.
    EXPECT_FALSE((*accounts.value)[1].systemKey.has_value());
    // A missing balance stays unset instead of becoming 0, which keeps "not sent" apart from a
    // balance of zero.
    EXPECT_FALSE((*accounts.value)[1].balance.has_value());

    // This reply leaves out account, to and nature, and its second row is a text instead of an
    // object.
    answer("GET", QStringLiteral("/accounts/12/statement"),
           Json::parse(R"({"from":"2025-02-01","opening_base":"100","rows":[
               {"date":"2025-02-03","number":"JE-1","debit_base":50,"running_base":150,"debit":1},
               "x"]})"));
    const auto statement = waitOutcome(reports->statement(12));
    ASSERT_TRUE(statement.ok());
    // Without an account in the reply the statement holds a default one, so account can be read
    // without a check.
    EXPECT_EQ(statement.value->account, rest::LedgerAccount());
    ASSERT_TRUE(statement.value->from.has_value());
    // The model keeps a date and time even though the reply has a date alone, hence the comparison
    // by its date part.
    EXPECT_EQ(statement.value->from->date(), QDate(2025, 2, 1));
    EXPECT_FALSE(statement.value->to.has_value());
    EXPECT_DOUBLE_EQ(statement.value->openingBase, 100);
    EXPECT_EQ(statement.value->nature, "debit");
    ASSERT_EQ(statement.value->rows.size(), 1u);
    // A statement row without a currency is taken to be in ILS. The lines of a journal entry
    // differ: there a missing currency stays unset.
    EXPECT_EQ(statement.value->rows[0].currency, "ILS");
    EXPECT_DOUBLE_EQ(statement.value->rows[0].runningBase, 150);

    // Trial balance: every total but "balanced", which is unknown when the reply does not say.
    struct TrialCase {
        const char *name;
        const char *json;
        // Number of amounts expected in totals. The balanced flag arrives in the same JSON object
        // but is not counted.
        std::size_t totals;
        // Three states: true, false, and nothing when the reply has no flag. A missing flag must
        // not be mistaken for false.
        std::optional<bool> balanced;
        std::size_t rows;
    };
    // In the first case debit and credit make two totals, balanced goes to its own field, and the
    // 2 among the rows is dropped, leaving one row. Totals or rows of the wrong type read as
    // empty.
    for (const TrialCase &row : std::vector<TrialCase>{
             {"totals with balanced false",
              R"({"totals":{"debit":"1,000","credit":900,"balanced":false},"rows":[{"a":1},2]})", 2,
              false, 1},
             {"no totals", R"({"rows":"x"})", 0, std::nullopt, 0},
             {"totals not an object", R"({"totals":[1,2]})", 0, std::nullopt, 0},
             {"balanced true", R"({"totals":{"debit":5,"credit":5,"balanced":true}})", 2, true, 0},
         }) {
        // Names the case in a failure message, since all cases share the same assertions.
        SCOPED_TRACE(row.name);
        answer("GET", QStringLiteral("/ledger/trial-balance"), Json::parse(row.json));
        const auto trial =
            waitOutcome(reports->trialBalance(QDate(2025, 1, 1), QDate(2025, 1, 31)));
        ASSERT_TRUE(trial.ok());
        EXPECT_EQ(trial.value->totals.size(), row.totals);
        EXPECT_EQ(trial.value->balanced, row.balanced);
        EXPECT_EQ(trial.value->rows.size(), row.rows);
    }
    // Uses the totals of the first case again, this time to check the amounts and not just how
    // many there are.
    answer("GET", QStringLiteral("/ledger/trial-balance"),
           Json::parse(R"({"totals":{"debit":"1,000","credit":900,"balanced":false}})"));
    const auto trial = waitOutcome(reports->trialBalance(QDate(2025, 1, 1), QDate(2025, 1, 31)));
    EXPECT_DOUBLE_EQ(trial.value->total("debit"), 1000);
    EXPECT_DOUBLE_EQ(trial.value->total("credit"), 900);
    // The flag was taken out of the totals, so asking for it by name gives 0, as for a name that
    // is not there.
    EXPECT_DOUBLE_EQ(trial.value->total("balanced"), 0);
}

// Covers reading of posted entries and the label shown for each kind.
TEST_F(ReportsApiTest, ReadsEntriesAndTheirKinds) {
    // The first entry has no status and the second no lines, and the text at the end is dropped,
    // so two entries remain.
    answer("POST", QStringLiteral("/opening-balances"),
           Json::parse(R"([{"id":1,"kind":"opening","lines":[{"account_code":"1101","debit":"5"}]},
                           {"id":2,"status":"reversed"},"junk"])"));
    // No rows are needed here, because the result is read from the registered reply and not from
    // what was sent.
    const auto posted = waitOutcome(reports->postOpeningBalances(QDate(2025, 1, 1), {}));
    ASSERT_TRUE(posted.ok());
    ASSERT_EQ(posted.value->size(), 2u);
    // An entry without a status counts as posted, unlike a purchase or sales document, which
    // counts as a draft.
    EXPECT_EQ((*posted.value)[0].status, "posted");
    ASSERT_EQ((*posted.value)[0].lines.size(), 1u);
    EXPECT_DOUBLE_EQ((*posted.value)[0].lines[0].debit, 5);
    // No currency is filled in for an entry line, so the reader can tell that the reply had none.
    EXPECT_FALSE((*posted.value)[0].lines[0].currency.has_value());
    EXPECT_EQ((*posted.value)[1].status, "reversed");

    struct Kind {
        const char *kind;
        const char *label;
    };
    // The first six kinds have Arabic labels. A kind without one, such as "adjustment", is shown
    // as it stands, and an empty kind gets the general word for an entry, so the label is not
    // blank for any of these.
    for (const Kind &row : std::vector<Kind>{{"opening", "رصيد افتتاحي"},
                                             {"manual", "قيد يدوي"},
                                             {"sales", "مبيعات"},
                                             {"purchase", "مشتريات"},
                                             {"treasury", "خزينة"},
                                             {"inventory", "مخزون"},
                                             {"adjustment", "adjustment"},
                                             {"", "قيد"}}) {
        rest::JournalEntry entry;
        entry.kind = row.kind;
        // The kind is added to the message because this loop sets no trace of its own.
        EXPECT_EQ(entry.kindLabel(), row.label) << row.kind;
    }
}

// Reads the dashboard twice, once empty and once with mixed content, then a report, and ends with
// the column types that count as numeric.
TEST_F(ReportsApiTest, ReadsTheDashboardAndReports) {
    // An empty object must give the same summary as a default one, so a reply with nothing in it
    // is still usable.
    answer("GET", QStringLiteral("/dashboard/summary"), Json::object());
    const auto empty = waitOutcome(reports->dashboard());
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(*empty.value, rest::DashboardSummary());
    EXPECT_EQ(empty.value->currency, "ILS");
    EXPECT_EQ(empty.value->salesToday, rest::SalesBucket());

    // Breaks the nested groups in different ways: week is a number instead of an object, cash is a
    // text, a top item is a bare 3, and unpaid_invoices has only one of its two counts.
    answer("GET", QStringLiteral("/dashboard/summary"), Json::parse(R"({
        "currency":"USD","sales":{"today":{"net":"1,000.5","gross":1100,"count":"3"},"week":7},
        "cash":"x","cheques_due_week":{"issued_count":2,"issued_total_base":"50"},
        "top_items":[{"item_id":5,"qty":12},3],"month_profit":{"net_profit":-20},
        "unpaid_invoices":{"customers":4},"pending_approvals":"2",
        "generated_at":"2025-03-01T10:00:00Z"})"));
    // The branch goes into the query, and the reply registered for the bare path still answers the
    // call.
    const auto full = waitOutcome(reports->dashboard(std::int64_t{2}));
    ASSERT_TRUE(full.ok());
    const rest::DashboardSummary &summary = *full.value;
    EXPECT_EQ(summary.currency, "USD");
    EXPECT_DOUBLE_EQ(summary.salesToday.net, 1000.5);
    EXPECT_EQ(summary.salesToday.count, 3);
    // A bucket that is no object reads as an empty bucket, and the damage does not spread: today,
    // in the same group, keeps its values.
    EXPECT_EQ(summary.salesWeek, rest::SalesBucket());
    // Cash is a text here, so there is no total_base to read and the total falls back to 0.
    EXPECT_DOUBLE_EQ(summary.cashTotalBase, 0);
    EXPECT_EQ(summary.chequesDueIssuedCount, 2);
    EXPECT_DOUBLE_EQ(summary.chequesDueIssuedTotalBase, 50);
    ASSERT_EQ(summary.topItems.size(), 1u);
    // Top items are kept as raw JSON. Comparing the dumped text also shows that 12 stayed an
    // integer and was not rewritten as 12.0.
    EXPECT_EQ(summary.topItems[0].dump(), R"({"item_id":5,"qty":12})");
    EXPECT_DOUBLE_EQ(summary.monthNetProfit, -20);
    EXPECT_EQ(summary.unpaidCustomerInvoices, 4);
    // The suppliers count is missing beside customers and reads as 0.
    EXPECT_EQ(summary.unpaidSupplierInvoices, 0);
    EXPECT_EQ(summary.pendingApprovals, 2);
    EXPECT_TRUE(summary.generatedAt.has_value());

    // The first column has no type, and a stray text and a stray 5 sit among the columns and rows.
    answer("GET", QStringLiteral("/reports/gross_margin"), Json::parse(R"({
        "key":"gross_margin","columns":[{"key":"name","label":"Item"},
                                        {"key":"margin","label":"Margin","type":"money"},"x"],
        "rows":[{"name":"A","margin":12},{"name":"B","margin":12.0},5],
        "totals":{"margin":24.0}})"));
    const auto report = waitOutcome(reports->financial(QDate(2025, 1, 1), QDate(2025, 1, 31)));
    ASSERT_TRUE(report.ok());
    // Only the two column objects count; the text "x" is left out.
    ASSERT_EQ(report.value->columns.size(), 2u);
    // A column without a type is a text column and therefore not numeric.
    EXPECT_EQ(report.value->columns[0].type, "text");
    EXPECT_FALSE(report.value->columns[0].isNumeric());
    EXPECT_TRUE(report.value->columns[1].isNumeric());
    ASSERT_EQ(report.value->rows.size(), 2u);
    // Raw rows keep 12 apart from 12.0.
    EXPECT_EQ(report.value->rows[0].dump(), R"({"name":"A","margin":12})");
    EXPECT_EQ(report.value->rows[1].dump(), R"({"name":"B","margin":12.0})");
    // Totals stay raw like the rows, so 24.0 keeps its decimal part in the dump.
    EXPECT_EQ(report.value->totals.dump(), R"({"margin":24.0})");

    struct Column {
        const char *type;
        bool numeric;
    };
    // The type has to match exactly, case included: "money" is numeric, "Money" is not. Types
    // outside the first four, such as "currency", count as not numeric.
    for (const Column &row : std::vector<Column>{{"number", true},
                                                 {"money", true},
                                                 {"percent", true},
                                                 {"int", true},
                                                 {"Money", false},
                                                 {"currency", false},
                                                 {"text", false}}) {
        rest::ReportColumn column;
        column.type = row.type;
        EXPECT_EQ(column.isNumeric(), row.numeric) << row.type;
    }
}

// Checks the row's JSON directly, without a request. An unset currency and an empty one must both
// leave the key out, and so must an unset party.
TEST(OpeningBalanceRows, WriteOnlyWhatIsSet) {
    struct Case {
        const char *name;
        rest::OpeningBalanceRow row;
        const char *json;
    };
    // The braces fill the row in the order account, amount, currency, party. Amounts are written
    // as decimals, so -12 comes out as -12.0.
    const std::vector<Case> cases = {
        {"empty currency and no party", {30, -12, std::string(), std::nullopt},
         R"({"account_id":30,"amount":-12.0})"},
        {"no currency", {30, 12.5, std::nullopt, std::nullopt}, R"({"account_id":30,"amount":12.5})"},
        {"currency and party", {12, 100, std::string("ILS"), std::int64_t{40}},
         R"({"account_id":12,"amount":100.0,"currency":"ILS","party_id":40})"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // The expected text is parsed and dumped again so that its spacing does not matter, while
        // the difference between 12 and 12.0 still does.
        EXPECT_EQ(row.row.toJson().dump(), Json::parse(row.json).dump());
    }
}

// Reads each model from JSON and writes it back. Unset fields appear as null in these texts, so
// the models have to write the key with null, unlike an opening balance row, which drops it.
TEST(ReportModels, RoundTripKeepsKeysAndNumbers) {
    // Typed amounts are written here with a decimal part and counts without, the form the models
    // produce. Raw parts may mix both: the trial balance row holds 12 beside 12.0, and the
    // report's total stays a plain 24. When a model gains a field, its text here has to gain it
    // too.
    expectRoundTrips({
        {"ledger account", roundTripOf<rest::LedgerAccount>,
         R"({"id":12,"code":"1101","name":"Cash","parent_id":11,"type":"asset","subtype":"cash",
             "is_header":false,"currency":"ILS","party_role":null,"system_key":"cash_default",
             "sort":3,"is_active":true,"nature":"debit","balance":-12.5})"},
        {"statement", roundTripOf<rest::AccountStatement>,
         R"({"account":{"id":12,"code":"1101","name":"Cash","parent_id":null,"type":"asset",
             "subtype":null,"is_header":false,"currency":null,"party_role":"customer",
             "system_key":null,"sort":0,"is_active":true,"nature":"credit","balance":null},
             "from":"2025-02-01","to":"2025-02-28","opening_base":100.0,"closing_base":150.0,
             "nature":"credit","rows":[{"date":"2025-02-03","number":"JE-1","kind":"manual",
             "description":null,"source_type":"receipt","party_name":"A","currency":"USD",
             "debit_base":50.0,"credit_base":0.0,"running_base":150.0}]})"},
        {"trial balance keeps raw rows", roundTripOf<rest::TrialBalance>,
         R"({"rows":[{"code":"1101","debit":12,"credit":12.0}],
             "totals":{"debit":12.0,"credit":12.0,"balanced":true}})"},
        {"journal entry", roundTripOf<rest::JournalEntry>,
         R"({"id":9,"number":"JE-9","entry_date":"2025-01-01","kind":"opening","status":"posted",
             "description":null,"reversal_of_id":null,"reversal_id":10,
             "posted_at":"2025-01-01T08:00:00Z","total_base":1500.0,"lines_count":2,
             "lines":[{"account_code":"1101","account_name":"Cash","party_name":null,
                       "currency":"ILS","debit":1500.0,"credit":0.0,"debit_base":1500.0,
                       "credit_base":0.0,"description":"x"}]})"},
        {"dashboard keeps raw top items", roundTripOf<rest::DashboardSummary>,
         R"({"currency":"ILS","sales":{"today":{"net":1.5,"gross":2.0,"count":1},
             "yesterday":{"net":0.0,"gross":0.0,"count":0},"week":{"net":3.0,"gross":4.0,"count":2},
             "last_week":{"net":0.0,"gross":0.0,"count":0},"month":{"net":9.0,"gross":10.0,"count":5},
             "last_month_to_date":{"net":0.0,"gross":0.0,"count":0}},
             "cash":{"total_base":100.0,"cheques_in_hand_base":50.0},
             "receivables_due_today":{"count":1,"total_base":20.0},
             "cheques_due_week":{"received_count":1,"received_total_base":5.0,"issued_count":0,
                                 "issued_total_base":0.0},
             "below_min_count":3,"top_items":[{"item_id":5,"qty":12}],
             "month_profit":{"gross_profit":4.0,"net_profit":-1.0,"revenue":10.0},
             "unpaid_invoices":{"customers":2,"suppliers":1},"pending_approvals":0,
             "generated_at":"2025-03-01T10:00:00Z"})"},
        {"report", roundTripOf<rest::ReportResult>,
         R"({"columns":[{"key":"net","label":"Net","type":"money"}],
             "rows":[{"net":12},{"net":12.0}],"totals":{"net":24}})"},
    });
}

}  // namespace kelu
