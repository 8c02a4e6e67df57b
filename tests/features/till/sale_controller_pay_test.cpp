// Saving the cart as a local sale or return with its receipts, then the upload.
#include "sale_controller_fixture.h"

#include <functional>

namespace kelu {

namespace {

// The fields follow the column order of the query in receipts, which fills them by position.
// Reordering one without the other would mix up the values.
struct ReceiptRow {
    QString method;
    double amount = 0;
    QString invoice;
};

class SaleControllerPay : public SaleControllerFixture {
protected:
    // A default request means paid in full, which the tests use wherever the tender does not
    // matter.
    std::optional<PaymentResult> pay(PayRequest request = {}) { return valueOf(controller->payAndSave(std::move(request))); }

    // Sorting by receipt number gives a stable order, so the tests can compare by index with the
    // expected tenders: cash, card, then the extra payments.
    std::vector<ReceiptRow> receipts() {
        return onDb([](DbConnection &c) {
            std::vector<ReceiptRow> out;
            auto st = c.statement(QStringLiteral(
                "SELECT payment_method, amount, invoice_client_uuid FROM sale_receipts ORDER BY manual_number"));
            while (st->step()) out.push_back({st->text(0), st->real(1), st->text(2)});
            return out;
        });
    }
    // A series without a row has not been used yet and counts as 1, so a result of 2 means that
    // one number was taken.
    std::int64_t nextNumber(const QString &series) {
        return onDb([series](DbConnection &c) {
            const db::SqlValue v = c.queryValue(QStringLiteral("SELECT next_number FROM sequences WHERE type = ?"), {series});
            return std::holds_alternative<std::int64_t>(v) ? std::get<std::int64_t>(v) : std::int64_t(1);
        });
    }
};

// The amount is text and goes into the payments JSON as given, "20", while cash and card amounts
// are written with six decimals.
PosPayment cheque(const char *amount) {
    PosPayment p;
    p.method = "cheque";
    p.amount = amount;
    p.reference = "CH-1";
    return p;
}

TEST_F(SaleControllerPay, TendersStatusAndReceipts) {
    struct Case {
        const char *name;
        // The cart is built by a function because each case needs it afresh, after the previous
        // sale has been cleared.
        std::function<void()> cart;
        PayRequest request;
        const char *status;
        double paidAmount;
        double change;
        const char *payments;
        std::vector<double> receiptAmounts;
    };
    auto misc = [this] { add(QStringLiteral("misc")); };                    // 47.30
    auto eighty = [this] { add(QStringLiteral("tea"), std::nullopt, 8); };  // 80
    // Owing money needs a customer, so the cases on account and partly on account use this cart.
    auto danaHundred = [this] {
        add(QStringLiteral("rice"), std::nullopt, 5);  // 100 (no price on Dana's list)
        attach(1);
    };
    PayRequest fifty;
    fifty.amountPaid = 50;
    PayRequest card20;
    card20.cardAmount = 20;
    PayRequest onAccount;
    onAccount.collected = false;
    onAccount.amountPaid = 30;  // ignored on account
    PayRequest sixty;
    sixty.amountPaid = 60;
    // The 0.004 missing from 100 is small enough to count as paid, yet the tender and the receipt
    // keep 99.996 and are not rounded up.
    PayRequest almost;
    almost.amountPaid = 99.996;
    // Cash covers what the other tenders leave: 47.30 - 20 - 7.30 = 20.
    PayRequest withCheque;
    withCheque.extraPayments = {cheque("20")};
    withCheque.cardAmount = 7.3;

    const std::vector<Case> cases = {
        {"walk-in hands over 50 for 47.30", misc, fifty, "cash", 50, 2.70,
         R"([{"method":"cash","amount":"47.300000","cash_account_id":3}])", {47.3}},
        {"card 20 and the rest in cash", eighty, card20, "cash", 60, 0,
         R"([{"method":"cash","amount":"60.000000","cash_account_id":3},{"method":"card","amount":"20.000000"}])",
         {60, 20}},
        {"on account", danaHundred, onAccount, "credit", 0, 0, "[]", {}},
        {"partly on account", danaHundred, sixty, "partial", 60, 0,
         R"([{"method":"cash","amount":"60.000000","cash_account_id":3}])", {60}},
        {"0.004 left counts as paid", danaHundred, almost, "paid", 99.996, 0,
         R"([{"method":"cash","amount":"99.996000","cash_account_id":3}])", {99.996}},
        {"card, cheque and cash", misc, withCheque, "cash", 20, 0,
         R"([{"method":"cash","amount":"20.000000","cash_account_id":3},{"method":"card","amount":"7.300000"},)"
         R"({"method":"cheque","amount":"20","reference":"CH-1"}])",
         {20, 7.3, 20}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // Old rows must go, since receipts reads the whole table and would otherwise return those
        // of earlier cases.
        exec(QStringLiteral("DELETE FROM sale_receipts; DELETE FROM sale_invoices;"));
        controller->cancel();
        row.cart();
        const std::optional<PaymentResult> result = pay(row.request);
        ASSERT_TRUE(result.has_value());
        // For 50 against 47.30 the change is 2.70. The invoice's paid amount keeps the 50 handed
        // over, while the tender and the receipt hold the 47.30 that stays in the drawer.
        EXPECT_NEAR(result->change, row.change, 1e-9);
        EXPECT_EQ(PosPayment::encode(result->payments), row.payments);
        EXPECT_TRUE(controller->isEmpty());
        EXPECT_FALSE(controller->customer().has_value());

        // The loop variable hides the fixture's row method, so the call needs this.
        const SaleInvoice invoice = this->row(result->clientUuid);
        EXPECT_EQ(invoice.manualNumber, result->number);
        // Without a customer the status is "cash". With one it depends on what was paid: nothing
        // gives "credit", 60 of 100 "partial" and all of it "paid".
        EXPECT_EQ(invoice.paymentStatus, QString::fromLatin1(row.status));
        // The fallback of -1 makes a missing amount fail even in the case that expects 0.
        EXPECT_NEAR(invoice.paidAmount.value_or(-1), row.paidAmount, 1e-9);
        EXPECT_EQ(invoice.paymentsJson.toStdString(), row.payments);
        EXPECT_EQ(invoice.cashierId, 5);
        EXPECT_EQ(invoice.status, QStringLiteral("pending"));
        EXPECT_FALSE(invoice.synced);
        const std::vector<ReceiptRow> stored = receipts();
        ASSERT_EQ(stored.size(), row.receiptAmounts.size());
        for (std::size_t i = 0; i < stored.size(); ++i) {
            EXPECT_NEAR(stored[i].amount, row.receiptAmounts[i], 1e-9) << i;
            // Receipts point to their invoice by the client's uuid, which exists before the server
            // has seen the sale.
            EXPECT_EQ(stored[i].invoice, result->clientUuid);
        }
    }
}

TEST_F(SaleControllerPay, AWalkInWithLessCashThanDueIsRefused) {
    add(QStringLiteral("misc"));
    PayRequest short20;
    // 27.30 would stay open and there is no customer to owe it.
    short20.amountPaid = 20;
    EXPECT_FALSE(pay(short20).has_value());
    EXPECT_EQ(count(QStringLiteral("sale_invoices")), 0);
    EXPECT_EQ(count(QStringLiteral("sale_receipts")), 0);
    EXPECT_EQ(controller->lines().size(), 1u);
    // The refusal must release the busy state, or the cashier could not try again with enough
    // cash.
    EXPECT_FALSE(controller->busy());
}

TEST_F(SaleControllerPay, CreditRefusalsWithoutTheRight) {
    Cashier noCredit = cashier();
    noCredit.canSellCredit = false;
    signIn(noCredit);
    add(QStringLiteral("rice"), std::nullopt, 5);
    // A customer is attached, so it is the missing right that causes the refusals.
    attach(1);

    // Wholly on account: refused before a number is taken.
    PayRequest onAccount;
    onAccount.collected = false;
    EXPECT_FALSE(pay(onAccount).has_value());
    EXPECT_EQ(nextNumber(QStringLiteral("sales")), 1);

    // Partly on account: refused once the amounts are known; the number stays used.
    PayRequest sixty;
    sixty.amountPaid = 60;
    EXPECT_FALSE(pay(sixty).has_value());
    EXPECT_EQ(nextNumber(QStringLiteral("sales")), 2);
    // A refused sale may leave a gap in the numbers but no row, and the cart and customer stay for
    // another attempt.
    EXPECT_EQ(count(QStringLiteral("sale_invoices")), 0);
    EXPECT_EQ(controller->lines().size(), 1u);
    EXPECT_TRUE(controller->customer().has_value());

    // Paid in full it goes through.
    EXPECT_TRUE(pay().has_value());
}

TEST_F(SaleControllerPay, ItemsAndPromotionsAreWrittenInTheirKeyOrder) {
    seedRicePromotion();
    add(QStringLiteral("rice"), std::nullopt, 2);           // 40, 5 % off: 2
    add(QStringLiteral("rice"), QStringLiteral("RICEBOX"));  // 120
    add(QStringLiteral("cheese"), std::nullopt, 0.5);        // 20, tax included
    // The percent is turned into money when the sale is saved: 5 % of 40 is stored as a discount_v
    // of 2.0.
    ASSERT_TRUE(controller->setLineDiscount(0, 5, 0));
    controller->setDiscount(0, 3);
    attach(2);
    const std::optional<PaymentResult> result = pay();
    ASSERT_TRUE(result.has_value());
    const SaleInvoice invoice = row(result->clientUuid);
    // The piece line has no item_unit_id at all, while the box line names unit 4. The promotion is
    // not mixed into discount_v but stands apart in the promotion JSON.
    EXPECT_EQ(invoice.itemsJson.toStdString(),
              R"([{"product_id":"rice","qty":2.0,"price":20.0,"discount_v":2.0},)"
              R"({"product_id":"rice","item_unit_id":4,"qty":1.0,"price":120.0,"discount_v":0.0},)"
              R"({"product_id":"cheese","qty":0.5,"price":40.0,"discount_v":0.0}])");
    EXPECT_EQ(invoice.promoJson.toStdString(),
              R"({"lines":{"rice":16.0},"line_promos":{"rice":[{"name":"Rice week","value":16.0}]},)"
              R"("invoice":3.0,"rounding":0.0})");
    EXPECT_EQ(invoice.docType, QStringLiteral("sale"));
    EXPECT_EQ(invoice.customerId, 2);
    EXPECT_EQ(invoice.customerName, QStringLiteral("Omar"));
    EXPECT_DOUBLE_EQ(invoice.discountP, 0);
    EXPECT_DOUBLE_EQ(invoice.discountV, 3);
    // The gross is 40 + 120 + 20 = 180. Line discount 2, promotion 16 and header discount 3 come
    // off it, which leaves 159. The 16 is 10 % of the full 160 of rice, before the line discount.
    EXPECT_DOUBLE_EQ(invoice.subtotal, 180);
    EXPECT_NEAR(invoice.grandTotal, 180 - 2 - 16 - 3, 1e-9);
    // Cheese is the only taxed product here, and its tax is contained in the price, so it does not
    // raise the grand total.
    EXPECT_GT(invoice.taxAmount.value_or(0), 0);
}

TEST_F(SaleControllerPay, AReturnIsAllCashWithoutPromotionsOrCustomer) {
    controller = makeController(SaleMode::returns);
    finish(controller->loadConfig());
    seedRicePromotion();
    add(QStringLiteral("rice"));
    add(QStringLiteral("tea"));
    add(QStringLiteral("misc"));
    // The attached customer is not stored on a return. The name comes from the request instead,
    // with the spaces around it trimmed.
    attach(1);
    PayRequest request;
    request.cardAmount = 10;  // ignored
    request.customerName = QStringLiteral("  Walk-in  ");
    const std::optional<PaymentResult> result = pay(request);
    ASSERT_TRUE(result.has_value());
    const SaleInvoice invoice = row(result->clientUuid);
    EXPECT_EQ(invoice.docType, QStringLiteral("return"));
    // Returns count in a series of their own, and the sales series stays unused.
    EXPECT_EQ(nextNumber(QStringLiteral("returns")), 2);
    EXPECT_EQ(nextNumber(QStringLiteral("sales")), 1);
    EXPECT_FALSE(invoice.paymentStatus.has_value());
    EXPECT_FALSE(invoice.customerId.has_value());
    EXPECT_EQ(invoice.customerName, QStringLiteral("Walk-in"));
    // The sum is 20 + 10 + 47.30 = 77.30: the rice promotion is not applied, and the card amount
    // of 10 does not split the cash.
    EXPECT_NEAR(invoice.paidAmount.value_or(0), 77.30, 1e-9);
    EXPECT_DOUBLE_EQ(invoice.paidCard, 0);
    EXPECT_EQ(invoice.paymentsJson, QStringLiteral(R"([{"method":"cash","amount":"77.300000","cash_account_id":3}])"));
    EXPECT_EQ(invoice.promoJson, QStringLiteral(R"({"lines":{},"line_promos":{},"invoice":0.0,"rounding":0.0})"));
    ASSERT_EQ(receipts().size(), 1u);
}

TEST_F(SaleControllerPay, AReturnOfNothingToPayHasNoTender) {
    controller = makeController(SaleMode::returns);
    add(QStringLiteral("tea"));
    // A discount of 10 on one tea at 10 leaves nothing to pay. The return is still saved, but with
    // an empty tender list and no receipt instead of a cash entry of zero.
    controller->setDiscount(0, 10);
    EXPECT_DOUBLE_EQ(controller->grandTotal(), 0);
    const std::optional<PaymentResult> result = pay();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(row(result->clientUuid).paymentsJson, QStringLiteral("[]"));
    EXPECT_TRUE(receipts().empty());
}

TEST_F(SaleControllerPay, ASecondSaveWhileOneRunsGivesNone) {
    add(QStringLiteral("misc"));
    PayRequest first;
    PayRequest second;
    // The task runs up to its first wait as soon as it is called, so busy is already set here,
    // before the event loop turns. That closes the gap in which a double tap could save the sale
    // twice.
    auto running = controller->payAndSave(std::move(first));
    EXPECT_TRUE(controller->busy());
    EXPECT_FALSE(valueOf(controller->payAndSave(std::move(second))).has_value());
    // The first save is still under way and has to finish unharmed by the refused second one.
    const std::optional<PaymentResult> result = valueOf(std::move(running));
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(controller->busy());
    EXPECT_EQ(count(QStringLiteral("sale_invoices")), 1);
}

TEST_F(SaleControllerPay, AFailedSaveKeepsTheSaleAsItWas) {
    add(QStringLiteral("misc"));
    attach(2);
    controller->setDiscount(10, 0);
    // The trigger hits the receipt and leaves the invoice insert working, so an empty invoice
    // table can only mean that both are written in one transaction.
    exec(QStringLiteral("CREATE TRIGGER fail_receipt BEFORE INSERT ON sale_receipts "
                        "BEGIN SELECT RAISE(ABORT, 'disk is full'); END;"));
    EXPECT_FALSE(pay().has_value());
    EXPECT_FALSE(controller->busy());
    EXPECT_EQ(controller->lines().size(), 1u);
    EXPECT_TRUE(controller->customer().has_value());
    EXPECT_DOUBLE_EQ(controller->headerDiscountPercent(), 10);
    EXPECT_EQ(count(QStringLiteral("sale_invoices")), 0);  // the transaction was rolled back
}

TEST_F(SaleControllerPay, TheUploadReachesTheServerAfterTheSave) {
    add(QStringLiteral("tea"));
    add(QStringLiteral("cheese"));
    const std::optional<PaymentResult> result = pay();
    ASSERT_TRUE(result.has_value());
    // payAndSave returns once the sale is stored locally, and the upload goes on by itself. The
    // test therefore pumps events until the server has the document and the push is idle.
    ASSERT_TRUE(pumpUntil([&] { return tenant->documents.count(result->clientUuid) == 1 && !push->busy(); }));
    EXPECT_EQ(tenant->documents.at(result->clientUuid).kind, QStringLiteral("invoice"));
    // The synced mark and the unsent count follow through the database after the server's answer,
    // so each is waited for and not read at once.
    EXPECT_TRUE(pumpUntil([&] { return row(result->clientUuid).synced; }));
    EXPECT_TRUE(pumpUntil([&] { return controller->unsentCount() == 0; }));
}

}  // namespace

}  // namespace kelu
