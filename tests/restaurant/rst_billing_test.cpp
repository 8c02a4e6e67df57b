// Bills, payments, checkout into a local sale and the start-up repair, through the hub's gateway
// on a real database file.
#include "rst_hub_fixture.h"

namespace kelu {

namespace {

class RstBillingTest : public RstHubTest {
protected:
    void SetUp() override {
        RstHubTest::SetUp();
        seedFloor();
    }
    // A session on the table with one order of the products (each line `qty` times).
    Json seat(int table, Json items) {
        // The session comes first because the order names it. The order's answer already carries a
        // bill uuid, so tests can pay without a separate step to open a bill.
        const std::string session = sendOk(QStringLiteral("OPEN_SESSION"), Json{{"table_id", table}})["uuid"];
        const Json order = sendOk(QStringLiteral("CREATE_ORDER"), Json{{"session_uuid", session}, {"items", items}});
        return Json{{"session", session}, {"bill", order["bill_uuid"]}, {"order", order["order_uuid"]}};
    }
    static Json line(const char *product, double qty) { return Json{{"product_id", product}, {"qty", qty}}; }
    // Fields in `extra` are copied last and so replace a default of the same name. Each call takes
    // a fresh key, so two equal payments count as two and not as a replay of one.
    Json pay(const std::string &bill, double amount, const char *method = "cash", Json extra = Json::object()) {
        Json payload{{"bill_uuid", bill}, {"method", method}, {"amount", amount}};
        for (auto it = extra.begin(); it != extra.end(); ++it) payload[it.key()] = it.value();
        return sendOk(QStringLiteral("RECORD_PAYMENT"), payload, newKey());
    }
    // The default key is made anew on each call, so a refusal is never the replay of an earlier
    // command. Pass std::nullopt to send a command without a key.
    RstException refused(const char *command, Json payload, std::optional<QString> key = newKey()) {
        return failure(gateway->send(QString::fromLatin1(command), std::move(payload), std::nullopt, std::move(key)));
    }
    static QString newKey() { return RstCommandContext::newUuid(); }
    static RstActor manager() { return RstActor::fromStaff(std::string("hub-1"), "Boss", "{}", "MANAGER", 1); }
    std::string text(const std::string &sql) { return RawDb(path()).text(sql); }
    long long number(const std::string &sql) { return RawDb(path()).number(sql); }
    double real(const std::string &sql) { return std::stod(RawDb(path()).text(sql)); }
    // Built as JSON inside SQLite so that numbers stay numbers and a missing invoice number
    // arrives as null. It reads the database file directly, not what the hub says about the bill.
    Json bill(const std::string &uuid) {
        return Json::parse(text("SELECT json_object('status', status, 'grand_total', grand_total, 'paid_total', "
                                "paid_total, 'version', version, 'invoice_number', invoice_number) FROM rst_bills "
                                "WHERE uuid = '" + uuid + "'"));
    }
};

} // namespace

TEST_F(RstBillingTest, BillsTakeTheServiceChargeOfTheirOrderTypeAndTheFirstItemsTaxFlag) {
    await(config->applySettings(Json::array(
        {{{"key", "service_charge"},
          {"value", {{"mode", "PERCENT"}, {"value", 10}, {"taxable", false}, {"order_types", {"DINE_IN"}}}}}})));
    const Json dineIn = seat(1, Json::array({line("P1", 2)}));
    // The mode, value and taxable flag are stored on the bill itself. The dine-in bill takes them
    // from the setting, while the takeaway bill below gets NONE because its order type is not
    // listed.
    EXPECT_EQ(text("SELECT service_charge_mode || ' ' || service_charge_value || ' ' || service_charge_taxable "
                   "FROM rst_bills WHERE uuid = '" + std::string(dineIn["bill"]) + "'"),
              "PERCENT 10.0 0");
    EXPECT_DOUBLE_EQ(bill(dineIn["bill"])["grand_total"], 22.0); // 20 and 10 % service
    const Json takeaway =
        sendOk(QStringLiteral("CREATE_ORDER"), Json{{"order_type", "TAKEAWAY"}, {"items", Json::array({line("P1", 1)})}});
    EXPECT_EQ(text("SELECT service_charge_mode || ' ' || service_charge_value || ' ' || service_charge_taxable "
                   "FROM rst_bills WHERE uuid = '" + std::string(takeaway["bill_uuid"]) + "'"),
              "NONE 0.0 0");

    // The first item is tax-exclusive: the whole bill is, with tax added on top.
    RawDb(path()).exec("UPDATE rst_order_items SET tax_inclusive = 0");
    // The flag is changed behind the hub's back, so the bill's totals stay as they were until the
    // next command recalculates them. Removing the service charge does that: 20.00 without
    // service, 3.40 tax on top, 23.40 in all.
    actor = manager();
    const Json removed =
        sendOk(QStringLiteral("SET_SERVICE_CHARGE"), Json{{"bill_uuid", dineIn["bill"]}, {"removed", true}}, newKey());
    EXPECT_EQ(removed["service_charge_removed"], true);
    EXPECT_DOUBLE_EQ(removed["tax_amount"], 3.4);
    EXPECT_DOUBLE_EQ(removed["grand_total"], 23.4);
}

TEST_F(RstBillingTest, PaymentsAreRoundedCheckedAgainstTheRemainderAndVoidedOnce) {
    const Json s = seat(1, Json::array({line("P1", 10)})); // 100.00
    const std::string b = s["bill"];
    // Amounts are rounded to cents before they are checked, so 0.004 becomes 0.00 and is refused.
    // Method names are case-sensitive: "CASH" is not "cash".
    EXPECT_EQ(refused("RECORD_PAYMENT", Json{{"bill_uuid", b}, {"method", "cash"}, {"amount", 0.004}}).message(), "amount");
    EXPECT_EQ(refused("RECORD_PAYMENT", Json{{"bill_uuid", b}, {"method", "CASH"}, {"amount", 5}}).message(), "CASH");
    // One cent above the remainder is already too much; there is no tolerance upwards.
    const RstException over = refused("RECORD_PAYMENT", Json{{"bill_uuid", b}, {"method", "card"}, {"amount", 100.01}});
    EXPECT_EQ(over.code(), "OVERPAYMENT");
    EXPECT_EQ(over.message(), "amount 100.01 > remaining 100.0");
    EXPECT_EQ(refused("RECORD_PAYMENT", Json{{"bill_uuid", b}, {"amount", 5}}, std::nullopt).message(),
              "missing idempotency_key");
    // Both the bill and the key are missing here, and the bill is the one reported: the payload is
    // checked before the key.
    EXPECT_EQ(refused("RECORD_PAYMENT", Json{{"amount", 5}}, std::nullopt).message(), "missing bill_uuid");
    EXPECT_EQ(rows("rst_payments"), 0);

    // Allocations must add up to the amount; a skipped entry does not count.
    const std::string item = text("SELECT uuid FROM rst_order_items");
    // The entry with an empty item uuid is skipped, so only 30 of the 40 counts. Had it been
    // added, the sum would match and the payment would pass.
    const RstException mismatch =
        refused("RECORD_PAYMENT", Json{{"bill_uuid", b}, {"method", "cash"}, {"amount", 40},
                                       {"allocations", {{{"item_uuid", item}, {"amount", 30}}, {{"item_uuid", ""}, {"amount", 10}}}}});
    EXPECT_EQ(mismatch.message(), "allocations 30.0 != amount 40.0");
    EXPECT_EQ(rows("rst_payment_allocations"), 0);

    // The tip comes out of the cash handed over but does not pay the bill: 100 received less 80
    // and a tip of 5 leaves 15 change, while the bill has 80 paid and 20 remaining. The allocation
    // books the same 80 on the item.
    const Json cash = pay(b, 80, "cash", Json{{"received_amount", 100}, {"tip_amount", 5},
                                             {"allocations", {{{"item_uuid", item}, {"amount", 80}}}}});
    EXPECT_DOUBLE_EQ(cash["change"], 15.0);
    EXPECT_DOUBLE_EQ(cash["bill"]["paid_total"], 80.0);
    EXPECT_DOUBLE_EQ(cash["bill"]["remaining"], 20.0);
    EXPECT_DOUBLE_EQ(real("SELECT paid_amount FROM rst_order_items"), 80.0);
    EXPECT_EQ(text("SELECT status FROM rst_sessions"), "CHECKOUT");
    // Frozen for pricing from the first payment on.
    EXPECT_EQ(refused("APPLY_BILL_DISCOUNT", Json{{"bill_uuid", b}, {"discount_type", "PERCENT"}, {"discount_value", 5}})
                  .message(),
              "bill is frozen after the first payment");
    // A void needs its own right, lowers the item and the bill, and happens once.
    const std::string paymentUuid = cash["payment_uuid"];
    // For a missing right, the message is the name of that right.
    EXPECT_EQ(refused("VOID_PAYMENT", Json{{"payment_uuid", paymentUuid}, {"reason", "x"}}).message(), "void_payment");
    actor = manager();
    const Json voided = sendOk(QStringLiteral("VOID_PAYMENT"), Json{{"payment_uuid", paymentUuid}, {"reason", "x"}}, newKey());
    EXPECT_DOUBLE_EQ(voided["paid_total"], 0.0);
    EXPECT_DOUBLE_EQ(voided["tip_total"], 0.0);
    EXPECT_DOUBLE_EQ(real("SELECT paid_amount FROM rst_order_items"), 0.0);
    // The allocation row outlives the void; only the amounts derived from it go back to zero.
    EXPECT_EQ(rows("rst_payment_allocations"), 1);
    // This goes out under a new key, so it is the payment's own status that refuses a second void,
    // not the replay of the first.
    EXPECT_EQ(refused("VOID_PAYMENT", Json{{"payment_uuid", paymentUuid}, {"reason", "x"}}).message(), "VOIDED");
    // With the only payment voided, the bill accepts pricing changes again. A discount of zero is
    // stored as NONE, which is how a discount is cleared.
    const Json discounted = sendOk(QStringLiteral("APPLY_BILL_DISCOUNT"),
                                   Json{{"bill_uuid", b}, {"discount_type", "FIXED"}, {"discount_value", 0}}, newKey());
    EXPECT_EQ(discounted["discount_type"], "NONE");
}

TEST_F(RstBillingTest, TheDetailListsTheBillsPaymentsOldestFirstVoidedOnesToo) {
    const Json s = seat(1, Json::array({line("P1", 10)})); // 100.00
    const std::string b = s["bill"];
    // The three payments come to 60.50 of 100.00, so none is refused as an overpayment and the
    // session is still open when its detail is read.
    const std::string cash = pay(b, 20.5, "cash", Json{{"received_amount", 50}})["payment_uuid"];
    const std::string card = pay(b, 30, "card", Json{{"tip_amount", 2.5}, {"reference_no", "A-7"}})["payment_uuid"];
    const std::string voided = pay(b, 10)["payment_uuid"];
    actor = manager();
    sendOk(QStringLiteral("VOID_PAYMENT"), Json{{"payment_uuid", voided}, {"reason", "x"}}, newKey());
    // The card was taken first; the order is the times'.
    RawDb raw(path());
    // Payments made in quick succession could share a second, so the times are set by hand. They
    // contradict the order of entry: the card, entered second, is now 120 seconds older than the
    // cash and must come first.
    raw.exec("UPDATE rst_payments SET created_at = 1741201620 WHERE uuid = '" + cash + "'");
    raw.exec("UPDATE rst_payments SET created_at = 1741201500 WHERE uuid = '" + card + "'");
    raw.exec("UPDATE rst_payments SET created_at = 1741201681 WHERE uuid = '" + voided + "'");
    const std::optional<Json> detail = await(gateway->sessionDetail(QString::fromStdString(s["session"])));
    ASSERT_TRUE(detail);
    const Json expected = Json::array(
        {Json{{"uuid", card}, {"method", "card"}, {"amount", 30.0}, {"tip_amount", 2.5}, {"status", "CONFIRMED"},
              {"created_at", "2025-03-05T19:05:00.000Z"}},
         Json{{"uuid", cash}, {"method", "cash"}, {"amount", 20.5}, {"tip_amount", 0.0}, {"status", "CONFIRMED"},
              {"created_at", "2025-03-05T19:07:00.000Z"}},
         Json{{"uuid", voided}, {"method", "cash"}, {"amount", 10.0}, {"tip_amount", 0.0}, {"status", "VOIDED"},
              {"created_at", "2025-03-05T19:08:01.000Z"}}});
    // Comparing the text also pins how numbers are written, since 30 and 30.0 are equal as JSON
    // values but not as text. It shows too that the reference number and the cash received are not
    // part of the list.
    EXPECT_EQ(detail->at("payments").dump(), expected.dump());
}

TEST_F(RstBillingTest, CheckoutWritesOneSaleWithReceiptsInPaymentOrderAndClosesTheTable) {
    const Json s = seat(1, Json::array({line("P1", 3), line("P2", 1)})); // 30 + 3.5
    const std::string b = s["bill"];
    pay(b, 20, "cash", Json{{"received_amount", 50}});
    pay(b, 13.5, "card");
    // Kept in a variable because the same key is sent again below to test the replay.
    const QString key = newKey();
    const Json done = sendOk(QStringLiteral("COMPLETE_CHECKOUT"), Json{{"bill_uuid", b}}, key);
    EXPECT_EQ(done["already_posted"], false);
    // The invoice's uuid is derived from the bill's, so a bill always leads to the same invoice.
    // The start-up repair relies on this to find out whether the sale was written.
    EXPECT_EQ(done["invoice_client_uuid"], "rst:" + b);
    EXPECT_EQ(done["bill"]["status"], "POSTED");

    EXPECT_EQ(rows("sale_invoices"), 1);
    EXPECT_EQ(text("SELECT manual_number FROM sale_invoices"), std::string(done["invoice_number"]));
    // A sale paid in full leaves the payment status null; the credit sale in the next test gets
    // "partial".
    EXPECT_EQ(text("SELECT payment_status IS NULL FROM sale_invoices"), "1");
    // The invoice records the 50 handed over, not the 20 that went to the bill. The receipts
    // further down carry the 20, so the two sums differ by the change of 30.
    EXPECT_DOUBLE_EQ(real("SELECT paid_amount FROM sale_invoices"), 50.0); // the cash handed over
    EXPECT_DOUBLE_EQ(real("SELECT paid_card FROM sale_invoices"), 13.5);
    EXPECT_DOUBLE_EQ(real("SELECT grand_total FROM sale_invoices"), 33.5);
    const Json lines = Json::parse(text("SELECT items_json FROM sale_invoices"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["product_id"], "P1");
    EXPECT_FALSE(lines[0].contains("notes"));
    // One receipt per payment, in payment order, each linked back to its payment.
    EXPECT_EQ(text("SELECT group_concat(payment_method || ':' || amount, ',') FROM "
                   "(SELECT * FROM sale_receipts ORDER BY rowid)"),
              "cash:20.0,card:13.5");
    // The join follows the link from payment to receipt and also compares the amounts, so receipts
    // attached to the wrong payments would not reach a count of 2.
    EXPECT_EQ(number("SELECT COUNT(*) FROM sale_receipts r JOIN rst_payments p ON p.receipt_client_uuid = r.client_uuid "
                     "WHERE r.invoice_client_uuid = 'rst:" + b + "' AND r.amount = p.amount"),
              2);
    EXPECT_NE(text("SELECT manual_number FROM sale_receipts ORDER BY rowid LIMIT 1"),
              text("SELECT manual_number FROM sale_receipts ORDER BY rowid DESC LIMIT 1"));
    EXPECT_EQ(text("SELECT status FROM rst_sessions"), "CLOSED");
    EXPECT_EQ(text("SELECT status FROM rst_orders"), "COMPLETED");
    // Closing ends each table link by giving it an end time, and the table is marked as waiting to
    // be cleaned.
    EXPECT_EQ(number("SELECT COUNT(*) FROM rst_session_tables WHERE to_at IS NULL"), 0);
    EXPECT_EQ(text("SELECT cleaning_since IS NOT NULL FROM rst_tables WHERE id = 1"), "1");
    // The outbox key is built from the invoice uuid, so it too is the same for every attempt on
    // this bill.
    EXPECT_EQ(text("SELECT payload_json FROM rst_outbox WHERE kind = 'INVOICE' AND idempotency_key = 'inv:rst:" + b + "'"),
              Json({{"invoice_client_uuid", "rst:" + b}, {"bill_uuid", b}}).dump());

    // The same key replays; a new key answers "already posted" and writes nothing more.
    EXPECT_EQ(sendOk(QStringLiteral("COMPLETE_CHECKOUT"), Json{{"bill_uuid", b}}, key), done);
    const long long outbox = rows("rst_outbox");
    const Json again = sendOk(QStringLiteral("COMPLETE_CHECKOUT"), Json{{"bill_uuid", b}}, newKey());
    EXPECT_EQ(again["already_posted"], true);
    EXPECT_EQ(again["invoice_number"], done["invoice_number"]);
    EXPECT_EQ(rows("rst_outbox"), outbox);
    EXPECT_EQ(rows("sale_invoices"), 1);
    EXPECT_EQ(rows("sale_receipts"), 2);
}

TEST_F(RstBillingTest, CheckoutRefusesWhatIsNotPaidUnlessACustomerBuysOnCredit) {
    const Json s = seat(1, Json::array({line("P1", 10)})); // 100.00
    const std::string b = s["bill"];
    // Three times 33.33 is 99.99, one cent short of the total.
    for (int i = 0; i < 3; ++i) pay(b, 33.33);
    const RstException shortBy = refused("COMPLETE_CHECKOUT", Json{{"bill_uuid", b}});
    EXPECT_EQ(shortBy.code(), "BILL_NOT_FULLY_PAID");
    EXPECT_EQ(shortBy.message(), "paid 99.99 of 100.0");
    // The remainder has to be rounded to cents: 100 - 99.99 in doubles is about 0.010000000000005,
    // which is too far from 0.01 for this comparison.
    EXPECT_DOUBLE_EQ(shortBy.details()["remaining"], 0.01);
    EXPECT_EQ(rows("sale_invoices"), 0);
    EXPECT_EQ(bill(b)["status"], "UNPOSTED");

    // On credit: a customer first, then the right to sell on credit.
    EXPECT_EQ(refused("COMPLETE_CHECKOUT", Json{{"bill_uuid", b}, {"on_credit", true}}).code(), "CUSTOMER_REQUIRED");
    sendOk(QStringLiteral("SET_BILL_CUSTOMER"), Json{{"bill_uuid", b}, {"party_id", 5}, {"customer_name", " Dana "}},
           newKey());
    EXPECT_EQ(refused("COMPLETE_CHECKOUT", Json{{"bill_uuid", b}, {"on_credit", true}}).message(), "credit_sale");
    EXPECT_EQ(rows("sale_invoices"), 0);
    actor = manager();
    sendOk(QStringLiteral("COMPLETE_CHECKOUT"), Json{{"bill_uuid", b}, {"on_credit", true}}, newKey());
    // The spaces around the customer's name were trimmed, and the party id became the sale's
    // customer id. The three receipts below match the three payments; the cent still owed has
    // none.
    EXPECT_EQ(text("SELECT payment_status || ' ' || customer_id || ' ' || customer_name FROM sale_invoices"),
              "partial 5 Dana");
    EXPECT_EQ(rows("sale_receipts"), 3);
}

TEST_F(RstBillingTest, CheckoutClosesATotalOfThreeOddPaymentsAndSendsACounterOrderPaidBeforeTheKitchen) {
    const Json s = seat(1, Json::array({line("P1", 10)}));
    pay(s["bill"], 33.33);
    pay(s["bill"], 33.33);
    // The odd cent goes into the last payment: 33.33 + 33.33 + 33.34 is 100.00, so checkout needs
    // no credit.
    pay(s["bill"], 33.34);
    sendOk(QStringLiteral("COMPLETE_CHECKOUT"), Json{{"bill_uuid", s["bill"]}}, newKey());
    EXPECT_EQ(rows("sale_receipts"), 3);

    // With "send" false the order is held back from the kitchen, which lets the test see that
    // checkout sends it.
    const Json counter = sendOk(QStringLiteral("CREATE_ORDER"),
                                Json{{"order_type", "COUNTER"}, {"send", false}, {"items", Json::array({line("P1", 1)})}});
    const std::string b = counter["bill_uuid"];
    pay(b, 10, "card");
    // Counted after the payment, so the one extra job can only come from the checkout: paying
    // alone does not send the order.
    const long long jobs = rows("rst_print_jobs");
    sendOk(QStringLiteral("COMPLETE_CHECKOUT"), Json{{"bill_uuid", b}}, newKey());
    EXPECT_EQ(rows("rst_print_jobs"), jobs + 1);
    EXPECT_EQ(text("SELECT sent_at IS NOT NULL FROM rst_orders WHERE uuid = '" + std::string(counter["order_uuid"]) + "'"),
              "1");
}

TEST_F(RstBillingTest, AReceiptPrintedTwiceWithOneKeyPrintsOnceAndReopeningAPaidBillNeedsItsRight) {
    const Json s = seat(1, Json::array({line("P1", 2)}));
    const std::string b = s["bill"];
    EXPECT_EQ(refused("PRINT_RECEIPT", Json{{"bill_uuid", b}}).message(), "no payment to print");
    const Json payment = pay(b, 5);
    int printed = 0;
    // Takes the place of the real printer: it counts its calls and reports a refused connection,
    // so the test can tell a new print from a replayed answer.
    engine->receiptPrinter = [&printed](QString, std::optional<QString>, RstActor) -> QCoro::Task<PrintResult> {
        ++printed;
        co_return PrintResult::failure(PrintCode::networkRefused);
    };
    const QString key = newKey();
    Json first = sendOk(QStringLiteral("PRINT_RECEIPT"), Json{{"bill_uuid", b}}, key);
    // No payment was named, so the hub picked the bill's payment itself.
    EXPECT_EQ(first["payment_uuid"], payment["payment_uuid"]);
    // The printer's refusal travels in the result; the command stands. A replay prints nothing
    // again and so tells of no print.
    EXPECT_EQ(first["print"], (Json{{"ok", false}, {"code", "network_refused"}, {"args", Json::array()}}));
    first.erase("print");
    EXPECT_EQ(sendOk(QStringLiteral("PRINT_RECEIPT"), Json{{"bill_uuid", b}}, key), first);
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(refused("PRINT_RECEIPT", Json{{"bill_uuid", b}, {"payment_uuid", "nope"}}).message(),
              "payment not on bill: nope");

    EXPECT_EQ(refused("CANCEL_CHECKOUT", Json{{"bill_uuid", b}}).message(), "reopen_checkout");
    actor = manager();
    // The payment of 5 has not been voided, so a bill with money on it can go back to ordering.
    // What it takes is the right to reopen.
    const Json reopened = sendOk(QStringLiteral("CANCEL_CHECKOUT"), Json{{"bill_uuid", b}}, newKey());
    EXPECT_EQ(reopened["status"], "ORDERING");
}

TEST_F(RstBillingTest, DiscountsStayWithinTheActorsLimit) {
    const Json s = seat(1, Json::array({line("P1", 5)})); // 50.00
    const std::string b = s["bill"];
    actor = RstActor::fromStaff(std::string("hub-1"), "Cashier", R"({"discount_limit": 10})", "CASHIER", 42);
    struct Row {
        const char *type;
        double value;
        const char *refusal; // empty: passes
    };
    // The limit has a tiny tolerance for rounding: 5e-10 above 10 % passes, 1e-7 above is refused.
    // A fixed discount is measured as a share of the bill, so 5 off 50.00 is exactly 10 % and
    // passes.
    for (const Row &r : {Row{"PERCENT", 10.0000000005, ""}, Row{"PERCENT", 10.0000001, "limit 10.0%, requested 10.00%"},
                         Row{"FIXED", 5, ""}, Row{"PERCENT", 15, "limit 10.0%, requested 15.00%"}, Row{"PERCENT", 0, ""}}) {
        // std::to_string writes six decimals, so the first two rows carry the same label, "PERCENT
        // 10.000000", in a failure message.
        SCOPED_TRACE(std::string(r.type) + " " + std::to_string(r.value));
        const Json payload{{"bill_uuid", b}, {"discount_type", r.type}, {"discount_value", r.value}};
        if (*r.refusal) {
            const RstException e = refused("APPLY_BILL_DISCOUNT", payload);
            EXPECT_EQ(e.code(), "DISCOUNT_LIMIT_EXCEEDED");
            EXPECT_EQ(e.message(), r.refusal);
        } else {
            sendOk(QStringLiteral("APPLY_BILL_DISCOUNT"), payload, newKey());
        }
    }
    EXPECT_EQ(bill(b)["grand_total"], 50.0); // the last one cleared the discount
}

TEST_F(RstBillingTest, StartUpRepairPutsBackWorkLeftHalfDone) {
    const Json s1 = seat(1, Json::array({line("P1", 1)}));
    const Json s2 = seat(2, Json::array({line("P1", 1)}));
    const std::string stuck = s1["bill"], written = s2["bill"];
    {
        // The inner block closes this connection before the hub is restarted on the same file.
        RawDb raw(path());
        // Both bills now look as if the program had stopped in the middle of a checkout. Only the
        // second one gets its invoice on the next line, and that invoice is what the repair
        // decides by.
        raw.exec("UPDATE rst_bills SET status = 'POSTING', invoice_client_uuid = 'rst:' || uuid");
        raw.exec("INSERT INTO sale_invoices (client_uuid, created_at) VALUES ('rst:" + written + "', 0)");
        raw.exec("UPDATE rst_print_jobs SET status = 'PRINTING'");
        raw.exec("UPDATE rst_outbox SET status = 'SENDING'");
    }
    // Read after the edits above, so the one step up in version belongs to the repair alone.
    const long long before = bill(stuck)["version"];
    restartHub();
    await(engine->recoverOnStartup());
    // Without an invoice, the bill goes back to UNPOSTED and can be checked out again. The other
    // has its invoice, so it is moved on to POSTED; putting it back would invite a second checkout
    // of the same sale.
    EXPECT_EQ(bill(stuck)["status"], "UNPOSTED");
    EXPECT_EQ(bill(stuck)["version"], before + 1);
    EXPECT_EQ(bill(written)["status"], "POSTED");
    EXPECT_EQ(number("SELECT COUNT(*) FROM rst_print_jobs WHERE status <> 'PENDING'"), 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM rst_outbox WHERE status <> 'PENDING'"), 0);
    // Guards the check on print jobs above: with no jobs in the table, a count of zero would prove
    // nothing.
    EXPECT_GT(rows("rst_print_jobs"), 0);
}

}  // namespace kelu
