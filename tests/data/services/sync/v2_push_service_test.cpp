// The upload of local sales against the stand-in: chunks and their keys, the results applied
// to the rows, a connection lost in the middle, standalone receipts, and the document bodies.
#include "sales_push_fixture.h"

#include "data/services/sale_upload_body.h"

namespace kelu {

namespace {

using V2PushTest = SalesPushFixture;

QString text(const char *s) { return QString::fromUtf8(s); }

std::vector<QString> uuidsOf(const Json &body) {
    std::vector<QString> out;
    for (const char *list : {"invoices", "returns"}) {
        for (const Json &document : jsonField(body, list))
            out.push_back(QString::fromStdString(document["client_uuid"].get<std::string>()));
    }
    return out;
}

// Arms a fault on every request carrying the key, until disarmed.
StandInFaultRule dropWhenKeyIs(const QString &key, bool *armed) {
    return [key, armed](const StandInRequest &request) -> std::optional<StandInFault> {
        if (!*armed || request.header("Idempotency-Key").value_or(QByteArray()) != key.toUtf8()) return std::nullopt;
        StandInFault fault;
        fault.applyFirst = true;
        fault.reply = StandInReply::dropped();
        return fault;
    };
}

} // namespace

TEST_F(V2PushTest, FourHundredFiftyInvoicesGoOutAsThreeRequestsWithTheirKeys) {
    savePending(450);
    const PushResult result = valueOf(push->pushPending());
    EXPECT_EQ(result, PushResult::success());

    ASSERT_EQ(tenant->syncKeys.size(), 3u);
    EXPECT_EQ(tenant->syncKeys, (std::vector<QString>{"batch-inv-0001-200", "batch-inv-0201-200", "batch-inv-0401-50"}));
    const std::size_t sizes[] = {200, 200, 50};
    for (std::size_t r = 0; r < 3; ++r) {
        const Json &body = tenant->syncBodies[r];
        EXPECT_EQ(body["invoices"].size() + body["returns"].size(), sizes[r]);
        EXPECT_EQ(body["returns"].size(), sizes[r] / 10);
        // Each list in pending order; sales first, then returns.
        const auto uuids = uuidsOf(body);
        EXPECT_TRUE(std::is_sorted(uuids.begin(), uuids.begin() + std::ptrdiff_t(body["invoices"].size())));
    }
    // The body of one document, key by key.
    const Json &first = tenant->syncBodies[0]["invoices"][0];
    EXPECT_EQ(first.dump(), Json::parse(R"({"client_uuid": "inv-0001", "local_number": "S3F2A-0001",
        "document_date": "2026-03-04", "customer_name": null, "currency": "ILS", "prices_include_tax": true,
        "discount_percent": "0.0", "discount_amount": "0.0", "grand_total": "100.0", "notes": null,
        "lines": [{"item_id": 17, "item_unit_id": null, "qty": "2", "unit_price": "5", "discount_percent": "0",
                   "discount_amount": "0", "promotion_id": null, "promotion_discount": "0"}],
        "payments": [{"method": "cash", "amount": "100.0"}]})").dump());
    EXPECT_EQ(tenant->syncBodies[0]["returns"][0]["payments"], Json::array());

    const SaleInvoice sent = row("inv-0450");
    EXPECT_TRUE(sent.synced);
    EXPECT_EQ(sent.status, "sent");
    EXPECT_EQ(sent.systemNumber, text("RET-") + QString::number(tenant->documents["inv-0450"].id));
    EXPECT_EQ(valueOf(sales->pendingInvoices()).size(), 0u);
    EXPECT_TRUE(tenant->duplicates().empty());
    EXPECT_EQ(tenant->documents.size(), 450u);

    // Nothing pending: no request at all.
    ASSERT_TRUE(valueOf(push->pushPending()).ok());
    EXPECT_EQ(tenant->syncKeys.size(), 3u);
}

TEST_F(V2PushTest, AConnectionLostMidPushLosesNothingAndSendsNothingTwice) {
    savePending(450);
    SaleReceiptsCompanion standalone;
    standalone.clientUuid = QStringLiteral("rcpt-1");
    standalone.createdAt = QDateTime::currentDateTime();
    standalone.amount = 20;
    finish([](std::shared_ptr<SaleRepository> s, SaleReceiptsCompanion r) -> QCoro::Task<void> {
        co_await s->saveReceipt(std::move(r));
    }(sales, standalone));

    // The server takes the second request, but its answer never arrives.
    bool armed = true;
    const QString secondKey = V2PushService::batchKey(QStringLiteral("inv-0201"), 200);
    tenant->fault = dropWhenKeyIs(secondKey, &armed);
    const PushResult broken = valueOf(push->pushPending());
    EXPECT_FALSE(broken.ok());
    EXPECT_EQ(broken.code, PushCode::failed);
    EXPECT_TRUE(broken.message.has_value());
    EXPECT_TRUE(row("inv-0200").synced);
    EXPECT_FALSE(row("inv-0201").synced);
    EXPECT_EQ(row("inv-0201").status, "pending");
    EXPECT_FALSE(row("inv-0401").synced);
    EXPECT_EQ(tenant->receiptKeys.size(), 0u);  // receipts wait for a push that gets through
    EXPECT_EQ(tenant->documents.size(), 400u);  // the server holds the second chunk already

    // The next push sends the unanswered request again with its key and gets its answer.
    armed = false;
    const std::size_t before = tenant->syncKeys.size();
    ASSERT_TRUE(valueOf(push->pushPending()).ok());
    EXPECT_EQ(tenant->syncKeys[before], secondKey);
    EXPECT_GE(tenant->keyReplays, 1);
    EXPECT_EQ(valueOf(sales->pendingInvoices()).size(), 0u);
    EXPECT_TRUE(tenant->duplicates().empty());
    EXPECT_EQ(tenant->documents.size(), 450u);
    // An answered document never went out again.
    for (int i = 1; i <= 200; ++i)
        EXPECT_EQ(tenant->receivedByClientId[QStringLiteral("inv-%1").arg(i, 4, 10, QLatin1Char('0'))], 1);
    EXPECT_EQ(tenant->receiptKeys, std::vector<QString>{"rcpt-1"});
    EXPECT_EQ(valueOf(sales->pendingReceipts()).size(), 0u);
}

TEST_F(V2PushTest, UnderEachFaultOfTheServerNoDocumentIsSeenTwice) {
    // The server takes the second request each time; its answer is lost in one of these ways.
    const QString sync = QStringLiteral("/api/v2/pos/sync");
    const std::pair<const char *, StandInFault> faults[] = {
        {"answer cut off after the commit", committedThenCut()},
        {"kept-alive connection dropped after the request", committedThenDropped()},
    };
    int round = 0;
    for (const auto &[name, fault] : faults) {
        SCOPED_TRACE(name);
        savePending(450, 1000 * round);
        tenant->fault = faultOnRequest(sync, 2, fault);
        // A lost answer fails the push (or the network layer sends the keyed request again at
        // once and the server answers it from its record); the next push gets what is left.
        for (int push_ = 0; push_ < 3 && !valueOf(sales->pendingInvoices()).empty(); ++push_) {
            const PushResult result = valueOf(push->pushPending());
            if (!result.ok()) { EXPECT_TRUE(result.message.has_value()); }
        }
        ++round;
        EXPECT_EQ(valueOf(sales->pendingInvoices()).size(), 0u);
        EXPECT_EQ(tenant->seenTwice(), 0);
        EXPECT_GE(tenant->keyReplays, round);
        EXPECT_EQ(tenant->documents.size(), 450u * std::size_t(round));
        EXPECT_TRUE(tenant->duplicates().empty());
    }
}

TEST_F(V2PushTest, AClientStoppedWhileWritingAnAnswerSendsTheSameRequestAgainAfterItsRestart) {
    savePending(450);
    // The program dies while the answer of the last request (50 documents) is being written: a
    // write fails in the middle of the results, as a killed process leaves them.
    exec(QStringLiteral("CREATE TRIGGER killed BEFORE UPDATE OF synced ON sale_invoices "
                        "WHEN NEW.client_uuid = 'inv-0420' BEGIN SELECT RAISE(ABORT, 'killed'); END;"));
    const Outcome<PushResult> died = waitOutcome(push->pushPending());
    EXPECT_FALSE(died.ok());
    EXPECT_EQ(tenant->syncKeys.size(), 3u);
    // Nothing of that answer is written: every document of the request is still pending.
    EXPECT_TRUE(row("inv-0400").synced);
    EXPECT_FALSE(row("inv-0401").synced);
    EXPECT_FALSE(row("inv-0419").synced);
    EXPECT_EQ(valueOf(sales->pendingInvoices()).size(), 50u);

    // Restart on the same database file; a sale is made before the first push.
    exec(QStringLiteral("DROP TRIGGER killed"));
    salePush.reset();
    push.reset();
    sales.reset();
    db.reset();
    db = std::make_shared<AppDatabase>(DatabaseWorker::forFile(dir.filePath(QStringLiteral("kelu.sqlite"))));
    sales = std::make_shared<SaleRepository>(*db);
    push = std::make_shared<V2PushService>(v2, sales, nullptr);
    save(invoice(QStringLiteral("inv-0451"), 451));

    ASSERT_TRUE(valueOf(push->pushPending()).ok());
    ASSERT_EQ(tenant->syncKeys.size(), 5u);
    // The unanswered request again, under its key: the server answers from its record.
    EXPECT_EQ(tenant->syncKeys[3], tenant->syncKeys[2]);
    EXPECT_EQ(uuidsOf(tenant->syncBodies[3]), uuidsOf(tenant->syncBodies[2]));
    EXPECT_EQ(tenant->keyReplays, 1);
    EXPECT_EQ(uuidsOf(tenant->syncBodies[4]), std::vector<QString>{QStringLiteral("inv-0451")});
    EXPECT_EQ(tenant->seenTwice(), 0);
    EXPECT_EQ(valueOf(sales->pendingInvoices()).size(), 0u);
    EXPECT_EQ(row("inv-0420").systemId, tenant->documents["inv-0420"].id);
}

TEST_F(V2PushTest, RowsComeOutSentOrInErrorAsTheResultsSayAndErrorsGoOutAgainWithANewKey) {
    for (int i = 0; i < 6; ++i) save(invoice(QStringLiteral("doc-%1").arg(i), i));
    save(invoice(QStringLiteral("rst:bill-1"), 10));  // the restaurant's: never sent from here
    tenant->verdict = [](const Json &document) -> std::optional<Json> {
        const std::string uuid = document["client_uuid"];
        if (uuid == "doc-1") return Json{{"status", "rejected"}, {"code", "ERR_STOCK"}, {"message", "Out of stock"}};
        if (uuid == "doc-2") return Json{{"status", "Posted"}};
        if (uuid == "doc-3") return Json{{"code", "ERR_X"}};
        if (uuid == "doc-4") return Json{{"status", "failed"}, {"message", "Closed period"}};
        return std::nullopt;
    };
    tenant->unanswered = [](const QString &uuid) { return uuid == QLatin1String("doc-5"); };
    ASSERT_TRUE(valueOf(push->pushPending()).ok());
    EXPECT_EQ(uuidsOf(tenant->syncBodies[0]).size(), 6u);

    struct Expect {
        const char *uuid;
        bool synced;
        const char *status;
        std::optional<QString> error;
    };
    const Expect first[] = {
        {"doc-0", true, "sent", std::nullopt},
        {"doc-1", false, "error", text("Out of stock (ERR_STOCK)")},
        {"doc-2", false, "error", text("رُفضت المزامنة")},
        {"doc-3", false, "error", text("رُفضت المزامنة (ERR_X)")},
        {"doc-4", false, "error", text("Closed period")},
        {"doc-5", false, "pending", std::nullopt},
    };
    for (const Expect &e : first) {
        const SaleInvoice r = row(text(e.uuid));
        EXPECT_EQ(r.synced, e.synced) << e.uuid;
        EXPECT_EQ(r.status, text(e.status)) << e.uuid;
        EXPECT_EQ(r.lastError, e.error) << e.uuid;
    }
    EXPECT_EQ(row("doc-0").systemId, tenant->documents["doc-0"].id);
    EXPECT_EQ(row("rst:bill-1").status, "pending");

    // The documents in error (and the unanswered one) go out again at the next push, under a
    // new key: the server's record of the first request must not be replayed to them.
    ASSERT_TRUE(valueOf(push->pushPending()).ok());
    ASSERT_EQ(tenant->syncKeys.size(), 2u);
    EXPECT_EQ(tenant->syncKeys[0], "batch-doc-0-6");
    EXPECT_TRUE(tenant->syncKeys[1].startsWith(QStringLiteral("batch-doc-1-5-"))) << tenant->syncKeys[1].toStdString();
    EXPECT_EQ(row("doc-1").status, "error");
    EXPECT_EQ(row("doc-5").status, "pending");

    // The server changed its mind; the program was restarted meanwhile (a new service that
    // knows no keys). The documents in error still go out under a key of their own, so no
    // stored answer is replayed, and all five come out sent.
    tenant->verdict = nullptr;
    tenant->unanswered = nullptr;
    auto restarted = std::make_shared<V2PushService>(v2, sales, nullptr);
    ASSERT_TRUE(valueOf(restarted->pushPending()).ok());
    ASSERT_EQ(tenant->syncKeys.size(), 3u);
    EXPECT_TRUE(tenant->syncKeys[2].startsWith(QStringLiteral("batch-doc-1-5-"))) << tenant->syncKeys[2].toStdString();
    EXPECT_NE(tenant->syncKeys[2], tenant->syncKeys[1]);
    ASSERT_TRUE(valueOf(restarted->pushPending()).ok());  // nothing left: no request
    EXPECT_EQ(tenant->syncKeys.size(), 3u);
    EXPECT_EQ(tenant->keyReplays, 0);
    for (int i = 1; i < 6; ++i) {
        const SaleInvoice r = row(QStringLiteral("doc-%1").arg(i));
        EXPECT_TRUE(r.synced) << i;
        EXPECT_EQ(r.lastError, std::nullopt) << i;
    }
}

TEST_F(V2PushTest, ARequestThatWasAnsweredIsNotSentAgainUnderItsKey) {
    // The server answers but leaves the document out; it stays pending, and the next push of
    // the same chunk in this run carries a new key.
    save(invoice(QStringLiteral("doc-a"), 0));
    tenant->unanswered = [](const QString &uuid) { return uuid == QLatin1String("doc-a"); };
    ASSERT_TRUE(valueOf(push->pushPending()).ok());
    EXPECT_EQ(row("doc-a").status, "pending");
    tenant->unanswered = nullptr;
    ASSERT_TRUE(valueOf(push->pushPending()).ok());
    ASSERT_EQ(tenant->syncKeys.size(), 2u);
    EXPECT_EQ(tenant->syncKeys[0], "batch-doc-a-1");
    EXPECT_TRUE(tenant->syncKeys[1].startsWith(QStringLiteral("batch-doc-a-1-"))) << tenant->syncKeys[1].toStdString();
    EXPECT_EQ(tenant->keyReplays, 0);
    EXPECT_TRUE(row("doc-a").synced);
}

TEST_F(V2PushTest, AnUnauthorizedOrFailedRequestEndsThePush) {
    savePending(3);
    tenant->fault = [](const StandInRequest &) {
        StandInFault fault;
        fault.reply = StandInReply::error(401, QStringLiteral("ERR_UNAUTHENTICATED"), QStringLiteral("Sign in again"));
        return std::optional<StandInFault>(fault);
    };
    PushResult result = valueOf(push->pushPending());
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.code, PushCode::unauthorized);
    EXPECT_FALSE(push->busy());

    tenant->fault = [](const StandInRequest &) {
        StandInFault fault;
        fault.reply = StandInReply::error(500, QStringLiteral("ERR_INTERNAL"), QStringLiteral("down"));
        return std::optional<StandInFault>(fault);
    };
    result = valueOf(push->pushPending());
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.code, PushCode::failed);
    EXPECT_TRUE(result.message.has_value());
    EXPECT_EQ(valueOf(sales->pendingInvoices()).size(), 3u);

    // No account: nothing is read or sent.
    tenant->fault = nullptr;
    const std::size_t requests = api.requests().size();
    v2->setBaseUrl(std::nullopt);
    EXPECT_EQ(valueOf(push->pushPending()), PushResult::failure(PushCode::skipped));
    EXPECT_EQ(api.requests().size(), requests);
}

TEST_F(V2PushTest, APushWhileOneRunsAnswersAtOnce) {
    savePending(2);
    tenant->fault = [](const StandInRequest &) {
        StandInFault slow;
        slow.delayMs = 300;
        return std::optional<StandInFault>(slow);
    };
    auto first = push->pushPending();
    pumpUntil([&] { return !tenant->syncKeys.empty(); });
    EXPECT_EQ(valueOf(push->pushPending()), PushResult::failure(PushCode::skipped));
    EXPECT_TRUE(valueOf(std::move(first)).ok());
    EXPECT_EQ(tenant->syncKeys.size(), 1u);
}

TEST_F(V2PushTest, StandaloneReceiptsGoOneByOneAndA422DoesNotStopTheRest) {
    for (int i = 1; i <= 3; ++i) {
        SaleReceiptsCompanion receipt;
        receipt.clientUuid = QStringLiteral("r-%1").arg(i);
        receipt.manualNumber = QStringLiteral("C-%1").arg(i);
        receipt.createdAt = QDateTime(QDate(2026, 3, 4), QTime(9, i));
        receipt.amount = 10.5 * i;
        finish([](std::shared_ptr<SaleRepository> s, SaleReceiptsCompanion r) -> QCoro::Task<void> {
            co_await s->saveReceipt(std::move(r));
        }(sales, receipt));
    }
    tenant->receiptVerdict = [](const Json &body) -> std::optional<StandInReply> {
        if (body["client_uuid"] == "r-1") return StandInReply::error(422, "ERR_VALIDATION", "Amount too high");
        return std::nullopt;
    };
    ASSERT_TRUE(valueOf(push->pushPending()).ok());
    EXPECT_EQ(tenant->receiptKeys, (std::vector<QString>{"r-1", "r-2", "r-3"}));
    Json stored = tenant->receipts["r-2"];
    stored.erase("id");
    stored.erase("number");
    EXPECT_EQ(stored.dump(), Json::parse(R"({"purpose": "advance", "post": true, "reference": "C-2",
        "client_uuid": "r-2", "lines": [{"method": "cash", "amount": 21.0}]})").dump());
    const auto pending = valueOf(sales->pendingReceipts());
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].clientUuid, "r-1");
    EXPECT_EQ(pending[0].status, "error");
    EXPECT_TRUE(pending[0].lastError.has_value());

    // A server failure stops the receipts with its message.
    tenant->receiptVerdict = [](const Json &) -> std::optional<StandInReply> {
        return StandInReply::error(500, "ERR_INTERNAL", "down");
    };
    const PushResult failed = valueOf(push->pushPending());
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failed.message.has_value());
}

TEST(SaleUploadBody, PaymentsFollowTheirRulesInOrder) {
    struct Case {
        const char *name;
        const char *docType;
        const char *paymentsJson;
        std::optional<QString> paymentStatus;
        double total;
        double card;
        const char *expected;
    };
    const Case cases[] = {
        {"cash and card", "sale", "[]", std::nullopt, 100, 30,
         R"([{"method":"cash","amount":"70.0"},{"method":"card","amount":"30.0"}])"},
        {"card only", "sale", "[]", std::nullopt, 100, 100, R"([{"method":"card","amount":"100.0"}])"},
        {"float noise", "sale", "[]", std::nullopt, 10.1, 3.3,
         R"([{"method":"cash","amount":"6.8"},{"method":"card","amount":"3.3"}])"},
        {"nothing to pay", "sale", "not json", std::nullopt, 0, 0, "[]"},
        {"a payment status", "sale", "[]", QStringLiteral("unpaid"), 100, 0, "[]"},
        {"a return", "return", R"([{"method":"cash","amount":"5"}])", std::nullopt, 5, 0, "[]"},
        {"stored tenders", "sale", R"([{"method":"cash","amount":"5","currency":"","cash_account_id":12}, 3])",
         QStringLiteral("paid"), 5, 0, R"([{"method":"cash","amount":"5","cash_account_id":12}])"},
    };
    for (const Case &c : cases) {
        SaleInvoice invoice;
        invoice.docType = QString::fromLatin1(c.docType);
        invoice.paymentsJson = QString::fromLatin1(c.paymentsJson);
        invoice.paymentStatus = c.paymentStatus;
        invoice.grandTotal = c.total;
        invoice.paidCard = c.card;
        EXPECT_EQ(SaleUploadBody::payments(invoice).dump(), c.expected) << c.name;
    }
}

TEST(SaleUploadBody, LinesKeepTextsAndReadIdsAsIntegers) {
    SaleInvoice invoice;
    invoice.clientUuid = QStringLiteral("u-1");
    invoice.createdAt = QDateTime(QDate(2026, 1, 2), QTime(23, 59));
    invoice.customerId = 44;
    invoice.customerName = QStringLiteral("Dana");
    invoice.discountP = 12.5;
    invoice.itemsJson = QStringLiteral(R"([
        {"product_id": null, "item_id": "17", "item_unit_id": "x", "qty": 1.5, "price": "4.50",
         "discount_p": 10, "promotion_id": 3, "promotion_discount": 0.5},
        {"product_id": 18.5, "unit_price": 2.0},
        {}, 7, "x"])");
    PosSettings settings;
    settings.currency = "USD";
    settings.pricesIncludeTax = false;
    const Json body = SaleUploadBody::document(invoice, settings);
    EXPECT_EQ(body["document_date"], "2026-01-02");
    EXPECT_EQ(body["party_id"], 44);
    EXPECT_EQ(body["currency"], "USD");
    EXPECT_EQ(body["prices_include_tax"], false);
    EXPECT_EQ(body["discount_percent"], "12.5");
    EXPECT_EQ(body["lines"].dump(), Json::parse(R"([
        {"item_id": 17, "item_unit_id": null, "qty": "1.5", "unit_price": "4.50", "discount_percent": "10",
         "discount_amount": "0", "promotion_id": 3, "promotion_discount": "0.5"},
        {"item_id": null, "item_unit_id": null, "qty": "0", "unit_price": "2.0", "discount_percent": "0",
         "discount_amount": "0", "promotion_id": null, "promotion_discount": "0"}])")
                                     .dump());
    invoice.itemsJson = QStringLiteral("{broken");
    EXPECT_EQ(SaleUploadBody::document(invoice, settings)["lines"], Json::array());
}

}  // namespace kelu
