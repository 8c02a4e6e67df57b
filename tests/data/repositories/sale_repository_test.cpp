/*
 * Exercises saving, marking, listing and summing of sales, receipts and held orders against a test
 * database. Most cases write through the repository, wait for each task, then read the rows back
 * to see how push state moves between pending, error, sent and cancelled, and how receipts follow
 * their invoice. The storage functions are also called directly inside a caller's transaction to
 * check rollback. Client ids starting with "rst:" mark restaurant invoices, which the pending
 * lists and the unsent count leave out.
 */
#include "data/db/db_test_support.h"
#include "data/db/tables/sequences.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/sale_storage.h"
#include "data/repositories/tender_receipts.h"
#include "support/wait_outcome.h"
#include "support/pump_until.h"


#include <stdexcept>

namespace kelu {

namespace {

// Fixed base time; the helpers add minutes to it, so tests that check order do not depend on the
// clock.
const QDateTime kT0 = QDateTime::fromSecsSinceEpoch(1'760'000'000);

// With the default payments nothing is paid, so the whole total is owed. Tax is 17% of the total:
// the default 100 gives the 17.0 that a later test expects to survive the marks.
SaleInvoicesCompanion invoice(const QString &uuid, int minutes = 0, double total = 100.0,
                              const QString &payments = QStringLiteral("[]")) {
    SaleInvoicesCompanion row = SaleInvoicesCompanion::insert(uuid, kT0.addSecs(minutes * 60));
    row.manualNumber = QStringLiteral("S-") + uuid;
    row.grandTotal = total;
    row.subtotal = total;
    row.taxAmount.emplace(total * 0.17);
    row.paymentsJson = payments;
    return row;
}

// Passing nullopt as invoiceUuid makes a standalone receipt, one that no invoice's marks can
// reach.
SaleReceiptsCompanion receipt(const QString &uuid, std::optional<QString> invoiceUuid, double amount, int minutes = 0) {
    SaleReceiptsCompanion row = SaleReceiptsCompanion::insert(uuid, kT0.addSecs(minutes * 60));
    row.invoiceClientUuid.emplace(std::move(invoiceUuid));
    row.amount = amount;
    return row;
}

PosPayment tender(const char *method, const char *amount) {
    PosPayment p;
    p.method = method;
    p.amount = amount;
    return p;
}

// Both overloads keep the row order, so comparing their result also checks how the query sorted.
std::vector<QString> uuids(const std::vector<SaleInvoice> &rows) {
    std::vector<QString> out;
    for (const auto &r : rows) out.push_back(r.clientUuid);
    return out;
}
std::vector<QString> uuids(const std::vector<SaleReceipt> &rows) {
    std::vector<QString> out;
    for (const auto &r : rows) out.push_back(r.clientUuid);
    return out;
}

class SaleRepositoryTest : public DbTest {
protected:
    // Created on the first call and kept for the rest of the test; the fixture owns it and callers
    // get a reference.
    SaleRepository &repo() {
        if (!_repo) _repo = std::make_unique<SaleRepository>(db());
        return *_repo;
    }
    // Reads the table directly and so also returns sent and cancelled receipts, which
    // pendingReceipts leaves out. Sorting by client id gives a stable order.
    std::vector<SaleReceipt> allReceipts() {
        return await(db().run([](DbConnection &c) {
            const auto &t = AppDatabase::saleReceipts();
            return t.select(c, {}, {t.clientUuid.asc()});
        }));
    }
    // The table name goes into the SQL text as it stands, so pass only literal table names.
    std::int64_t count(const char *table) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table));
        return std::get<std::int64_t>(await(db().run([sql](DbConnection &c) { return c.queryValue(sql); })));
    }
    std::unique_ptr<SaleRepository> _repo;
};

TEST_F(SaleRepositoryTest, SaveSaleWritesTheInvoiceAndOneReceiptPerTenderAboveTheThreshold) {
    const std::vector<PosPayment> tenders{tender("cash", "50"), tender("card", "20.50"), tender("cash", "0.005"),
                                          tender("cheque", "0")};
    // Only 50 and 20.50 count. The 0.005 tender is not above the threshold, and the zero one needs
    // no receipt either.
    ASSERT_EQ(tendersNeedingReceipts(tenders), 2);
    // Draws one number per counted tender. They are handed out in tender order: the first goes to
    // cash 50 and the second to card 20.50, as the sorted comparison below confirms.
    const std::vector<QString> numbers = await(db().run([](DbConnection &c) {
        return std::vector<QString>{db::nextSequenceNumber(c, QStringLiteral("receipts"), QStringLiteral("ab12")),
                                    db::nextSequenceNumber(c, QStringLiteral("receipts"), QStringLiteral("ab12"))};
    }));
    const SaleInvoicesCompanion sale = invoice(QStringLiteral("inv-1"), 0, 70.5, QString::fromStdString(PosPayment::encode(tenders)));
    // There must be as many numbers as tenders needing receipts. One number for two is refused
    // before anything is saved, so the real save below starts from empty tables.
    EXPECT_THROW(tenderReceipts(sale, tenders, {numbers[0]}), std::invalid_argument);
    await(repo().saveSale(sale, tenderReceipts(sale, tenders, numbers)));

    const auto stored = await(repo().invoiceByUuid(QStringLiteral("inv-1")));
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(stored->synced);
    EXPECT_EQ(stored->status, QStringLiteral("pending"));
    const auto receipts = await(repo().pendingReceipts());
    ASSERT_EQ(receipts.size(), 2u);
    for (const SaleReceipt &r : receipts) {
        EXPECT_EQ(r.invoiceClientUuid, QStringLiteral("inv-1"));
        // Receipts take the invoice's time rather than one of their own, so an invoice and its
        // tenders share one moment.
        EXPECT_EQ(r.createdAt, stored->createdAt);
        EXPECT_TRUE(r.isOffline);
        EXPECT_EQ(r.clientUuid.size(), 36);
    }
    std::vector<std::pair<QString, double>> tendered;
    for (const SaleReceipt &r : receipts) tendered.emplace_back(r.manualNumber + QLatin1Char(' ') + r.paymentMethod, r.amount);
    // Both receipts have the same creation time, so their listed order is not relied on; sorting
    // by number and method makes the comparison stable.
    std::sort(tendered.begin(), tendered.end());
    EXPECT_EQ(tendered, (std::vector<std::pair<QString, double>>{{QStringLiteral("CAB12-0001 cash"), 50.0},
                                                                 {QStringLiteral("CAB12-0002 card"), 20.5}}));

    // A sale may have no receipts at all: the invoice count grows to 2 while the receipt count
    // stays at 2.
    await(repo().saveSale(invoice(QStringLiteral("inv-2")), {}));
    EXPECT_EQ(count("sale_invoices"), 2);
    EXPECT_EQ(count("sale_receipts"), 2);
}

TEST_F(SaleRepositoryTest, AFailureInsideTheSaveLeavesNothing) {
    SaleReceiptsCompanion incomplete; // no client id or time: refused after the invoice was written
    incomplete.amount = 5.0;
    // The invoice and receipts are passed as parameters because a coroutine keeps its own copies
    // of those in its frame, whereas captures would live in the lambda object. The valid r-1
    // stands before the incomplete receipt, so the undo has to cover a receipt as well as the
    // invoice.
    const auto failed = waitOutcome(
        [](SaleRepository &r, SaleInvoicesCompanion inv, std::vector<SaleReceiptsCompanion> list) -> QCoro::Task<bool> {
            co_await r.saveSale(std::move(inv), std::move(list));
            co_return true;
        }(repo(), invoice(QStringLiteral("inv-1")),
          {receipt(QStringLiteral("r-1"), QStringLiteral("inv-1"), 10), incomplete}));
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(count("sale_invoices"), 0);
    EXPECT_EQ(count("sale_receipts"), 0);

    // Nested in a caller's transaction: a failed save is undone alone when the caller goes on,
    // and a good save is undone with the caller's failure.
    await(db().transaction([](DbConnection &c) {
        SaleStorage::insertHeldOrder(c, kT0, std::nullopt, QStringLiteral("sale"), QStringLiteral("[]"));
        SaleReceiptsCompanion bad;
        // The exception has to be caught inside the transaction body. If it escaped, the held
        // order would be undone too, as the command case below shows for its sale.
        try {
            SaleStorage::saveSale(c, invoice(QStringLiteral("inv-2")), {bad});
        } catch (const std::exception &) {
        }
    }));
    EXPECT_EQ(count("held_orders"), 1);
    EXPECT_EQ(count("sale_invoices"), 0);
    const auto command = waitOutcome(db().transaction([](DbConnection &c) {
        SaleStorage::saveSale(c, invoice(QStringLiteral("rst:bill-1")), {receipt(QStringLiteral("r-2"), QStringLiteral("rst:bill-1"), 5)});
        throw std::runtime_error("command failed");
        // Never reached; it gives the lambda a bool result.
        return true;
    }));
    EXPECT_FALSE(command.ok());
    EXPECT_EQ(count("sale_invoices"), 0);
    EXPECT_EQ(count("sale_receipts"), 0);
}

TEST_F(SaleRepositoryTest, SavingAgainRewritesContentAndKeepsThePushState) {
    await(repo().saveSale(invoice(QStringLiteral("inv-1"), 0, 100), {receipt(QStringLiteral("r-1"), QStringLiteral("inv-1"), 100)}));
    // Marking the invoice also marks its receipt as sent, which is the state the second save must
    // not reset.
    await(repo().markInvoiceSynced(QStringLiteral("inv-1"), 77, QStringLiteral("INV-0077")));

    SaleInvoicesCompanion again = invoice(QStringLiteral("inv-1"), 0, 120);
    again.synced = false; // push state in the record is not written
    again.status = QStringLiteral("pending");
    SaleReceiptsCompanion receiptAgain = receipt(QStringLiteral("r-1"), QStringLiteral("inv-1"), 120);
    receiptAgain.status = QStringLiteral("pending");
    // Same client ids as before, so the rows are updated in place: totals go from 100 to 120,
    // while the system id, number and sent status stay.
    await(repo().saveSale(again, {receiptAgain}));

    const SaleInvoice row = *await(repo().invoiceByUuid(QStringLiteral("inv-1")));
    EXPECT_DOUBLE_EQ(row.grandTotal, 120);
    EXPECT_TRUE(row.synced);
    EXPECT_EQ(row.status, QStringLiteral("sent"));
    EXPECT_EQ(row.systemNumber, QStringLiteral("INV-0077"));
    EXPECT_EQ(row.systemId, 77);
    const auto receipts = allReceipts();
    ASSERT_EQ(receipts.size(), 1u);
    EXPECT_DOUBLE_EQ(receipts[0].amount, 120);
    EXPECT_EQ(receipts[0].status, QStringLiteral("sent"));
    EXPECT_EQ(count("sale_invoices"), 1);
}

// pos-2 is saved before pos-1 but carries a later time, so the expected lists show sorting by
// creation time, not by insertion.
TEST_F(SaleRepositoryTest, RestaurantDocumentsNeverAppearInThePendingLists) {
    await(repo().saveSale(invoice(QStringLiteral("rst:bill-1"), 0), {receipt(QStringLiteral("r-rst"), QStringLiteral("rst:bill-1"), 100)}));
    await(repo().saveSale(invoice(QStringLiteral("pos-2"), 2), {receipt(QStringLiteral("r-pos"), QStringLiteral("pos-2"), 100, 2)}));
    await(repo().saveSale(invoice(QStringLiteral("pos-1"), 1), {}));
    await(repo().saveReceipt(receipt(QStringLiteral("r-alone"), std::nullopt, 30, 3)));
    // An invoice in error stays in the pending list, so it can still be sent; the call returns the
    // number of rows it changed.
    EXPECT_EQ(await(repo().markInvoiceError(QStringLiteral("pos-1"), QStringLiteral("rejected (E1)"))), 1);

    EXPECT_EQ(uuids(await(repo().pendingInvoices())), (std::vector<QString>{QStringLiteral("pos-1"), QStringLiteral("pos-2")}));
    EXPECT_EQ(uuids(await(repo().pendingReceipts())), (std::vector<QString>{QStringLiteral("r-pos"), QStringLiteral("r-alone")}));

    // The restaurant outbox marks its invoice the same way; its receipts follow.
    await(repo().markInvoiceSynced(QStringLiteral("rst:bill-1"), 5, QStringLiteral("INV-5")));
    for (const SaleReceipt &r : allReceipts())
        if (r.clientUuid == QStringLiteral("r-rst")) {
            EXPECT_EQ(r.status, QStringLiteral("sent"));
        }

    // Cancelling the invoice takes its receipt r-pos along, so both leave their lists; the
    // standalone receipt is untouched.
    await(repo().markCancelled(QStringLiteral("pos-2")));
    EXPECT_EQ(uuids(await(repo().pendingInvoices())), std::vector<QString>{QStringLiteral("pos-1")});
    EXPECT_EQ(uuids(await(repo().pendingReceipts())), std::vector<QString>{QStringLiteral("r-alone")});
}

TEST_F(SaleRepositoryTest, UnsentCountEmitsOnListenAndAfterEachChange) {
    auto watch = repo().watchUnsentCount();
    int seen = 0;
    // Waits until the watch has run again since the last look, then returns its value. If no new
    // run comes, it returns nullopt, which equals no expected number, so the check fails. Call it
    // once after each change: runs that pile up between two calls are read as one.
    const auto nextValue = [&]() -> std::optional<std::int64_t> {
        if (!pumpUntil([&] { return watch->runs() != seen; })) return std::nullopt;
        seen = watch->runs();
        return watch->value();
    };
    EXPECT_EQ(nextValue(), 0);
    await(repo().saveSale(invoice(QStringLiteral("a")), {}));
    EXPECT_EQ(nextValue(), 1);
    await(repo().saveSale(invoice(QStringLiteral("b")), {}));
    EXPECT_EQ(nextValue(), 2);
    await(repo().saveSale(invoice(QStringLiteral("rst:c")), {}));
    // The restaurant sale does not change the number, yet the write still causes a new run with
    // the same value.
    EXPECT_EQ(nextValue(), 2);
    await(repo().markInvoiceError(QStringLiteral("a"), QStringLiteral("no")));
    EXPECT_EQ(nextValue(), 2); // an invoice in error is still unsent
    await(repo().markInvoiceSynced(QStringLiteral("a"), std::nullopt, std::nullopt));
    EXPECT_EQ(nextValue(), 1);
    await(repo().markCancelled(QStringLiteral("b")));
    EXPECT_EQ(nextValue(), 0);
}

TEST_F(SaleRepositoryTest, MarksMoveOnlyThePushStateAndHealingFollowsAcceptedInvoices) {
    await(repo().saveSale(invoice(QStringLiteral("inv-1"), 0, 100),
                          {receipt(QStringLiteral("r-open"), QStringLiteral("inv-1"), 60),
                           receipt(QStringLiteral("r-cancelled"), QStringLiteral("inv-1"), 40)}));
    // Cancels one receipt by SQL and leaves its invoice open, to show that later marks on the
    // invoice pass over it.
    await(db().run([](DbConnection &c) {
        c.execute(QStringLiteral("UPDATE sale_receipts SET status = 'cancelled' WHERE client_uuid = 'r-cancelled'"));
    }));
    EXPECT_EQ(await(repo().markInvoiceError(QStringLiteral("inv-1"), QStringLiteral("bad (E2)"))), 1);
    // Acceptance clears the earlier error. With no system number given, that column stays empty,
    // and amounts and tax are not touched.
    await(repo().markInvoiceSynced(QStringLiteral("inv-1"), 9, std::nullopt));
    const SaleInvoice sent = *await(repo().invoiceByUuid(QStringLiteral("inv-1")));
    EXPECT_TRUE(sent.synced);
    EXPECT_EQ(sent.status, QStringLiteral("sent"));
    EXPECT_FALSE(sent.lastError.has_value());
    EXPECT_FALSE(sent.systemNumber.has_value());
    EXPECT_DOUBLE_EQ(*sent.taxAmount, 17.0);
    EXPECT_DOUBLE_EQ(sent.grandTotal, 100.0);
    EXPECT_EQ(await(repo().invoiceBySystemId(9))->clientUuid, QStringLiteral("inv-1"));
    EXPECT_FALSE(await(repo().invoiceBySystemId(10)).has_value());
    EXPECT_FALSE(await(repo().invoiceByUuid(QStringLiteral("nope"))).has_value());
    for (const SaleReceipt &r : allReceipts()) {
        // Only the open receipt follows the invoice to sent; the cancelled one keeps its status
        // and stays unsynced.
        const bool open = r.clientUuid == QStringLiteral("r-open");
        EXPECT_EQ(r.synced, open);
        EXPECT_EQ(r.status, open ? QStringLiteral("sent") : QStringLiteral("cancelled"));
    }

    // A receipt written after its invoice was accepted, an erroneous one, a standalone one.
    await(repo().saveReceipt(receipt(QStringLiteral("r-late"), QStringLiteral("inv-1"), 1)));
    await(repo().saveReceipt(receipt(QStringLiteral("r-err"), QStringLiteral("inv-1"), 1)));
    EXPECT_EQ(await(repo().markReceiptError(QStringLiteral("r-err"), QStringLiteral("422"))), 1);
    await(repo().saveReceipt(receipt(QStringLiteral("r-alone"), std::nullopt, 1)));
    // Heals r-late and r-err, whose invoice is already accepted. r-open is sent already,
    // r-cancelled is skipped, and r-alone has no invoice to follow. A second run finds nothing
    // left, so the call can be repeated.
    EXPECT_EQ(await(repo().healReceiptsOfSyncedInvoices()), 2);
    EXPECT_EQ(await(repo().healReceiptsOfSyncedInvoices()), 0);
    for (const SaleReceipt &r : allReceipts()) {
        SCOPED_TRACE(r.clientUuid.toStdString());
        const bool healed = r.clientUuid == QStringLiteral("r-late") || r.clientUuid == QStringLiteral("r-err") ||
                            r.clientUuid == QStringLiteral("r-open");
        EXPECT_EQ(r.synced, healed);
    }

    // A standalone receipt is never healed through an invoice, so it has to be marked by its own
    // id. Marking an unknown id is not an error; it changes 0 rows.
    EXPECT_EQ(await(repo().markReceiptSynced(QStringLiteral("r-alone"), QStringLiteral("RC-1"))), 1);
    EXPECT_EQ(await(repo().markReceiptSynced(QStringLiteral("missing"), std::nullopt)), 0);
    EXPECT_EQ(await(repo().markInvoiceError(QStringLiteral("missing"), QStringLiteral("x"))), 0);

    await(repo().markCancelled(QStringLiteral("inv-1")));
    const SaleInvoice cancelled = *await(repo().invoiceByUuid(QStringLiteral("inv-1")));
    EXPECT_EQ(cancelled.status, QStringLiteral("cancelled"));
    // Cancelling changes the status but keeps the synced flag, so the row still shows that the
    // invoice had been accepted.
    EXPECT_TRUE(cancelled.synced);
    for (const SaleReceipt &r : allReceipts()) {
        // The cancel reaches each receipt of the invoice, even those already sent; only r-alone,
        // which has no invoice, stays sent.
        EXPECT_EQ(r.status, r.invoiceClientUuid ? QStringLiteral("cancelled") : QStringLiteral("sent"));
    }
}

TEST_F(SaleRepositoryTest, UnsyncedCreditCountsWhatTheCustomersUnsentSalesLeaveUnpaid) {
    // Assigns the sale to a customer, 7 unless told otherwise, so each case differs only in its
    // payments or type.
    const auto forCustomer = [](SaleInvoicesCompanion row, std::int64_t customer = 7) {
        row.customerId.emplace(customer);
        return row;
    };
    SaleInvoicesCompanion aReturn = forCustomer(invoice(QStringLiteral("ret"), 0, 500));
    aReturn.docType = QStringLiteral("return");
    await(repo().saveSale(forCustomer(invoice(QStringLiteral("credit"), 0, 100)), {}));                       // +100
    await(repo().saveSale(forCustomer(invoice(QStringLiteral("partial"), 0, 80,
                                              QStringLiteral(R"([{"method":"cash","amount":"30"}])"))), {}));    // +50
    // Payments that cannot be parsed count as nothing paid, so the full 10 is owed.
    await(repo().saveSale(forCustomer(invoice(QStringLiteral("junk"), 0, 10, QStringLiteral("not json"))), {})); // +10
    await(repo().saveSale(aReturn, {}));
    await(repo().saveSale(forCustomer(invoice(QStringLiteral("other"), 0, 999), 8), {}));
    // 100 + (80 - 30) + 10 = 160. The return of 500 and customer 8's sale of 999 add nothing.
    EXPECT_DOUBLE_EQ(await(repo().unsyncedCreditOf(7)), 160.0);

    // A restaurant invoice keeps its tenders in its receipts: covered, it adds nothing; partly
    // covered, the rest.
    await(repo().saveSale(forCustomer(invoice(QStringLiteral("rst:paid"), 0, 40)),
                          {receipt(QStringLiteral("rp1"), QStringLiteral("rst:paid"), 25),
                           receipt(QStringLiteral("rp2"), QStringLiteral("rst:paid"), 15)}));
    await(repo().saveSale(forCustomer(invoice(QStringLiteral("rst:part"), 0, 40)),
                          {receipt(QStringLiteral("rq1"), QStringLiteral("rst:part"), 10)}));
    // rst:paid is covered by 25 + 15 and adds 0; rst:part leaves 40 - 10 = 30, so 160 becomes 190.
    EXPECT_DOUBLE_EQ(await(repo().unsyncedCreditOf(7)), 190.0);
    await(repo().saveSale(forCustomer(invoice(QStringLiteral("rst:open"), 0, 20)), {}));
    // Without receipts a restaurant invoice is wholly unpaid, so its 20 brings the sum to 210.
    EXPECT_DOUBLE_EQ(await(repo().unsyncedCreditOf(7)), 210.0);

    // Synced and cancelled sales no longer count; an overpaid one lowers the sum; never below 0.
    await(repo().markInvoiceSynced(QStringLiteral("credit"), 1, std::nullopt));
    await(repo().markCancelled(QStringLiteral("partial")));
    // 210 less the synced 100 and the cancelled 50 leaves 60: junk 10, rst:part 30 and rst:open
    // 20.
    EXPECT_DOUBLE_EQ(await(repo().unsyncedCreditOf(7)), 60.0);
    await(repo().saveSale(forCustomer(invoice(QStringLiteral("over"), 0, 10,
                                              QStringLiteral(R"([{"method":"cash","amount":"500"}])"))), {}));
    // The overpaid sale counts as 10 - 500 = -490, and 60 - 490 is raised to 0. The floor applies
    // to the sum and not to each invoice; otherwise the answer would still be 60.
    EXPECT_DOUBLE_EQ(await(repo().unsyncedCreditOf(7)), 0.0);
    EXPECT_DOUBLE_EQ(await(repo().unsyncedCreditOf(99)), 0.0);
}

TEST_F(SaleRepositoryTest, HeldOrdersAreListedPerScreenOldestFirstAndIdsAreNeverReused) {
    // Inserted first but with the later time, so it must come second in the listing.
    const auto first = await(repo().insertHeldOrder(kT0.addSecs(60), 12, QStringLiteral("sale"), QStringLiteral("[1]")));
    await(repo().insertHeldOrder(kT0, std::nullopt, QStringLiteral("sale"), QStringLiteral("[2]")));
    // The lines are stored as plain text: content that is not valid JSON is accepted and comes
    // back unchanged.
    await(repo().insertHeldOrder(kT0, std::nullopt, QStringLiteral("return"), QStringLiteral("not json")));
    const auto sales = await(repo().heldOrders(QStringLiteral("sale")));
    ASSERT_EQ(sales.size(), 2u);
    EXPECT_EQ(sales[0].linesJson, QStringLiteral("[2]"));
    EXPECT_FALSE(sales[0].customerId.has_value());
    EXPECT_EQ(sales[1].customerId, 12);
    const auto returns = await(repo().heldOrders(QStringLiteral("return")));
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_EQ(returns[0].linesJson, QStringLiteral("not json"));

    // Returns the number of rows removed, so deleting the same id again gives 0 rather than an
    // error.
    EXPECT_EQ(await(repo().deleteHeldOrder(returns[0].id)), 1);
    EXPECT_EQ(await(repo().deleteHeldOrder(returns[0].id)), 0);
    // The deleted order had the highest id. A scheme that takes the highest remaining id plus one
    // would hand it out again, so the next id must be greater than the deleted one.
    const auto next = await(repo().insertHeldOrder(kT0, std::nullopt, QStringLiteral("sale"), QStringLiteral("[]")));
    EXPECT_GT(next, returns[0].id);
    EXPECT_GT(returns[0].id, first);
}

} // namespace

}  // namespace kelu
