#include "data/services/device_services_fixture.h"

#include "core/l10n/connection_texts.h"
#include "core/l10n/shift_texts.h"
#include "data/services/shift_service.h"

namespace kelu {

namespace {

class ShiftServiceTest : public DeviceServicesFixture {
protected:
    // The base set-up has to run first, because the sign-in, the auth object and the v2 client
    // used below all come from it. The sign-in and openPos come before the service is built, so
    // each test starts with a device session already in place.
    void SetUp() override {
        DeviceServicesFixture::SetUp();
        signIn();
        valueOf(auth->openPos());
        // The lambda reads cashAccount when the service asks for it, not when the service is
        // built. A test can therefore change or reset the account after set-up and still affect
        // the next request.
        service = std::make_unique<ShiftService>(v2, [this] { return cashAccount; });
    }

    // Looks only at the first session of the newest sync request, so it describes the latest open
    // or close that was sent. It answers a null JSON value when nothing has been posted yet.
    Json lastAction() const {
        const auto posts = api.requestsTo("POST", QStringLiteral("/api/v2/pos/sync"));
        if (posts.isEmpty()) return Json();
        return posts.last().json()["sessions"][0];
    }

    // The id expected as cash_account_id in an open request. An empty value stands for a cashier
    // who has no cash account.
    std::optional<std::int64_t> cashAccount = 12;
    std::unique_ptr<ShiftService> service;
};

TEST_F(ShiftServiceTest, OpenThenCloseAShift) {
    EXPECT_FALSE(valueOf(service->current()).has_value());

    // The float 150 travels as the text "150.0" and comes back as a number in the summary. The
    // close below sends 137.5 as "137.5" in the same way.
    const ShiftWithSummary opened = valueOf(service->open(150));
    const Json open = lastAction();
    EXPECT_EQ(open["action"], "open");
    EXPECT_EQ(open["opening_float"], "150.0");
    EXPECT_EQ(open["cash_account_id"], 12);
    // An open names no session, because none exists yet. It carries a new 36-character client uuid
    // instead, and the close must send that same value as its session_uuid so that the server can
    // match the two.
    EXPECT_FALSE(open.contains("session_uuid"));
    EXPECT_EQ(open["client_uuid"].get<std::string>().size(), 36u);
    EXPECT_TRUE(opened.first.isOpen);
    EXPECT_EQ(opened.first.clientUuid, QString::fromStdString(open["client_uuid"]));
    EXPECT_DOUBLE_EQ(opened.second.openingFloat, 150);
    const StandInRequest sync = api.requestsTo("POST", QStringLiteral("/api/v2/pos/sync")).last();
    EXPECT_TRUE(sync.header("Idempotency-Key").has_value());
    EXPECT_TRUE(sync.header("X-Device-Token").has_value());
    EXPECT_TRUE(sync.header("Authorization").has_value());

    // Counting 137.5 against an opening float of 150, with no sales in between, gives 137.5 - 150
    // = -12.5. A negative over/short therefore means that cash is missing.
    const ShiftWithSummary closed = valueOf(service->close(137.5));
    const Json close = lastAction();
    EXPECT_EQ(close["action"], "close");
    EXPECT_EQ(close["counted_cash"], "137.5");
    EXPECT_EQ(close["session_uuid"], open["client_uuid"]);
    // The cash account belongs to the open request only; the close refers to the session and
    // repeats nothing else about it.
    EXPECT_FALSE(close.contains("cash_account_id"));
    EXPECT_FALSE(closed.first.isOpen);
    EXPECT_EQ(closed.first.id, opened.first.id);
    EXPECT_EQ(closed.first.countedCash, 137.5);
    EXPECT_EQ(closed.first.overShort, -12.5);
    EXPECT_FALSE(valueOf(service->current()).has_value());
}

TEST_F(ShiftServiceTest, ARejectedOpenShowsTheServersMessageAndNoOlderShift) {
    const ShiftWithSummary first = valueOf(service->open(100));
    // The tenant refuses a second open on the same device. The service must report this as an
    // error and not answer with the shift that is already open, which a plain look at the current
    // shift would return.
    auto outcome = waitOutcome(service->open(50));
    ASSERT_TRUE(outcome.apiError.has_value());
    EXPECT_EQ(outcome.apiError->statusCode(), 422);
    EXPECT_EQ(outcome.apiError->message(), QStringLiteral("A shift is already open on this device"));
    // The shift that is open is still the first one, untouched.
    EXPECT_EQ(valueOf(service->current())->first.id, first.first.id);

    // A rejection without a message.
    api.enqueue("POST", QStringLiteral("/api/v2/pos/sync"),
                StandInReply::ok(Json{{"results", Json::array({Json{{"status", "rejected"}}})}}));
    // The queued reply succeeds as an HTTP answer, and the refusal sits only in the status of its
    // results entry. The service has to inspect the results, and it uses the generic text when the
    // entry has no message.
    auto bare = waitOutcome(service->open(50));
    ASSERT_TRUE(bare.apiError.has_value());
    EXPECT_EQ(bare.apiError->message(), ConnectionTexts::genericError());
}

// An empty object holds no results, so nothing in the reply says the open was refused. The queued
// reply also kept the tenant from creating a shift, so no current shift is found afterwards, and
// that must end in an error instead of an empty shift.
TEST_F(ShiftServiceTest, OpenWithoutAnyShiftAfterwardsFails) {
    api.enqueue("POST", QStringLiteral("/api/v2/pos/sync"), StandInReply::ok(Json::object()));
    auto outcome = waitOutcome(service->open(10));
    ASSERT_TRUE(outcome.apiError.has_value());
    EXPECT_EQ(outcome.apiError->message(), ConnectionTexts::genericError());
}

TEST_F(ShiftServiceTest, ACashierWithoutCashAccountSendsNone) {
    // Without an account the key is left out altogether; it is not sent as null.
    cashAccount.reset();
    valueOf(service->open(12.5));
    EXPECT_FALSE(lastAction().contains("cash_account_id"));
    EXPECT_EQ(lastAction()["opening_float"], "12.5");
}

TEST_F(ShiftServiceTest, CloseRefusals) {
    // No shift open: the server rejects the close with its message.
    auto noShift = waitOutcome(service->close(10));
    ASSERT_TRUE(noShift.apiError.has_value());
    EXPECT_EQ(noShift.apiError->statusCode(), 422);
    EXPECT_EQ(noShift.apiError->message(), QStringLiteral("No open shift to close"));
    // The close was still sent although no shift was known, just without a session_uuid. The
    // decision to refuse it is left to the server.
    EXPECT_FALSE(lastAction().contains("session_uuid"));

    // Rejected without a message.
    api.enqueue("POST", QStringLiteral("/api/v2/pos/sync"),
                StandInReply::ok(Json{{"results", Json::array({7, Json{{"status", "rejected"}}})}}));
    // The first results entry is the number 7, not an object. It has to be skipped without
    // failing, so that the rejected entry behind it is still found.
    auto bare = waitOutcome(service->close(10));
    ASSERT_TRUE(bare.apiError.has_value());
    EXPECT_EQ(bare.apiError->message(), ShiftTexts::shiftCloseFailed());

    // Accepted without results, but the server lists no session and none was known.
    api.enqueue("POST", QStringLiteral("/api/v2/pos/sync"), StandInReply::ok(Json::object()));
    // The queued reply itself is a success, so the 422 checked here is not taken from it. With no
    // session to answer, the service reports the close as failed.
    auto unknown = waitOutcome(service->close(10));
    ASSERT_TRUE(unknown.apiError.has_value());
    EXPECT_EQ(unknown.apiError->statusCode(), 422);
    EXPECT_EQ(unknown.apiError->message(), ShiftTexts::shiftCloseFailed());
}

// The open reaches the tenant, but the close is answered by the queued empty object. With no
// results to read, the service asks for a short list of five recent sessions and answers with the
// tenant's newest one.
TEST_F(ShiftServiceTest, CloseWithoutResultsAnswersTheMostRecentSession) {
    valueOf(service->open(20));
    api.enqueue("POST", QStringLiteral("/api/v2/pos/sync"), StandInReply::ok(Json::object()));
    const ShiftWithSummary answered = valueOf(service->close(20));
    EXPECT_EQ(answered.first.id, asInt(tenant->sessions.back()["id"]));
    const StandInRequest list = api.requestsTo("GET", QStringLiteral("/api/v2/pos/sessions")).last();
    EXPECT_EQ(list.query, QStringLiteral("page=1&per_page=5"));
}

TEST_F(ShiftServiceTest, SessionRowMapping) {
    // One session row and what must be read from it. The optional fields tell a missing amount
    // from an amount of zero, while the receipts are a plain number that falls back to 0.
    struct Case {
        const char *name;
        Json row;
        bool open;
        std::optional<double> overShort;
        std::optional<double> expected;
        double cashReceipts;
    };
    // The status must be exactly "open", so "OPEN" counts as closed. Amounts may be numbers or
    // numeric texts: "150.50" reads as 150.5, while "abc" leaves the expected cash empty and "x"
    // leaves the receipts at 0.
    const std::vector<Case> cases = {
        {"open", Json{{"id", 1}, {"status", "open"}, {"expected_cash", 150}}, true, std::nullopt, 150, 0},
        {"closed", Json{{"id", 2}, {"status", "closed"}, {"difference", -3}}, false, -3, std::nullopt, 0},
        {"other text", Json{{"id", 3}, {"status", "OPEN"}}, false, std::nullopt, std::nullopt, 0},
        {"amounts as texts", Json{{"id", 4}, {"status", "open"}, {"expected_cash", "150.50"}, {"cash_receipts", "20"}},
         true, std::nullopt, 150.5, 20},
        {"unreadable amounts", Json{{"id", 5}, {"status", "open"}, {"expected_cash", "abc"}, {"cash_receipts", "x"}},
         true, std::nullopt, std::nullopt, 0},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        const ShiftWithSummary pair = ShiftService::pairOf(row.row);
        EXPECT_EQ(pair.first.isOpen, row.open);
        EXPECT_EQ(pair.first.overShort, row.overShort);
        EXPECT_EQ(pair.first.expectedCash, row.expected);
        EXPECT_DOUBLE_EQ(pair.second.cashReceipts, row.cashReceipts);
    }
    // A shift JSON of its own, without "is_open", reads "status" 1 as open.
    EXPECT_TRUE(rest::CashShift::fromJson(Json{{"status", 1}}).isOpen);
    // The text "1" counts like the number 1, and 2 reads as not open. Session rows differ, as
    // there the status is a word.
    EXPECT_TRUE(rest::CashShift::fromJson(Json{{"status", "1"}}).isOpen);
    EXPECT_FALSE(rest::CashShift::fromJson(Json{{"status", 2}}).isOpen);
}

TEST_F(ShiftServiceTest, DetailFallsBackToTheRecentSessions) {
    const ShiftWithSummary opened = valueOf(service->open(40));
    const rest::ShiftDetail direct = valueOf(service->byId(opened.first.id));
    EXPECT_EQ(direct.shift.id, opened.first.id);
    EXPECT_DOUBLE_EQ(direct.summary.openingFloat, 40);

    // With the detail endpoint off, the same lookup has to find the shift in a list of up to 100
    // sessions. That list gives the shift itself but no documents, so the invoices stay empty.
    tenant->detailEndpoint = false;
    const rest::ShiftDetail fallback = valueOf(service->byId(opened.first.id));
    EXPECT_EQ(fallback.shift.id, opened.first.id);
    EXPECT_TRUE(fallback.invoices.empty());
    EXPECT_EQ(api.requestsTo("GET", QStringLiteral("/api/v2/pos/sessions")).last().query,
              QStringLiteral("page=1&per_page=100"));

    // The id is in neither the detail endpoint nor the list, so the fallback ends in a 404 with
    // the service's own Arabic text, which says that the shift does not exist.
    auto missing = waitOutcome(service->byId(9999));
    ASSERT_TRUE(missing.apiError.has_value());
    EXPECT_EQ(missing.apiError->statusCode(), 404);
    EXPECT_EQ(missing.apiError->message(), QStringLiteral("الوردية غير موجودة"));

    // Any other failure is passed on.
    api.enqueue("GET", QStringLiteral("/api/v2/pos/sessions/5"),
                StandInReply::error(403, QStringLiteral("ERR_FORBIDDEN"), QStringLiteral("no")));
    // Only a missing detail leads to the session list. A 403 must reach the caller as it is, or a
    // lack of permission would look like a missing shift.
    auto forbidden = waitOutcome(service->byId(5));
    ASSERT_TRUE(forbidden.apiError.has_value());
    EXPECT_EQ(forbidden.apiError->statusCode(), 403);
}

TEST(ShiftDetail, DocumentsAndReceiptGrouping) {
    const Json json = {
        {"shift", {{"id", 9}, {"is_open", false}}},
        {"counts", "bad"},
        {"invoices", Json::array({Json{{"id", 1}, {"grand_total", nullptr}, {"total", 25}},
                                  Json{{"id", 2}, {"amount", "12.5"}, {"order_type", " dine_in "},
                                       {"table", " 4 "}, {"is_tip", "true"}}, 3})},
        {"receipts", Json::array({Json{{"id", 10}, {"invoice_id", 1}},
                                  Json{{"id", 11}, {"invoice_id", 77}},
                                  Json{{"id", 12}, {"invoice_id", nullptr}},
                                  Json{{"id", 13}, {"invoice_id", 1}, {"is_tip", true}}})},
        {"returns", "none"},
    };
    // Parts of the wrong type must not make the whole detail fail. The text under "counts" gives a
    // count of 0 even though two invoices are read, the stray 3 among the invoices is dropped, and
    // "returns" becomes an empty list.
    const rest::ShiftDetail detail = rest::ShiftDetail::fromJson(json);
    EXPECT_EQ(detail.invoiceCount, 0);
    ASSERT_EQ(detail.invoices.size(), 2u);
    // A null grand_total passes on to the next key, so the first invoice reads 25 from "total".
    // The second has only "amount", whose text "12.5" reads as a number.
    EXPECT_DOUBLE_EQ(detail.invoices[0].total, 25);
    EXPECT_DOUBLE_EQ(detail.invoices[1].total, 12.5);
    EXPECT_EQ(detail.invoices[1].orderType, QStringLiteral("DINE_IN"));
    EXPECT_EQ(detail.invoices[1].table, QStringLiteral("4"));
    // The text "true" is not taken as a tip; receipt 13 further down carries a real JSON true and
    // is.
    EXPECT_FALSE(detail.invoices[1].isTip);
    EXPECT_FALSE(detail.invoices[0].table.has_value());
    EXPECT_TRUE(detail.returns.empty());

    // Receipts 10 and 13 both name invoice 1, which is in this shift, so they form the single
    // group in their original order. Receipt 11 names invoice 77, which is not in the list, and
    // must not create a group of its own.
    const auto byInvoice = detail.receiptsByInvoice();
    ASSERT_EQ(byInvoice.size(), 1u);
    ASSERT_EQ(byInvoice.at(1).size(), 2u);
    EXPECT_EQ(byInvoice.at(1)[0].id, 10);
    EXPECT_TRUE(byInvoice.at(1)[1].isTip);
    // The receipts left over from the grouping: of four, two are grouped and two stand alone, so
    // none is lost or shown twice.
    const auto standalone = detail.standaloneReceipts();
    ASSERT_EQ(standalone.size(), 2u);
    EXPECT_EQ(standalone[0].id, 11);  // an invoice of another shift
    EXPECT_EQ(standalone[1].id, 12);
}

TEST(ShiftDocument, ReadsLenientlyAndKeepsAZeroInvoiceId) {
    const rest::ShiftDocument document = rest::ShiftDocument::fromJson(Json::parse(R"({
        "id":"7","doc_number":12,"customer_name":"","grand_total":"30.5","total":9,"status":2.9,
        "created_at":"2025-03-05T08:00:00Z","payment_method":"card","invoice_id":0,
        "table":"  ","order_type":" takeaway","order_number":" 15 ","invoice_number":null,
        "is_tip":1})"));
    // Ids and amounts may come as texts and a document number as a number. The status 2.9 is cut
    // to 2, not rounded to 3.
    EXPECT_EQ(document.id, 7);
    EXPECT_EQ(document.docNumber, QStringLiteral("12"));
    EXPECT_FALSE(document.customerName.has_value());
    EXPECT_DOUBLE_EQ(document.total, 30.5);
    EXPECT_EQ(document.status, 2);
    ASSERT_TRUE(document.createdAt.has_value());
    // The hour is compared in UTC, so the result does not depend on the time zone of the machine
    // running the test.
    EXPECT_EQ(document.createdAt->toUTC().time().hour(), 8);
    EXPECT_EQ(document.paymentMethod, QStringLiteral("card"));
    // An invoice id of 0 is kept as a value; only null, as in the last check of this test, means
    // that there is none.
    EXPECT_EQ(document.invoiceId, 0);
    // Texts are trimmed first, and one that is then empty counts as absent. That is why the table
    // of two spaces has no value, while " 15 " becomes "15".
    EXPECT_FALSE(document.table.has_value());
    EXPECT_EQ(document.orderType, QStringLiteral("TAKEAWAY"));
    EXPECT_EQ(document.orderNumber, QStringLiteral("15"));
    EXPECT_FALSE(document.invoiceNumber.has_value());
    EXPECT_FALSE(document.isTip);

    // A total that is no number reads 0, without falling back to the next key.
    EXPECT_DOUBLE_EQ(rest::ShiftDocument::fromJson(Json{{"grand_total", "n/a"}, {"total", 9}}).total, 0);
    // With neither grand_total nor total present, the amount is used.
    EXPECT_DOUBLE_EQ(rest::ShiftDocument::fromJson(Json{{"amount", 4}}).total, 4);
    EXPECT_FALSE(rest::ShiftDocument::fromJson(Json{{"invoice_id", nullptr}}).invoiceId.has_value());
}

}  // namespace

}  // namespace kelu
