/*
 * Checks which payment methods are offered beside cash and card, and how typed fields become one
 * further tender. Every table row passes through buildExtraTender with two decimals and a cap on
 * the amount, and comes back with either an error or a payment whose JSON text is compared.
 * configWith() supplies the currency that ends up in that JSON.
 */
#include "domain/pos/pay_method.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kelu {

namespace {

PosConfig configWith(std::vector<std::string> methods) {
    PosConfig c;
    c.settings.currency = "ILS";
    c.paymentMethods = std::move(methods);
    return c;
}

TEST(PayMethod, OfferedMethodsAndRules) {
    EXPECT_EQ(PayMethod::extraMethods(configWith(PosConfig::defaultPaymentMethods())),
              (std::vector<std::string>{"cheque", "transfer", "wallet"}));
    // With nothing beyond cash and card configured, cheque is still offered; voucher in the next
    // check is left out although it is configured.
    EXPECT_EQ(PayMethod::extraMethods(configWith({"cash", "card"})), std::vector<std::string>{"cheque"});
    EXPECT_EQ(PayMethod::extraMethods(configWith({"voucher", "wallet", "cash"})), std::vector<std::string>{"wallet"});
    EXPECT_TRUE(PayMethod::takesCashAccount("transfer"));
    // A method that is not offered still takes a cash account; of the names checked here just card
    // and cheque do not.
    EXPECT_TRUE(PayMethod::takesCashAccount("voucher"));
    EXPECT_FALSE(PayMethod::takesCashAccount("card"));
    EXPECT_FALSE(PayMethod::takesCashAccount("cheque"));
    EXPECT_TRUE(PayMethod::needsCheque("cheque"));
    EXPECT_FALSE(PayMethod::needsCheque("transfer"));
}

TEST(PayMethod, ExtraTenderCases) {
    const PosConfig config = configWith(PosConfig::defaultPaymentMethods());
    // Each set of fields gets cash account 3, the cheque included, so its JSON without
    // cash_account_id shows that the builder drops the account.
    auto fields = [](std::string method, std::string amount) {
        ExtraTenderFields f;
        f.method = std::move(method);
        f.amount = std::move(amount);
        f.cashAccountId = 3;
        return f;
    };
    ExtraTenderFields cheque = fields("cheque", "5.5");
    cheque.chequeNumber = " 1001 ";
    cheque.dueDate = "2027-02-01";
    cheque.bankName = "  ";
    // Copied after the cheque is filled in, so each variant differs from the good one in a single
    // field and the error can come from that field alone.
    ExtraTenderFields chequeBlank = cheque;
    chequeBlank.chequeNumber = "   ";
    ExtraTenderFields chequeNoDate = cheque;
    chequeNoDate.dueDate.reset();
    ExtraTenderFields transfer = fields("transfer", "3");
    transfer.reference = "  TR-9 ";
    // An unreadable fee is left out, whereas the same text as an amount refuses the tender.
    transfer.fee = "1.2.3";
    ExtraTenderFields wallet = fields("wallet", "12.3");
    wallet.fee = "0.5";

    struct Case {
        const char *name;
        ExtraTenderFields fields;
        double cap;
        ExtraTenderError error;
        std::string json;  // the tender's JSON when built
    };
    // The cap is inclusive: 60 is refused against 59.99, while 59.99 itself passes. 1.234 lies far
    // below its cap of 100, so the decimals alone refuse it.
    const std::vector<Case> cases = {
        {"cheque: two decimals, no account, trimmed number", cheque, 100, ExtraTenderError::none,
         R"({"method":"cheque","amount":"5.50","currency":"ILS","cheque":{"number":"1001","due_date":"2027-02-01"}})"},
        {"cheque number of spaces", chequeBlank, 100, ExtraTenderError::chequeRequired, ""},
        {"cheque without due date", chequeNoDate, 100, ExtraTenderError::chequeRequired, ""},
        {"transfer: unreadable fee dropped, reference trimmed", transfer, 100, ExtraTenderError::none,
         R"({"method":"transfer","amount":"3.00","cash_account_id":3,"currency":"ILS","reference":"TR-9"})"},
        {"wallet with a fee", wallet, 100, ExtraTenderError::none,
         R"({"method":"wallet","amount":"12.30","cash_account_id":3,"currency":"ILS","fee_amount":"0.50"})"},
        {"1.2.3 is no amount", fields("wallet", "1.2.3"), 100, ExtraTenderError::amountRequired, ""},
        {"0 is no amount", fields("wallet", "0"), 100, ExtraTenderError::amountRequired, ""},
        {"negative is no amount", fields("wallet", "-4"), 100, ExtraTenderError::amountRequired, ""},
        {"finer than the currency", fields("wallet", "1.234"), 100, ExtraTenderError::tooManyDecimals, ""},
        {"above what is left", fields("wallet", "60"), 59.99, ExtraTenderError::amountAboveDue, ""},
        {"exactly what is left", fields("wallet", "59.99"), 59.99, ExtraTenderError::none,
         R"({"method":"wallet","amount":"59.99","cash_account_id":3,"currency":"ILS"})"},
        {"Arabic-Indic digits", fields("wallet", "\u0667\u0665"), 100, ExtraTenderError::none,
         R"({"method":"wallet","amount":"75.00","cash_account_id":3,"currency":"ILS"})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ExtraTenderBuild built = buildExtraTender(c.fields, config, 2, c.cap);
        EXPECT_EQ(built.error, c.error);
        EXPECT_EQ(built.payment.has_value(), c.error == ExtraTenderError::none);
        // dump() is compared as text, so key order counts: method comes before amount, which a
        // key-sorting nlohmann::json would reverse.
        if (built.payment) { EXPECT_EQ(built.payment->toJson().dump(), c.json); }
    }
}

}  // namespace

}  // namespace kelu
