// PurchasingApi against the tenant stand-in: the requests it sends and how it reads the
// replies.
#include "data/api/endpoint_fixture.h"

#include "data/api/purchasing/purchasing_api.h"

#include <gtest/gtest.h>

namespace kelu {

using rest::DocLineInput;

namespace {

// Runs PurchasingApi calls against replies set up in advance. One test passes a table of calls to
// expectRequests and compares the requests they cause. The other registers a reply first, then
// runs the call through waitOutcome and checks the parsed result, so the reply must be in place
// before the call.
class PurchasingApiTest : public EndpointFixture {
protected:
    // The base set-up has to run first, because v2 belongs to the base fixture and is handed to
    // the API here.
    void SetUp() override {
        EndpointFixture::SetUp();
        purchasing = std::make_unique<PurchasingApi>(v2);
    }

    // Held by pointer because GoogleTest constructs the fixture before SetUp runs, so the API
    // cannot be built along with the fixture.
    std::unique_ptr<PurchasingApi> purchasing;
};

// One line with its optional fields set and one with only item and quantity. Both go with
// kPurchaseLinesJson, so a change to a value here needs the same change there.
std::vector<DocLineInput> purchaseLines() {
    DocLineInput full;
    full.itemId = 5;
    full.qty = 2.5;
    full.itemUnitId = 9;
    full.unitPrice = 99;  // a purchase line never sends it
    full.unitCost = 12.345678;
    full.discountPercent = 10;
    // Less than half of 0.0001, so it rounds to zero. The field is still sent, as "0".
    full.discountAmount = 0.00004;
    full.originLineId = 44;
    DocLineInput bare;
    bare.itemId = 6;
    bare.qty = 1.0000004;
    return {full, bare};
}

// Ids stay JSON numbers while quantities, costs and discounts are texts. The cost 12.345678 is cut
// to four decimals as "12.3457", and 1.0000004 becomes "1". Unset fields of the second line are
// missing, except discount_percent, which is sent as "0".
const char *const kPurchaseLinesJson = R"([
    {"item_id":5,"qty":"2.5","item_unit_id":9,"unit_cost":"12.3457","discount_percent":"10",
     "discount_amount":"0","origin_line_id":44},
    {"item_id":6,"qty":"1","discount_percent":"0"}])";

// A coroutine of its own, so that the header and lines live in its frame until the awaited request
// is done.
QCoro::Task<int> createInvoice(PurchasingApi &api) {
    Json header = {{"party_id", 3}, {"supplier_reference", "S-1"}};
    co_await api.create(PurchasingApi::kInvoices, header, purchaseLines());
    co_return 0;
}

// A return names its origin twice: the document in the header (70) and the line in origin_line_id
// (44).
QCoro::Task<int> updateReturn(PurchasingApi &api) {
    Json header = {{"origin_type", "purchase_invoice"}, {"origin_id", 70}};
    co_await api.update(PurchasingApi::kReturns, 8, header, purchaseLines());
    co_return 0;
}

// perPage is left alone, so the per_page=50 expected for this call comes from the query's own
// default.
QCoro::Task<int> listWithEveryFilter(PurchasingApi &api) {
    PurchaseListQuery query;
    query.status = QStringLiteral("draft");
    query.partyId = 3;
    query.from = QDate(2025, 1, 1);
    query.to = QDate(2025, 1, 31);
    query.q = QStringLiteral("فاتورة");
    query.page = 4;
    co_await api.list(PurchasingApi::kInvoices, query);
    co_return 0;
}

}  // namespace

// Without filters the list still sends its sort order and page size but no page number. Posting
// has no body, while cancelling carries the reason.
TEST_F(PurchasingApiTest, SendsEachOperationAsItsRequest) {
    const Json lines = Json::parse(kPurchaseLinesJson);
    const std::vector<RequestCase<PurchasingApi>> cases = {
        {"list without filters", ENDPOINT_CALL(PurchasingApi, list(PurchasingApi::kReturns)),
         "GET", "/purchase-returns", "sort=document_date:desc&per_page=50", std::nullopt},
        {"list with every filter", listWithEveryFilter, "GET", "/purchase-invoices",
         "status=draft&party_id=3&from=2025-01-01&to=2025-01-31&q=فاتورة"
         "&sort=document_date:desc&page=4&per_page=50",
         std::nullopt},
        {"show", ENDPOINT_CALL(PurchasingApi, show(PurchasingApi::kInvoices, 7)), "GET",
         "/purchase-invoices/7", "", std::nullopt},
        {"create: lines as decimal texts", createInvoice, "POST", "/purchase-invoices", "",
         Json{{"party_id", 3}, {"supplier_reference", "S-1"}, {"lines", lines}}},
        {"update", updateReturn, "PUT", "/purchase-returns/8", "",
         Json{{"origin_type", "purchase_invoice"}, {"origin_id", 70}, {"lines", lines}}},
        {"post", ENDPOINT_CALL(PurchasingApi, post(PurchasingApi::kInvoices, 7)), "POST",
         "/purchase-invoices/7/post", "", std::nullopt},
        {"cancel",
         ENDPOINT_CALL(PurchasingApi, cancel(PurchasingApi::kInvoices, 7, QStringLiteral("dup"))),
         "POST", "/purchase-invoices/7/cancel", "", Json{{"reason", "dup"}}},
    };
    expectRequests(*purchasing, cases);
}

// Fields that are missing or have the wrong shape must fall back to defaults instead of failing
// the whole reply.
TEST_F(PurchasingApiTest, ReadsRepliesWithTheirDefaults) {
    // enqueue takes the full path with /api/v2, while answer further down is given the path
    // without it. The numbers after the list are current page, page size, total and last page.
    api.enqueue("GET", QStringLiteral("/api/v2/purchase-invoices"),
                StandInReply::page(Json::parse(R"([{"id":1,"lines":{"id":1}},
                                                   {"id":2,"status":"posted","posted_at":"2025-02-01T10:00:00Z"}])"),
                                   1, 50, 2, 1));
    const auto page = waitOutcome(purchasing->list(PurchasingApi::kInvoices));
    ASSERT_TRUE(page.ok());
    ASSERT_EQ(page.value->data.size(), 2u);
    const rest::PurchaseDoc &first = page.value->data[0];
    // The first entry has no status, and a document without one counts as a draft.
    EXPECT_TRUE(first.isDraft());
    EXPECT_EQ(first.currency, "ILS");
    EXPECT_EQ(first.settlementStatus, "unpaid");
    EXPECT_TRUE(first.lines.empty());  // "lines" that is no list
    EXPECT_TRUE(page.value->data[1].isPosted());
    ASSERT_TRUE(page.value->data[1].postedAt.has_value());
    EXPECT_EQ(page.value->data[1].postedAt->toUTC(),
              QDateTime(QDate(2025, 2, 1), QTime(10, 0), Qt::UTC));

    // Numbers sent as texts are read as numbers, so "5" gives 5 and "2.5" gives 2.5. An empty
    // batch_no reads as unset, not as an empty text.
    answer("POST", QStringLiteral("/purchase-invoices/9/post"),
           Json::parse(R"({"id":9,"lines":[{"item_id":"5","qty":"2.5","batch_no":""}]})"));
    const auto posted = waitOutcome(purchasing->post(PurchasingApi::kInvoices, 9));
    ASSERT_TRUE(posted.ok());
    ASSERT_EQ(posted.value->lines.size(), 1u);
    EXPECT_EQ(posted.value->lines[0].itemId, 5);
    EXPECT_DOUBLE_EQ(posted.value->lines[0].qty, 2.5);
    EXPECT_FALSE(posted.value->lines[0].batchNo.has_value());

    // Cancelling yields only the status text of the reply, not a document.
    answer("POST", QStringLiteral("/purchase-invoices/9/cancel"), {{"status", "cancelled"}});
    EXPECT_EQ(waitOutcome(purchasing->cancel(PurchasingApi::kInvoices, 9, QStringLiteral("x"))).value,
              QStringLiteral("cancelled"));
}

}  // namespace kelu
