// The table bill, the payment receipt and the QR slip: their variables, their built-in
// definitions, the money text, and what the printed bytes read back as.
#include "data/db/db_test_support.h"

#include "data/repositories/print_template_repository.h"
#include "restaurant/print/bill_print_layouts.h"
#include "restaurant/print/qr_slip_image.h"
#include "restaurant/print/rst_money_text.h"
#include "support/printing/escpos_viewer.h"
#include "support/printing/symbol_reader.h"

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;
// Passed in as the current time, so nothing printed depends on when the tests run.
const QDateTime kNow(QDate(2026, 1, 2), QTime(13, 7));

// One bill for all the tests; only the paid amount, and with it the rest due, and the order type
// vary. The lines do not add up to the subtotal (2 × 12.50 + 3 = 28, not 50), so totals have to be
// taken from the bill object. The cancelled line's high price would stand out if it were printed.
Json detail(double paid, const char *orderType = "DINE_IN") {
    return Json{{"bill",
                 {{"subtotal", 50}, {"discount_total", 5}, {"service_charge_amount", 0}, {"tax_amount", 0},
                  {"grand_total", 45}, {"paid_total", paid}, {"remaining", 45 - paid}}},
                {"session", {{"display_no", 7}, {"guest_count", 3}}},
                {"orders", Json::array({{{"display_number", 21},
                                         {"order_type", orderType},
                                         {"items", Json::array({{{"name", "برجر"}, {"name_en", "Burger"}, {"qty", 2},
                                                                 {"unit_price", 10}, {"options_total", 2.5},
                                                                 {"discount_type", "PERCENT"}, {"discount_value", 10},
                                                                 {"takeaway", true}},
                                                                {{"name", "ماء"}, {"qty", 1}, {"unit_price", 3},
                                                                 {"discount_type", "FIXED"}, {"discount_value", 5}},
                                                                {{"name", "ملغى"}, {"qty", 4}, {"unit_price", 99},
                                                                 {"cancelled_at", "2026-01-02T12:00:00Z"}}})}}})}};
}

TEST(RstMoneyTextTest, TwoDecimalsHalvesAwayFromZero) {
    // 0.125 is exact in binary, a true half, and goes away from zero to 0.13. 2.675 is stored
    // slightly below its decimal value, so it is no half and gives 2.67. A million shows neither
    // grouping nor an exponent.
    const std::pair<double, const char *> cases[] = {{12.5, "12.50"}, {5, "5.00"},     {0.125, "0.13"},
                                                     {-0.125, "-0.13"}, {2.675, "2.67"}, {0, "0.00"},
                                                     {1e6, "1000000.00"}};
    for (const auto &[value, text] : cases) EXPECT_EQ(rstMoneyText(value), text) << value;
}

TEST(TableBillTemplateTest, VariablesNoneAndEmptyRows) {
    const Json unpaid = TableBillTemplate::buildVars(detail(0), "", "en", "Cafe", "4", kNow);
    // "none" (null) rows are left out by the template model; "" is a present, empty value.
    EXPECT_TRUE(unpaid["paid"].is_null());
    // 45 is still due, but with nothing paid the row would only repeat the grand total, so it is
    // left out together with paid.
    EXPECT_TRUE(unpaid["remaining"].is_null());
    EXPECT_TRUE(unpaid["service_charge"].is_null());
    EXPECT_TRUE(unpaid["tax_amount"].is_null());
    EXPECT_EQ(unpaid["discount"], "-5.00");
    EXPECT_EQ(unpaid["grand_total"], "45.00");
    EXPECT_EQ(unpaid["order"]["waiter"], "");
    EXPECT_EQ(unpaid["order"]["where"], "Table 4");
    EXPECT_EQ(unpaid["doc"]["number"], "7");
    EXPECT_EQ(unpaid["bill"]["guests"], "3");
    EXPECT_EQ(unpaid["service_charge_label"], "Service charge");
    // Three items go in; the one with cancelled_at is dropped.
    ASSERT_EQ(unpaid["items"].size(), 2u);
    // English takes name_en where there is one, and the takeaway mark goes in front of it.
    EXPECT_EQ(unpaid["items"][0]["name"], "[Takeaway] Burger");
    EXPECT_EQ(unpaid["items"][0]["price"], "12.50");
    // The options belong to the unit price: 10 + 2.50 = 12.50, times 2 is 25.00. The 10% discount
    // is not taken off here, it only appears as a line below the item.
    EXPECT_EQ(unpaid["items"][0]["total"], "25.00");
    EXPECT_EQ(unpaid["items"][0]["lines"], Json::array({"− Discount 10%"}));
    // A fixed discount is printed as it was entered, even where it exceeds the item's price of 3.
    EXPECT_EQ(unpaid["items"][1]["lines"], Json::array({"− Discount 5.00"}));

    // A delivery without a table, partly paid: 45 − 20 leaves 25, and now both rows appear. The
    // currency goes to the grand total, while paid and remaining stay bare numbers.
    const Json paid = TableBillTemplate::buildVars(detail(20, "DELIVERY"), "SAR", "ar", "Cafe", "", kNow);
    EXPECT_EQ(paid["paid"], "20.00");
    EXPECT_EQ(paid["remaining"], "25.00");
    EXPECT_EQ(paid["grand_total"], "45.00 SAR");
    EXPECT_EQ(paid["service_charge_label"], "رسوم التوصيل");
    // With no table name, the session's display number takes its place.
    EXPECT_EQ(paid["order"]["where"], "طلب #7");
    const Json he = TableBillTemplate::buildVars(detail(0), "", "he", "", "", kNow);
    // rfind with position 0 matches only at the start, so this is a test for the prefix; the rest
    // of the name is left open.
    EXPECT_EQ(he["items"][0]["name"].get<std::string>().rfind("[לקחת] ", 0), 0u);
}

TEST(PaymentReceiptTemplateTest, PaymentRowsAndAlwaysPaidAndRemaining) {
    struct Case {
        Json received;
        Json change;
    };
    // Change is what was received less amount and tip: 50 − (42 + 3) = 5. An exact 45 gives no
    // change row instead of "0.00", and without a received amount both rows are missing.
    const Case cases[] = {{50, "5.00"}, {nullptr, nullptr}, {45, nullptr}};
    for (const Case &c : cases) {
        // The payment brings its own bill figures, and they win: 3 remaining, where detail(0) says
        // 45.
        const Json payment = {{"no", 2},         {"method", "wallet"}, {"amount", 42}, {"tip_amount", 3},
                              {"received_amount", c.received}, {"reference_no", ""},
                              {"bill", {{"paid_total", 0}, {"remaining", 3}}}};
        const Json vars = PaymentReceiptTemplate::buildVars(detail(0), "Mona", "", "ar", payment, "Cafe", "4",
                                                            std::nullopt, kNow);
        EXPECT_EQ(vars["payment"]["change"], c.change) << c.received;
        EXPECT_EQ(vars["payment"]["received"].is_null(), c.received.is_null());
        EXPECT_EQ(vars["payment"]["method"], "محفظة");
        EXPECT_EQ(vars["payment"]["tip"], "3.00");
        // An empty reference counts as none, so its row is left out.
        EXPECT_TRUE(vars["payment"]["reference"].is_null());
        // Unlike the table bill, the receipt prints a zero here instead of dropping the row.
        EXPECT_EQ(vars["paid"], "0.00");
        EXPECT_EQ(vars["remaining"], "3.00");
        EXPECT_EQ(vars["doc"]["title"], "إيصال دفعة");
        EXPECT_EQ(vars["cashier"]["name"], "Mona");
    }
    // A payment with nothing but a method must still build. A method without a translation is
    // printed as it stands, and the waiter comes from the optional argument.
    const Json other = PaymentReceiptTemplate::buildVars(detail(0), "", "", "en", Json{{"method", "voucher"}}, "",
                                                         "", std::string("Ali"), kNow);
    EXPECT_EQ(other["payment"]["method"], "voucher");
    EXPECT_EQ(other["order"]["waiter"], "Ali");
}

TEST(BillDefinitionsTest, BuiltInShapesAndPaper) {
    const Json bill = TableBillTemplate::builtinDefinition("58mm", "en");
    EXPECT_EQ(bill["paper"], (Json{{"size", "58mm"}, {"width_mm", 58}, {"print_width_dots", 384}}));
    EXPECT_EQ(bill["blocks"].size(), 14u);
    EXPECT_EQ(PaymentReceiptTemplate::builtinDefinition("80mm", "ar")["blocks"].size(), 15u);
    // Of these texts only the two that name 58 give the narrow paper; an empty or incomplete one
    // falls back to 80mm.
    for (const auto &[text, size] : std::vector<std::pair<std::string, std::string>>{
             {"58", "58mm"}, {"58mm", "58mm"}, {"80mm", "80mm"}, {"", "80mm"}, {"5", "80mm"}})
        EXPECT_EQ(rstPaperSize(text), size) << text;
}

// Gives the printing tests a database for stored templates under a suite name of their own.
class BillPrintTest : public DbTest {};

// The bill prints as one picture; a stored template without blocks falls back to the built-in.
TEST_F(BillPrintTest, RendersRasterAndIgnoresEmptyTemplate) {
    // The row is the default for the very type, paper and language rendered below, so its empty
    // block list is what sends the bill to the built-in definition.
    await(db().run([](DbConnection &c) {
        PrintTemplatesCompanion row;
        row.id = 1;
        row.docType = QStringLiteral("table_bill");
        row.paperSize = QStringLiteral("58mm");
        row.lang = QStringLiteral("en");
        row.isDefault = true;
        row.definitionJson = QStringLiteral("{\"blocks\": []}");
        PrintTemplatesTable::instance().insert(c, row);
    }));
    PrintTemplateRepository templates(db());
    const TableBillTemplate bill(templates);
    const auto bytes = await(bill.render(detail(20), "", "en", "58", "Cafe", "4"));
    const auto view = kelu::testing::viewEscPos(bytes);
    EXPECT_TRUE(view.error.isEmpty());
    EXPECT_EQ(view.rasterWidth, 384);
    // A picture this tall shows that the built-in blocks were drawn; the stored definition has
    // none to draw.
    EXPECT_GT(view.rasterRows, 200);
    EXPECT_TRUE(view.cutIsLast);
}

TEST(QrSlipImageTest, CodeReadsBackFromThePrintedBytes) {
    const std::string url = "https://order.example.test/t/8f3c2a?table=4";
    // The empty paper size takes the wide paper's 576 dots, the same fallback as for the bill.
    for (const auto &[paper, dots] : std::vector<std::pair<std::string, int>>{{"58", 384}, {"80mm", 576}, {"", 576}}) {
        SCOPED_TRACE(paper);
        const auto bytes = await(QrSlipImage().render("ar", paper, "", "طاولة 4", url));
        const auto view = kelu::testing::viewEscPos(bytes, dots);
        EXPECT_TRUE(view.error.isEmpty());
        EXPECT_EQ(view.rasterWidth, dots);
        // A code that cannot be read becomes an empty text and fails the comparison, instead of an
        // empty optional being dereferenced.
        EXPECT_EQ(kelu::testing::readQrCode(view.image).value_or(""), url);
    }
    const Json en = QrSlipImage::definition("80mm", "en");
    EXPECT_EQ(en["blocks"][2]["text"], "Scan to order from your phone");
    EXPECT_FALSE(en.contains("font_scale"));
    // Hebrew has no text of its own on the slip and gets the Arabic one.
    EXPECT_EQ(QrSlipImage::definition("58mm", "he")["blocks"][2]["text"], "امسح الرمز للطلب من هاتفك");
}

}  // namespace

}  // namespace kelu
