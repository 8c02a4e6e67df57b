/*
 * Checks the point-of-sale configuration, stored payments, product display names and credit
 * verdict texts. Stored JSON is decoded leniently: unreadable text gives defaults or an empty
 * list, a bad field falls back on its own, and list entries of the wrong kind are skipped or
 * turned into text. Decoded accounts then feed the choice of a default account, and payments feed
 * the totals.
 */
#include "domain/pos/pos_config.h"
#include "domain/pos/pos_customer.h"
#include "domain/pos/pos_payment.h"
#include "domain/pos/product_name.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace {

TEST(PosSettingsTest, DefaultsForUnreadableText) {
    const PosSettings defaults;
    EXPECT_EQ(defaults.currency, "ILS");
    EXPECT_EQ(defaults.cashRounding, "0");
    EXPECT_TRUE(defaults.pricesIncludeTax);
    EXPECT_EQ(defaults.defaultTaxRate, "0");
    EXPECT_FALSE(defaults.priceListId.has_value());
    // The texts cover blank, broken and valid JSON; none of them is an object, so each gives the
    // full defaults.
    for (const char *text : {"", "   ", "[]", "{oops", "42", "null"}) {
        EXPECT_EQ(PosSettings::decode(text), defaults) << text;
    }
    EXPECT_EQ(PosSettings::decode(std::nullopt), defaults);
}

TEST(PosSettingsTest, ReadsEachFieldLeniently) {
    // An empty sale currency falls back to the base currency and then to ILS, with letter case
    // kept. Rounding accepts a number or trimmed numeric text, while "0,05" and "5abc" become "0".
    // For the tax flag, missing or null means true, but 2 and "no" mean false.
    struct Case {
        const char *json;
        const char *currency, *rounding;
        bool inclusive;
        const char *tax;
        std::optional<std::int64_t> list;
    } cases[] = {
        {R"({"sale_currency":"","base_currency":"JOD"})", "JOD", "0", true, "0", std::nullopt},
        {R"({"sale_currency":"usd","base_currency":"JOD"})", "usd", "0", true, "0", std::nullopt},
        {R"({})", "ILS", "0", true, "0", std::nullopt},
        {R"({"cash_rounding":0.05,"prices_include_tax":0})", "ILS", "0.05", false, "0", std::nullopt},
        {R"({"cash_rounding":" 0.05 ","prices_include_tax":"0"})", "ILS", "0.05", false, "0", std::nullopt},
        {R"({"cash_rounding":"0,05","prices_include_tax":"no"})", "ILS", "0", false, "0", std::nullopt},
        {R"({"cash_rounding":"5abc","prices_include_tax":"Yes"})", "ILS", "0", true, "0", std::nullopt},
        {R"({"prices_include_tax":false,"default_tax_rate":17,"price_list_id":"7"})", "ILS", "0", false, "17", 7},
        {R"({"prices_include_tax":"true","default_tax_rate":"16.5","price_list_id":"x"})", "ILS", "0", true, "16.5",
         std::nullopt},
        {R"({"prices_include_tax":null,"price_list_id":3,"allow_negative_stock":true})", "ILS", "0", true, "0", 3},
        {R"({"prices_include_tax":2})", "ILS", "0", false, "0", std::nullopt},
    };
    for (const auto &c : cases) {
        const PosSettings s = PosSettings::decode(c.json);
        EXPECT_EQ(s.currency, c.currency) << c.json;
        EXPECT_EQ(s.cashRounding, c.rounding) << c.json;
        EXPECT_EQ(s.pricesIncludeTax, c.inclusive) << c.json;
        EXPECT_EQ(s.defaultTaxRate, c.tax) << c.json;
        EXPECT_EQ(s.priceListId, c.list) << c.json;
    }
}

TEST(PosConfigTest, AccountsAndMethods) {
    // The bare 5 is skipped, leaving three accounts. The id "x" becomes 0, a missing type becomes
    // cash, and a missing currency becomes ILS even though the settings say JOD.
    const PosConfig c = PosConfig::decode(
        R"([{"id":1,"code":"C1","name":"Bank","type":"bank","currency":"usd"},
            {"id":"2","type":"cashbox"}, 5, {"id":"x","is_default_for":["pos",3]}])",
        R"([1, "card", ""])", R"({"sale_currency":"JOD"})");
    ASSERT_EQ(c.accounts.size(), 3u);
    EXPECT_EQ(c.accounts[0].currency, "USD");
    EXPECT_EQ(c.accounts[0].code, "C1");
    EXPECT_EQ(c.accounts[1].id, 2);
    EXPECT_EQ(c.accounts[1].currency, "ILS");
    EXPECT_EQ(c.accounts[1].name, "");
    EXPECT_EQ(c.accounts[2].id, 0);
    EXPECT_EQ(c.accounts[2].type, "cash");
    EXPECT_EQ(c.accounts[2].isDefaultFor, (std::vector<std::string>{"pos", "3"}));
    // The number 1 is kept as text and the empty name is dropped.
    EXPECT_EQ(c.paymentMethods, (std::vector<std::string>{"1", "card"}));
    EXPECT_EQ(c.currency(), "JOD");

    const std::vector<std::string> defaults{"cash", "card", "cheque", "transfer", "wallet"};
    EXPECT_EQ(PosConfig::decode("", "[]", "").paymentMethods, defaults);
    EXPECT_EQ(PosConfig::decode("", "nonsense", "").paymentMethods, defaults);
    EXPECT_EQ(PosConfig::decode("", std::nullopt, "").paymentMethods, defaults);
    // A list of empty names stays empty, unlike "[]", which brings the defaults: the fallback
    // depends on the stored list, not on what is left after dropping names.
    EXPECT_TRUE(PosConfig::decode("", R"(["", ""])", "").paymentMethods.empty());
    EXPECT_TRUE(PosConfig::decode("{}", "[]", "").accounts.empty());
}

// The order of choice is the preferred id if its account has the currency, then an account marked
// for pos, then a cash or cashbox account, then the first. The test strips one level at a time
// from the same config, so its steps cannot be reordered.
TEST(PosConfigTest, DefaultAccountChoice) {
    PosConfig c = PosConfig::decode(
        R"([{"id":1,"type":"bank","currency":"ILS"},
            {"id":2,"type":"cash","currency":"ILS"},
            {"id":3,"type":"bank","currency":"ILS","is_default_for":["pos"]},
            {"id":4,"type":"bank","currency":"USD"}])",
        "[]", "");
    EXPECT_EQ(c.accountsFor("ils").size(), 3u);
    EXPECT_EQ(c.accountsFor("EUR").size(), 4u);  // none of its own: all accounts
    EXPECT_EQ(c.defaultAccountFor("ILS", 2)->id, 2);
    EXPECT_EQ(c.defaultAccountFor("ILS", 4)->id, 3);  // preferred id not in this currency
    EXPECT_EQ(c.defaultAccountFor("ILS")->id, 3);
    EXPECT_EQ(c.defaultAccountFor("USD")->id, 4);
    EXPECT_EQ(c.defaultAccountFor("EUR")->id, 3);  // another currency's account
    c.accounts[2].isDefaultFor.clear();
    EXPECT_EQ(c.defaultAccountFor("ILS")->id, 2);  // a cash box
    c.accounts[1].type = "cashbox";
    EXPECT_EQ(c.defaultAccountFor("ILS")->id, 2);
    c.accounts[1].type = "bank";
    EXPECT_EQ(c.defaultAccountFor("ILS")->id, 1);  // the first
    // With no accounts the result is empty, so a caller must check it before reading the id.
    EXPECT_FALSE(PosConfig{}.defaultAccountFor("ILS").has_value());
}

TEST(PosPaymentTest, StoredFormRoundTrips) {
    PosPayment cash;
    cash.method = "cash";
    cash.amount = "25.000000";
    cash.cashAccountId = 3;
    // The amount stays text, so its trailing zeros survive, and unset fields get no key.
    EXPECT_EQ(cash.toJson().dump(), R"({"method":"cash","amount":"25.000000","cash_account_id":3})");

    PosPayment cheque;
    cheque.method = "cheque";
    cheque.amount = "100.00";
    // An account id of 0 is a set value and is written, whereas the empty reference below is left
    // out.
    cheque.cashAccountId = 0;
    cheque.currency = "USD";
    cheque.reference = "";
    cheque.feeAmount = "1.50";
    cheque.cheque = ChequeInfo{"000123", "2026-12-31", "Bank", std::string(), std::nullopt};
    EXPECT_EQ(cheque.toJson().dump(),
              R"({"method":"cheque","amount":"100.00","cash_account_id":0,"currency":"USD","fee_amount":"1.50",)"
              R"("cheque":{"number":"000123","due_date":"2026-12-31","bank_name":"Bank"}})");

    const std::vector<PosPayment> decoded = PosPayment::decode(PosPayment::encode({cash, cheque}));
    ASSERT_EQ(decoded.size(), 2u);
    // The cash payment compares equal as a whole; the cheque would not, since its empty reference
    // comes back as nullopt.
    EXPECT_EQ(decoded[0], cash);
    EXPECT_EQ(decoded[1].cheque->bankName, "Bank");
    EXPECT_FALSE(decoded[1].reference.has_value());  // empty texts are left out
    EXPECT_FALSE(decoded[1].cheque->bankBranch.has_value());
}

TEST(PosPaymentTest, DecodesLeniently) {
    for (const char *text : {"", "  ", "null", "{}", "[1,2]", "[oops"}) {
        EXPECT_TRUE(PosPayment::decode(text).empty()) << text;
    }
    const auto card = PosPayment::decode(R"([{"method":"card"}])");
    ASSERT_EQ(card.size(), 1u);
    EXPECT_EQ(card[0].method, "card");
    EXPECT_EQ(card[0].amount, "0");
    // The number 12.5 becomes text and "7" becomes a number. A cheque that is not an object is
    // dropped, while the empty object further down gives a cheque with empty texts.
    const auto mixed = PosPayment::decode(
        R"([{"amount":12.5,"cash_account_id":"7","currency":"","cheque":"no"}, 3, {"cash_account_id":"x"}])");
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0].method, "cash");
    EXPECT_EQ(mixed[0].amount, "12.5");
    EXPECT_EQ(mixed[0].cashAccountId, 7);
    EXPECT_FALSE(mixed[0].currency.has_value());
    EXPECT_FALSE(mixed[0].cheque.has_value());
    EXPECT_FALSE(mixed[1].cashAccountId.has_value());
    const auto cheque = PosPayment::decode(R"([{"method":"cheque","cheque":{}}])");
    EXPECT_EQ(cheque[0].cheque->number, "");
    EXPECT_EQ(cheque[0].cheque->dueDate, "");
}

// Tenders 0 and 2 keep the default method cash and "ten" counts as 0, so the sum is 10.5 + 2 =
// 12.5. Method names match by exact case.
TEST(PosPaymentTest, Totals) {
    std::vector<PosPayment> tenders(3);
    tenders[0].amount = "10.5";
    tenders[1].amount = "ten";
    tenders[1].method = "card";
    tenders[2].amount = "2";
    EXPECT_DOUBLE_EQ(PosPayment::total(tenders), 12.5);
    EXPECT_DOUBLE_EQ(PosPayment::totalOf(tenders, "cash"), 12.5);
    EXPECT_DOUBLE_EQ(PosPayment::totalOf(tenders, "card"), 0);
    EXPECT_DOUBLE_EQ(PosPayment::totalOf(tenders, "Cash"), 0);
}

// displayName accepts this test's own type, so it must be a template that reads these members by
// name.
struct Row {
    std::string name;
    std::optional<std::string> nameEn;
    std::optional<std::string> nameHe;
};

// An absent or blank translation falls back to the stored name: "  " in English gives "X". Arabic
// returns the stored name trimmed.
TEST(ProductNameTest, DisplayNameByLanguage) {
    const Row row{" \xD8\xAE\xD8\xA8\xD8\xB2 ", "Bread ", std::nullopt};
    EXPECT_EQ(ProductLocalizedName::displayName(row, "en"), "Bread");
    EXPECT_EQ(ProductLocalizedName::displayName(row, "he"), " \xD8\xAE\xD8\xA8\xD8\xB2 ");  // stored name, untrimmed
    EXPECT_EQ(ProductLocalizedName::displayName(row, "ar"), "\xD8\xAE\xD8\xA8\xD8\xB2");
    EXPECT_EQ(ProductLocalizedName::displayName(Row{"X", "  ", "Y"}, "en"), "X");
    EXPECT_EQ(ProductLocalizedName::displayName(Row{"X", "  ", "Y"}, "he"), "Y");
    EXPECT_EQ(ProductLocalizedName::displayName(Row{"X", std::nullopt, std::nullopt}, "fr"), "X");
}

// EXPECT_STREQ compares the characters; EXPECT_EQ on two char pointers would compare addresses.
TEST(CreditVerdictTest, TextForm) {
    EXPECT_STREQ(toString(CreditVerdict::ok), "CreditVerdict.ok");
    EXPECT_STREQ(toString(CreditVerdict::warn), "CreditVerdict.warn");
    EXPECT_STREQ(toString(CreditVerdict::block), "CreditVerdict.block");
}

}  // namespace

}  // namespace kelu
