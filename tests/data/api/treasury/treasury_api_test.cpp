// TreasuryApi against the tenant stand-in: the requests it sends (vouchers with their payment
// lines and settlements, cheque actions, fund transfers), how it reads the replies, and the
// round trips of the treasury models.
#include "data/api/endpoint_fixture.h"
#include "data/api/model_round_trip.h"

#include "data/api/treasury/treasury_api.h"

#include <gtest/gtest.h>

namespace kelu {

using rest::ChequeInput;
using rest::SettlementInput;
using rest::VoucherLineInput;

namespace {

// Checks TreasuryApi in both directions without a real server. For requests, the coroutine
// builders below fill in drafts and queries, and a table pairs each call with the method, path,
// query and body it must produce. For replies, a test first sets a canned answer, then runs the
// call through waitOutcome and inspects the outcome, so the answer must be in place before the
// call. The VoucherInputs and TreasuryModels tests need no fixture, because they only turn values
// into JSON and back.
class TreasuryApiTest : public EndpointFixture {
protected:
    // The base set-up has to run first, because the api is built on v2, which this class does not
    // make itself.
    void SetUp() override {
        EndpointFixture::SetUp();
        treasury = std::make_unique<TreasuryApi>(v2);
    }

    // Held by pointer because the api can only be built once SetUp has run. GoogleTest makes a new
    // fixture object for each test, so no test sees another's api.
    std::unique_ptr<TreasuryApi> treasury;
};

// Serves as both input and expected body for the POST and the PUT, so the account must go out
// exactly as given. That includes the null keys, whereas the voucher inputs below leave their
// empty fields out.
const Json kCashAccountBody = Json::parse(R"({"code":"CB1","name":"Drawer","type":"cashbox",
    "currency":"ILS","bank_name":null,"iban":null,"account_number":null,
    "is_default_for":["cash"],"is_active":true})");

// Expected on the wire as method "cash", amount "10" and cash_account_id 3, with no reference key.
// The number 10 becomes text without a decimal point.
VoucherLineInput cashLine() {
    VoucherLineInput line;
    line.method = "cash";
    line.amount = 10;
    line.cashAccountId = 3;
    line.reference = "";  // empty: left out
    return line;
}

// Covers what a cheque line changes: the expected JSON has a nested cheque object, no
// cash_account_id although one is set here, and the amount 250.1234567 as "250.123457". The same
// line is used again to check isCheque().
VoucherLineInput chequeLine() {
    VoucherLineInput line;
    line.method = "cheque";
    line.amount = 250.1234567;  // seven decimals: rounded to six
    line.cashAccountId = 3;     // a cheque line never sends it
    line.reference = "R-1";
    ChequeInput cheque;
    // Kept as text so that the leading zeros survive; as a number it would become 123.
    cheque.number = "000123";
    cheque.dueDate = "2025-04-30";
    cheque.bankName = "";  // empty: left out
    cheque.drawerName = "Omar";
    line.cheque = cheque;
    return line;
}

// Awaits the call and returns a dummy 0, since the table checks the request that was sent and not
// the result. The draft lives in the coroutine frame, so it outlasts the co_await even if the api
// only refers to it.
QCoro::Task<int> createReceipt(TreasuryApi &api) {
    VoucherDraft draft;
    draft.documentDate = QStringLiteral("2025-03-01");
    // The order matters: the expected body lists the cash line first and the cheque line second,
    // and JSON arrays compare by position.
    draft.lines = {cashLine(), chequeLine()};
    draft.partyId = 40;
    draft.partyRole = QStringLiteral("customer");
    draft.purpose = QStringLiteral("invoice_settlement");
    draft.reference = QStringLiteral("REF");
    // Arabic text, so the case also shows that non-ASCII notes arrive in the body unharmed.
    draft.notes = QStringLiteral("ملاحظة");
    co_await api.createVoucher(TreasuryApi::kReceipts, draft);
    co_return 0;
}

// Leaves the party id, reference and notes unset, and the expected body has none of those keys,
// not even as null. The party role still goes out without a party. The card line likewise shrinks
// to its method and the amount "12.5".
QCoro::Task<int> createExpensePayment(TreasuryApi &api) {
    VoucherDraft draft;
    draft.documentDate = QStringLiteral("2025-03-02");
    VoucherLineInput card;
    card.method = "card";
    card.amount = 12.5;
    draft.lines = {card};
    draft.partyRole = QStringLiteral("supplier");
    draft.purpose = QStringLiteral("expense");
    // Takes the place of a party in this case and is expected as contra_account_id 71; the receipt
    // above does not set it, and its body lacks the key.
    draft.contraAccountId = 71;
    co_await api.createVoucher(TreasuryApi::kPayments, draft);
    co_return 0;
}

// Pairs a settlement that names its amount with one that does not, to show that both forms can
// travel in one request.
QCoro::Task<int> postWithSettlements(TreasuryApi &api) {
    SettlementInput full;
    full.targetType = "sales_invoice";
    full.targetId = 70;
    full.amount = 100;
    // The amount stays unset on purpose. The expected entry has only target_type and target_id 71;
    // writing "0" instead would say something different from giving no amount.
    SettlementInput remainder;
    remainder.targetType = "sales_invoice";
    remainder.targetId = 71;
    std::vector<SettlementInput> settlements = {full, remainder};
    co_await api.postVoucher(TreasuryApi::kReceipts, 9, settlements);
    co_return 0;
}

// Sets each filter the query tests use, so a dropped or misnamed one shows up in the query text.
// Dates are expected as 2025-03-01, and page 2 with 25 rows replaces the defaults of 1 and 50. The
// sort is not set here, yet document_date:desc is still sent.
QCoro::Task<int> vouchersWithEveryFilter(TreasuryApi &api) {
    VoucherListQuery query;
    query.status = QStringLiteral("posted");
    query.partyId = 40;
    query.from = QDate(2025, 3, 1);
    query.to = QDate(2025, 3, 31);
    query.q = QStringLiteral("R-1");
    query.page = 2;
    query.perPage = 25;
    co_await api.vouchers(TreasuryApi::kPayments, query);
    co_return 0;
}

// Mixes set, unset and empty filters: status and party are sent, the unset dates and the empty
// search text are not, and paging falls back to page=1&per_page=50.
QCoro::Task<int> vouchersOfAStatus(TreasuryApi &api) {
    VoucherListQuery query;
    query.status = QStringLiteral("draft");
    query.partyId = 40;
    query.q = QString();  // empty: left out
    co_await api.vouchers(TreasuryApi::kReceipts, query);
    co_return 0;
}

// Fills the optional parts of a transfer as well. Its amounts are expected as JSON numbers (100.0,
// 27.5, 1.0), unlike voucher lines and settlements, which carry amounts as decimal text.
QCoro::Task<int> postedTransferInTwoCurrencies(TreasuryApi &api) {
    FundTransferDraft draft;
    draft.fromCashAccountId = 3;
    draft.toCashAccountId = 4;
    draft.amount = 100;
    draft.toAmount = 27.5;
    draft.feeAmount = 1;
    draft.documentDate = QStringLiteral("2025-03-01");
    draft.notes = QStringLiteral("إيداع");
    draft.post = true;
    co_await api.createFundTransfer(draft);
    co_return 0;
}

// The counterpart with only the needed fields: to_amount, fee_amount, notes and post must all be
// missing from the body, not sent as null, zero or false.
QCoro::Task<int> draftTransfer(TreasuryApi &api) {
    FundTransferDraft draft;
    draft.fromCashAccountId = 3;
    draft.toCashAccountId = 4;
    draft.amount = 12.5;
    draft.documentDate = QStringLiteral("2025-03-01");
    co_await api.createFundTransfer(draft);
    co_return 0;
}

}  // namespace

TEST_F(TreasuryApiTest, SendsEachOperationAsItsRequest) {
    // Paths are written without the /api/v2 prefix. For the body, std::nullopt means that none is
    // sent, which differs from Json::object(): posting a voucher without settlements sends
    // nothing, while a cheque action without a cash account sends an empty object. An empty query
    // text means that no parameters are sent.
    const std::vector<RequestCase<TreasuryApi>> cases = {
        {"cash accounts without arguments send no query", ENDPOINT_CALL(TreasuryApi, cashAccounts()),
         "GET", "/cash-accounts", "", std::nullopt},
        {"cash accounts with inactive ones",
         ENDPOINT_CALL(TreasuryApi, cashAccounts(QStringLiteral("bank"), QStringLiteral("USD"), true)),
         "GET", "/cash-accounts", "type=bank&currency=USD&with_inactive=1", std::nullopt},
        {"new cash account",
         ENDPOINT_CALL(TreasuryApi, saveCashAccount(kCashAccountBody, std::nullopt)), "POST",
         "/cash-accounts", "", kCashAccountBody},
        {"changed cash account",
         ENDPOINT_CALL(TreasuryApi, saveCashAccount(kCashAccountBody, std::int64_t{3})), "PUT",
         "/cash-accounts/3", "", kCashAccountBody},
        {"vouchers without filters", ENDPOINT_CALL(TreasuryApi, vouchers(TreasuryApi::kReceipts)),
         "GET", "/receipts", "sort=document_date:desc&page=1&per_page=50", std::nullopt},
        {"vouchers of a status and party", vouchersOfAStatus, "GET", "/receipts",
         "status=draft&party_id=40&sort=document_date:desc&page=1&per_page=50", std::nullopt},
        {"vouchers with every filter", vouchersWithEveryFilter, "GET", "/payments",
         "status=posted&party_id=40&from=2025-03-01&to=2025-03-31&q=R-1&sort=document_date:desc"
         "&page=2&per_page=25",
         std::nullopt},
        {"voucher", ENDPOINT_CALL(TreasuryApi, voucher(TreasuryApi::kPayments, 9)), "GET",
         "/payments/9", "", std::nullopt},
        {"receipt with a cash and a cheque line", createReceipt, "POST", "/receipts", "",
         Json::parse(R"({"party_id":40,"party_role":"customer","purpose":"invoice_settlement",
             "document_date":"2025-03-01","reference":"REF","notes":"ملاحظة","lines":[
             {"method":"cash","amount":"10","cash_account_id":3},
             {"method":"cheque","amount":"250.123457","reference":"R-1",
              "cheque":{"number":"000123","due_date":"2025-04-30","drawer_name":"Omar"}}]})")},
        {"expense payment without a party", createExpensePayment, "POST", "/payments", "",
         Json::parse(R"({"party_role":"supplier","purpose":"expense","contra_account_id":71,
             "document_date":"2025-03-02","lines":[{"method":"card","amount":"12.5"}]})")},
        {"post without settlements sends no body",
         ENDPOINT_CALL(TreasuryApi, postVoucher(TreasuryApi::kReceipts, 9)), "POST",
         "/receipts/9/post", "", std::nullopt},
        {"post with settlements", postWithSettlements, "POST", "/receipts/9/post", "",
         Json::parse(R"({"settlements":[
             {"target_type":"sales_invoice","target_id":70,"amount":"100"},
             {"target_type":"sales_invoice","target_id":71}]})")},
        {"open documents",
         ENDPOINT_CALL(TreasuryApi, openDocuments(TreasuryApi::kPayments, 40,
                                                  QStringLiteral("supplier"))),
         "GET", "/payments/open-documents/40", "role=supplier", std::nullopt},
        {"cheques due", ENDPOINT_CALL(TreasuryApi, chequesDue(7)), "GET", "/treasury/cheques-due",
         "days=7", std::nullopt},
        {"received cheques due",
         ENDPOINT_CALL(TreasuryApi, chequesDue(30, QStringLiteral("received"))), "GET",
         "/treasury/cheques-due", "days=30&direction=received", std::nullopt},
        {"cheque action without a cash account sends an empty object",
         ENDPOINT_CALL(TreasuryApi, chequeAction(5, QStringLiteral("collect"))), "POST",
         "/cheques/5/collect", "", Json::object()},
        {"deposit into a bank account",
         ENDPOINT_CALL(TreasuryApi, chequeAction(5, QStringLiteral("deposit"), std::int64_t{8})),
         "POST", "/cheques/5/deposit", "", Json{{"cash_account_id", 8}}},
        {"cash position", ENDPOINT_CALL(TreasuryApi, cashPosition()), "GET",
         "/treasury/cash-position", "", std::nullopt},
        {"fund transfers", ENDPOINT_CALL(TreasuryApi, fundTransfers(2)), "GET", "/fund-transfers",
         "page=2&per_page=50", std::nullopt},
        {"fund transfer", ENDPOINT_CALL(TreasuryApi, fundTransfer(6)), "GET", "/fund-transfers/6",
         "", std::nullopt},
        {"posted transfer into another currency", postedTransferInTwoCurrencies, "POST",
         "/fund-transfers", "",
         Json::parse(R"({"from_cash_account_id":3,"to_cash_account_id":4,"amount":100.0,
             "to_amount":27.5,"fee_amount":1.0,"document_date":"2025-03-01","notes":"إيداع",
             "post":true})")},
        {"a draft transfer sends no post key", draftTransfer, "POST", "/fund-transfers", "",
         Json::parse(R"({"from_cash_account_id":3,"to_cash_account_id":4,"amount":12.5,
             "document_date":"2025-03-01"})")},
        {"post transfer", ENDPOINT_CALL(TreasuryApi, postFundTransfer(6)), "POST",
         "/fund-transfers/6/post", "", std::nullopt},
        {"cancel transfer", ENDPOINT_CALL(TreasuryApi, cancelFundTransfer(6, QStringLiteral("x"))),
         "POST", "/fund-transfers/6/cancel", "", Json{{"reason", "x"}}},
    };
    expectRequests(*treasury, cases);
}

// Both input types must write amounts by the same rule: at most six decimals, rounded, with no
// trailing zeros and no bare decimal point.
TEST(VoucherInputs, WriteAmountsAsDecimalText) {
    struct Case {
        const char *name;
        double amount;
        const char *text;
    };
    // The two rounding rows are the delicate ones. 0.1234567 is 123456.7 millionths, which rounds
    // to 123457 and gives "0.123457". -0.0000001 rounds to nothing and must lose its sign too, so
    // "-0" would fail.
    const std::vector<Case> cases = {
        {"whole", 10, "10"},
        {"half", 12.5, "12.5"},
        {"seven decimals round to six", 0.1234567, "0.123457"},
        {"tiny negative is zero", -0.0000001, "0"},
        {"negative", -3.25, "-3.25"},
    };
    for (const Case &row : cases) {
        // Names the row in a failure message, since all rows share the same two checks.
        SCOPED_TRACE(row.name);
        VoucherLineInput line;
        line.method = "transfer";
        line.amount = row.amount;
        // Compares a JSON value with text, so an amount written as a JSON number would fail even
        // if its digits were right.
        EXPECT_EQ(line.toJson()["amount"], row.text);
        SettlementInput settlement;
        settlement.amount = row.amount;
        EXPECT_EQ(settlement.toJson()["amount"], row.text);
    }

    ChequeInput cheque;
    cheque.number = "1";
    cheque.dueDate = "2025-04-30";
    cheque.bankName = "Bank";
    cheque.drawerName = "";
    // Comparing the dumped text also fixes the key order: number, due_date, bank_name. The empty
    // drawer name leaves no key behind.
    EXPECT_EQ(cheque.toJson().dump(),
              R"({"number":"1","due_date":"2025-04-30","bank_name":"Bank"})");
    EXPECT_TRUE(chequeLine().isCheque());
    EXPECT_FALSE(cashLine().isCheque());
}

// Feeds replies with missing fields, numbers written as text and entries of the wrong type.
// Reading must fall back to defaults or skip the entry, not fail the whole call.
TEST_F(TreasuryApiTest, ReadsRepliesWithTheirDefaults) {
    // Three entries go in and two accounts come out, because "x" is no object. The first account
    // lacks type, currency and is_active, and gets cashbox, ILS and true. In is_default_for the
    // number 5 becomes "5", while a bare "card" in place of a list gives an empty list.
    answer("GET", QStringLiteral("/cash-accounts"),
           Json::parse(R"([{"id":3,"name":"Drawer","is_default_for":["cash",5]},
                           {"id":4,"type":"bank","currency":"USD","is_active":false,
                            "is_default_for":"card"},"x"])"));
    const auto accounts = waitOutcome(treasury->cashAccounts());
    // The ASSERT checks stop the test before the value is dereferenced or indexed; with EXPECT it
    // would run on into a missing value or past the end of the list.
    ASSERT_TRUE(accounts.ok());
    ASSERT_EQ(accounts.value->size(), 2u);
    const rest::CashAccount &drawer = (*accounts.value)[0];
    EXPECT_EQ(drawer.type, "cashbox");
    EXPECT_EQ(drawer.currency, "ILS");
    EXPECT_TRUE(drawer.isActive);
    EXPECT_FALSE(drawer.isBank());
    EXPECT_EQ(drawer.isDefaultFor, (std::vector<std::string>{"cash", "5"}));
    EXPECT_TRUE((*accounts.value)[1].isBank());
    EXPECT_FALSE((*accounts.value)[1].isActive);
    EXPECT_TRUE((*accounts.value)[1].isDefaultFor.empty());

    // "1,250" must read as 1250 with its thousands comma, and the unreadable "x" as 0. The stray 2
    // among the lines is dropped, leaving one line. Ids given as text, "5" and "70", still become
    // numbers. The missing status makes it a draft, and the missing exchange rate becomes 1.
    answer("GET", QStringLiteral("/receipts/9"), Json::parse(R"({
        "id":9,"number":"RC-9","total":"1,250","allocated_base":"x","party_id":40,
        "lines":[{"id":1,"amount":"10","cheque_id":"5"},2],
        "settlements":[{"id":1,"target_type":"sales_invoice","target_id":"70","amount":10}]})"));
    const auto read = waitOutcome(treasury->voucher(TreasuryApi::kReceipts, 9));
    ASSERT_TRUE(read.ok());
    const rest::Voucher &voucher = *read.value;
    EXPECT_TRUE(voucher.isDraft());
    EXPECT_FALSE(voucher.isPosted());
    EXPECT_EQ(voucher.currency, "ILS");
    EXPECT_DOUBLE_EQ(voucher.exchangeRate, 1);
    EXPECT_DOUBLE_EQ(voucher.total, 1250);
    EXPECT_DOUBLE_EQ(voucher.allocatedBase, 0);
    ASSERT_EQ(voucher.lines.size(), 1u);
    EXPECT_EQ(voucher.lines[0].method, "cash");
    EXPECT_EQ(voucher.lines[0].currency, "ILS");
    EXPECT_EQ(voucher.lines[0].chequeId, 5);
    ASSERT_EQ(voucher.settlements.size(), 1u);
    EXPECT_EQ(voucher.settlements[0].targetId, 70);

    // The first cheque has neither direction nor status and must read as received and in_hand; the
    // second names its direction, so the default must not override it. The answer is set for the
    // bare path, although the call adds a days parameter.
    answer("GET", QStringLiteral("/treasury/cheques-due"),
           Json::parse(R"([{"id":5,"number":"000123","overdue_days":"3"},
                           {"id":6,"direction":"issued","status":"presented"}])"));
    const auto cheques = waitOutcome(treasury->chequesDue(15));
    ASSERT_TRUE(cheques.ok());
    ASSERT_EQ(cheques.value->size(), 2u);
    EXPECT_TRUE((*cheques.value)[0].isReceived());
    EXPECT_EQ((*cheques.value)[0].status, "in_hand");
    EXPECT_EQ((*cheques.value)[0].overdueDays, 3);
    EXPECT_FALSE((*cheques.value)[1].isReceived());

    // The reply carries an events list besides the cheque's own fields, which must not disturb the
    // reading; the currency it lacks becomes ILS.
    answer("POST", QStringLiteral("/cheques/5/clear"),
           Json::parse(R"({"id":5,"number":"000123","events":[{"event":"clear"}]})"));
    const auto cheque = waitOutcome(treasury->chequeAction(5, QStringLiteral("clear")));
    ASSERT_TRUE(cheque.ok());
    EXPECT_EQ(cheque.value->id, 5);
    EXPECT_EQ(cheque.value->currency, "ILS");

    // Balances with thousands commas read as plain numbers, and the missing total of open issued
    // cheques reads as 0.
    answer("GET", QStringLiteral("/treasury/cash-position"),
           Json::parse(R"({"accounts":[{"id":3,"balance":"1,000"}],"total_base":"1,000"})"));
    const auto position = waitOutcome(treasury->cashPosition());
    ASSERT_TRUE(position.ok());
    ASSERT_EQ(position.value->accounts.size(), 1u);
    EXPECT_EQ(position.value->accounts[0].type, "cashbox");
    EXPECT_DOUBLE_EQ(position.value->accounts[0].balance, 1000);
    EXPECT_DOUBLE_EQ(position.value->totalBase, 1000);
    EXPECT_DOUBLE_EQ(position.value->chequesIssuedOpenBase, 0);

    // Dates have no default: the missing document_date stays unset while the given due_date is
    // present. The missing currency does get one, ILS.
    answer("GET", QStringLiteral("/receipts/open-documents/40"),
           Json::parse(R"([{"target_type":"sales_invoice","target_id":70,"remaining":"40.5",
                            "due_date":"2025-04-01"}])"));
    const auto open = waitOutcome(
        treasury->openDocuments(TreasuryApi::kReceipts, 40, QStringLiteral("customer")));
    ASSERT_TRUE(open.ok());
    ASSERT_EQ(open.value->size(), 1u);
    EXPECT_DOUBLE_EQ((*open.value)[0].remaining, 40.5);
    EXPECT_EQ((*open.value)[0].currency, "ILS");
    ASSERT_TRUE((*open.value)[0].dueDate.has_value());
    EXPECT_FALSE((*open.value)[0].documentDate.has_value());
}

TEST_F(TreasuryApiTest, ReadsTransfersAndTheirStatus) {
    // Unlike answer(), enqueue takes the full path with its /api/v2 prefix. It is used here
    // because the list comes as a page with its paging numbers, not as bare data.
    api.enqueue("GET", QStringLiteral("/api/v2/fund-transfers"),
                StandInReply::page(Json::parse(R"([{"id":6,"amount":"12.5","to_amount":null},
                                                    {"id":7,"status":"posted","to_amount":"27.5"}])"),
                                   1, 50, 2, 1));
    const auto page = waitOutcome(treasury->fundTransfers(1));
    ASSERT_TRUE(page.ok());
    ASSERT_EQ(page.value->data.size(), 2u);
    EXPECT_EQ(page.value->data[0].status, "draft");
    EXPECT_EQ(page.value->data[0].currency, "ILS");
    // A null to_amount must stay unset and not become 0, so that a transfer without a second
    // amount differs from one whose second amount is zero.
    EXPECT_FALSE(page.value->data[0].toAmount.has_value());
    EXPECT_EQ(page.value->data[1].toAmount, 27.5);

    // Cancelling yields only the status text from the reply. The same route is answered twice,
    // each time just before its call: first with a status, then with an empty object, which must
    // still succeed and give an empty text.
    answer("POST", QStringLiteral("/fund-transfers/6/cancel"), {{"status", "cancelled"}});
    EXPECT_EQ(waitOutcome(treasury->cancelFundTransfer(6, QStringLiteral("x"))).value,
              QStringLiteral("cancelled"));
    answer("POST", QStringLiteral("/fund-transfers/6/cancel"), Json::object());
    EXPECT_EQ(waitOutcome(treasury->cancelFundTransfer(6, QStringLiteral("x"))).value, QString());

    // Data that is no object reads as a transfer with every default.
    answer("POST", QStringLiteral("/fund-transfers/6/post"), "posted");
    EXPECT_EQ(*waitOutcome(treasury->postFundTransfer(6)).value, rest::FundTransfer());
}

// A refused action must reach the caller as an apiError with its status code. The reply holds a
// code and three values, and the expected Arabic message has the number and both states filled in,
// here for a cheque that is already deposited.
TEST_F(TreasuryApiTest, PassesServerErrorsOnUnchanged) {
    api.enqueue("POST", QStringLiteral("/api/v2/cheques/5/deposit"),
                StandInReply::error(409, QStringLiteral("ERR_CHEQUE_TRANSITION"), QString(),
                                    {{"number", "000123"}, {"from", "deposited"}, {"to", "deposited"}}));
    const auto outcome = waitOutcome(treasury->chequeAction(5, QStringLiteral("deposit")));
    // Has to be an ASSERT, because the next checks dereference the error.
    ASSERT_TRUE(outcome.apiError.has_value());
    EXPECT_EQ(outcome.apiError->statusCode(), 409);
    EXPECT_EQ(outcome.apiError->message(),
              QStringLiteral("لا يمكن نقل الشيك 000123 من الحالة deposited إلى deposited."));
}

// Reads each model from JSON and writes it back, expecting the same keys and numbers. Null entries
// are part of the samples, so an unset field has to keep its key here, unlike in the request
// inputs, which drop it.
TEST(TreasuryModels, RoundTripKeepsKeysAndNumbers) {
    // Samples work best with values that differ from the defaults. The cash account is an inactive
    // USD bank, so a field that got lost and fell back to cashbox, ILS or active would show up as
    // a difference.
    expectRoundTrips({
        {"cash account", roundTripOf<rest::CashAccount>,
         R"({"id":4,"name":"Bank","code":"BK","type":"bank","currency":"USD","bank_name":"B",
             "iban":"PS00","account_number":"123","is_default_for":["transfer","card"],
             "is_active":false})"},
        {"voucher", roundTripOf<rest::Voucher>,
         R"({"id":9,"number":"RC-9","status":"posted","document_date":"2025-03-01",
             "party_name":"A","purpose":"advance","currency":"USD","exchange_rate":3.65,
             "total":100.0,"total_base":365.0,"allocated_base":0.0,"unallocated_base":365.0,
             "reference":null,"notes":null,"cancel_reason":null,
             "lines":[{"id":1,"method":"cheque","cash_account_id":null,"currency":"USD",
                       "amount":100.0,"fee_amount":0.5,"cheque_id":5,"reference":"R"}],
             "settlements":[{"id":1,"target_type":"sales_invoice","target_id":70,"amount":10.0}]})"},
        {"open document", roundTripOf<rest::OpenDocument>,
         R"({"target_type":"purchase_invoice","target_id":12,"number":"PI-12",
             "document_date":"2025-03-01","due_date":null,"currency":"ILS","grand_total":100.0,
             "remaining":40.5})"},
        {"cheque due", roundTripOf<rest::ChequeDue>,
         R"({"id":5,"number":"000123","direction":"issued","bank_name":null,"drawer_name":"Omar",
             "amount":250.0,"currency":"ILS","due_date":"2025-04-30","status":"issued",
             "overdue_days":2})"},
        {"cheque", roundTripOf<rest::Cheque>, R"({"id":5,"currency":"JOD"})"},
        {"cash position", roundTripOf<rest::CashPosition>,
         R"({"accounts":[{"id":3,"name":"Drawer","code":null,"type":"cashbox","currency":"ILS",
             "balance":1000.0,"balance_base":1000.0}],"total_base":1000.0,
             "cheques_in_hand_base":250.0,"cheques_issued_open_base":0.0})"},
        {"fund transfer", roundTripOf<rest::FundTransfer>,
         R"({"id":6,"number":"FT-6","status":"posted","document_date":"2025-03-01",
             "from_cash_account_id":3,"to_cash_account_id":4,"currency":"ILS","amount":100.0,
             "to_currency":"USD","to_amount":27.5,"fee_amount":1.0,"notes":null})"},
    });
}

}  // namespace kelu
