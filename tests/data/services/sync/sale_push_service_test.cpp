// The POS screens' side of the upload: standalone receipts and cancelling invoices.
#include "sales_push_fixture.h"

namespace kelu {

namespace {

// Adds two shortcuts to the upload fixture: one brings an invoice to the state "sent", the other
// cancels and waits for the answer.
class SalePushTest : public SalesPushFixture {
protected:
    // An invoice the server holds (pushed through the stand-in).
    SaleInvoice sentInvoice(const QString &uuid) {
        save(invoice(uuid, 0));
        EXPECT_TRUE(valueOf(salePush->pushPending()).ok());
        // The row is read again after the push, because the server's id and the synced mark are
        // set in the database and not in the data that was saved.
        SaleInvoice sent = row(uuid);
        EXPECT_TRUE(sent.synced);
        return sent;
    }

    // An empty answer means that the invoice is cancelled. Otherwise the text is the message to
    // show, and the invoice has not been cancelled.
    std::optional<QString> cancel(const SaleInvoice &invoice) {
        return valueOf(salePush->cancelInvoice(invoice));
    }
};

StandInReply refusal(const char *code, const char *message) {
    return StandInReply::error(422, QString::fromLatin1(code), QString::fromLatin1(message));
}

} // namespace

TEST_F(SalePushTest, ASentInvoiceIsCancelledOnTheServerFirst) {
    const SaleInvoice sent = sentInvoice(QStringLiteral("inv-1"));
    EXPECT_EQ(cancel(sent), std::nullopt);
    EXPECT_EQ(row("inv-1").status, "cancelled");
    EXPECT_EQ(tenant->invoiceStatus[*sent.systemId], "cancelled");
    ASSERT_EQ(tenant->cancelBodies.size(), 1u);
    // The server is given a fixed Arabic reason, which says that the cancellation came from the
    // point of sale.
    EXPECT_EQ(tenant->cancelBodies[0], Json({{"reason", "إلغاء من نقطة البيع"}}));
}

TEST_F(SalePushTest, AStatusRefusalCountsAsCancelledOnlyWhenTheServersCopyIs) {
    const SaleInvoice sent = sentInvoice(QStringLiteral("inv-1"));
    const std::int64_t id = *sent.systemId;
    tenant->cancelVerdict = [](std::int64_t) -> std::optional<StandInReply> {
        return refusal("ERR_INVALID_STATUS", "Invoice cannot be cancelled");
    };

    // Posted further on (for example paid): not cancelled, the message is shown.
    const std::optional<QString> refused = cancel(sent);
    ASSERT_TRUE(refused.has_value());
    EXPECT_FALSE(refused->isEmpty());
    EXPECT_EQ(row("inv-1").status, "sent");

    // Already cancelled on the server (from the back office): cancelled here too.
    tenant->invoiceStatus[id] = QStringLiteral("cancelled");
    // The request is still refused, yet the cancel now succeeds. The refusal alone does not decide
    // it: the state of the server's copy does, and that copy is already cancelled.
    EXPECT_EQ(cancel(sent), std::nullopt);
    EXPECT_EQ(row("inv-1").status, "cancelled");
}

TEST_F(SalePushTest, OtherRefusalsLeaveTheInvoiceAndUnsentInvoicesAreCancelledHere) {
    const SaleInvoice sent = sentInvoice(QStringLiteral("inv-1"));
    // A refusal with another code, such as a closed period, must leave the local row as "sent".
    // Marking it cancelled would make the device differ from the server.
    tenant->cancelVerdict = [](std::int64_t) -> std::optional<StandInReply> {
        return refusal("ERR_PERIOD_CLOSED", "Period closed");
    };
    EXPECT_TRUE(cancel(sent).has_value());
    EXPECT_EQ(row("inv-1").status, "sent");

}

TEST_F(SalePushTest, AnUnsentDocumentReachesTheServerAndIsCancelledThere) {
    // Not uploaded yet: it goes up first, so the server holds it, cancelled.
    save(invoice(QStringLiteral("inv-2"), 5));
    // A single cancel call does both steps: it uploads the pending invoice, which gives it a
    // server id, and then cancels it under that id.
    EXPECT_EQ(cancel(row("inv-2")), std::nullopt);
    const SaleInvoice cancelled = row("inv-2");
    EXPECT_EQ(cancelled.status, "cancelled");
    ASSERT_TRUE(cancelled.systemId.has_value());
    ASSERT_TRUE(tenant->documents.count(QStringLiteral("inv-2")));
    EXPECT_EQ(tenant->invoiceStatus[*cancelled.systemId], "cancelled");
    // The upload made by the cancel must not leave the server with a second copy of the document.
    EXPECT_EQ(tenant->duplicates(), std::vector<QString>{});
}

TEST_F(SalePushTest, AnUnsentDocumentThatCannotGoUpStaysAsItWas) {
    save(invoice(QStringLiteral("inv-3"), 5));
    // Only the upload path is made to fail; for other requests the empty answer lets the tenant
    // reply as usual.
    tenant->fault = [](const StandInRequest &request) -> std::optional<StandInFault> {
        if (!request.path.endsWith(QLatin1String("/pos/sync"))) return std::nullopt;
        StandInFault fault;
        fault.reply = StandInReply::error(503, QStringLiteral("ERR_UNAVAILABLE"), QStringLiteral("Down for maintenance"));
        return fault;
    };
    const std::optional<QString> refused = cancel(row("inv-3"));
    ASSERT_TRUE(refused.has_value());
    EXPECT_FALSE(refused->isEmpty());
    // The upload failed with a 503, so nobody can tell the server about the cancellation. The row
    // has to stay pending and unsynced, or it would never be uploaded, and no cancel request may
    // go out.
    EXPECT_EQ(row("inv-3").status, "pending");
    EXPECT_FALSE(row("inv-3").synced);
    EXPECT_TRUE(tenant->cancelBodies.empty());

    // Back up: the next try uploads it and cancels it there.
    tenant->fault = {};
    // The row is read again for each call, so the cancel works on the stored state and not on an
    // older copy.
    EXPECT_EQ(cancel(row("inv-3")), std::nullopt);
    EXPECT_EQ(tenant->invoiceStatus[*row("inv-3").systemId], "cancelled");
}

TEST_F(SalePushTest, ADocumentTheServerRefusedIsCancelledHereOnly) {
    // The server answers the upload but rejects the document itself. This differs from the 503
    // case: the server has decided, and it holds nothing that could be cancelled.
    tenant->verdict = [](const Json &) -> std::optional<Json> {
        return Json{{"status", "rejected"}, {"code", "ERR_VALIDATION"}, {"message", "Unknown item"}};
    };
    save(invoice(QStringLiteral("inv-4"), 5));
    // Because the server has no copy, the cancellation is purely local and no cancel request is
    // sent.
    EXPECT_EQ(cancel(row("inv-4")), std::nullopt);
    EXPECT_EQ(row("inv-4").status, "cancelled");
    EXPECT_TRUE(tenant->cancelBodies.empty());
    EXPECT_FALSE(tenant->documents.count(QStringLiteral("inv-4")));
}

TEST_F(SalePushTest, AReturnIsCancelledAsAReturn) {
    save(invoice(QStringLiteral("ret-1"), 0, 30, 0, QStringLiteral("return")));
    ASSERT_TRUE(valueOf(salePush->pushPending()).ok());
    const SaleInvoice sent = row("ret-1");
    ASSERT_TRUE(sent.systemId.has_value());
    EXPECT_EQ(cancel(sent), std::nullopt);
    ASSERT_EQ(tenant->cancelPaths.size(), 1u);
    // Returns have a cancel path of their own. Sending the id to the invoice path would address a
    // different kind of document.
    EXPECT_EQ(tenant->cancelPaths[0], QStringLiteral("/api/v2/sales-returns/%1/cancel").arg(*sent.systemId));
    EXPECT_EQ(tenant->returnStatus[*sent.systemId], "cancelled");
    EXPECT_EQ(row("ret-1").status, "cancelled");
}

TEST_F(SalePushTest, AStandaloneReceiptIsSavedNumberedAndPushed) {
    finish(salePush->createStandaloneReceipt(35.5));
    // The upload can still be running when the receipt has been created, so events are pumped
    // until the tenant holds the receipt and the push is idle.
    pumpUntil([&] { return !push->busy() && !tenant->receipts.empty(); });
    pumpUntil([&] { return !push->busy(); });
    ASSERT_EQ(tenant->receipts.size(), 1u);
    const Json &body = tenant->receipts.begin()->second;
    EXPECT_EQ(body["lines"], Json::parse(R"([{"method": "cash", "amount": 35.5}])"));
    const QString uuid = QString::fromStdString(body["client_uuid"].get<std::string>());
    // The receipt's client uuid is also the key recorded for its request, and it appears just
    // once, so the receipt was sent a single time.
    EXPECT_EQ(tenant->receiptKeys, std::vector<QString>{uuid});
    const QString reference = QString::fromStdString(body["reference"].get<std::string>());
    EXPECT_TRUE(reference.startsWith(QLatin1Char('C'))) << reference.toStdString();

    // The stored row is found by the uuid the server received, which ties the local receipt to the
    // uploaded one.
    const auto stored = onDb([uuid](DbConnection &c) {
        return AppDatabase::saleReceipts().selectOne(c, AppDatabase::saleReceipts().clientUuid.eq(uuid));
    });
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->synced);
    EXPECT_EQ(stored->status, "sent");
    // The offline mark stays set after the upload; whether the receipt has reached the server is
    // told by synced and the status.
    EXPECT_TRUE(stored->isOffline);
    // No invoice is linked, which is what makes the receipt a standalone one.
    EXPECT_EQ(stored->invoiceClientUuid, std::nullopt);
    EXPECT_EQ(stored->manualNumber, reference);
    EXPECT_EQ(stored->systemNumber, QString::fromStdString(body["number"].get<std::string>()));
}

}  // namespace kelu
