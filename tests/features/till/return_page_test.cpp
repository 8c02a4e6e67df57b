// The return screen: items sold at the till come back through a free-form return, saved with a
// cash refund and uploaded as a return; the input field's flow of the return cart.
#include "sale_page_fixture.h"

#include "core/l10n/sale_texts.h"
#include "presentation/kit/snackbar.h"
#include "features/till/order_action_bar.h"
#include "features/till/search_results_list.h"
#include "features/till/product_list_model.h"

#include <QAbstractButton>
#include <QPushButton>

namespace kelu {

namespace {

using Cart = std::vector<std::pair<std::string, double>>;

class ReturnScreenTest : public SaleScreenFixture {
protected:
    void openReturns() { open({}, QSize(1280, 800), SaleMode::returns); }

    std::vector<SaleInvoice> invoices() {
        return onDb([](DbConnection &c) { return AppDatabase::saleInvoices().select(c, {}, {}); });
    }
};

TEST_F(ReturnScreenTest, ItemsOfASoldInvoiceComeBackWithACashRefund) {
    // The sale: two teas and a rice, paid in cash.
    std::vector<PaymentResult> paid;
    SaleScreenHooks hooks;
    hooks.pay = [&paid](QWidget *, SaleController &sale) -> QCoro::Task<std::optional<PaymentResult>> {
        PayRequest request;
        std::optional<PaymentResult> result = co_await sale.payAndSave(std::move(request));
        if (result) paid.push_back(*result);
        co_return result;
    };
    open(hooks);
    scan(QStringLiteral("111"));
    scan(QStringLiteral("111"));
    scan(QStringLiteral("222"));
    QTest::mouseClick(screen->orderActions()->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return paid.size() == 1 && !push->busy(); }));
    delete screen;
    screen = nullptr;

    // One of the teas is brought back.
    openReturns();
    EXPECT_EQ(screen->topBar(), nullptr);
    EXPECT_EQ(screen->orderActions()->primaryButton()->text(), SaleTexts::saveReturn());
    scan(QStringLiteral("111"));
    EXPECT_EQ(cart(), (Cart{{"tea", 1}}));
    QTest::mouseClick(screen->orderActions()->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return screen->sale().isEmpty(); }));
    EXPECT_EQ(Snackbar::showingOn(screen)->message(), SaleTexts::returnSaved());

    std::vector<SaleInvoice> rows = invoices();
    ASSERT_EQ(rows.size(), 2u);
    const auto ret = std::find_if(rows.begin(), rows.end(), [](const SaleInvoice &r) { return r.docType == QStringLiteral("return"); });
    ASSERT_NE(ret, rows.end());
    EXPECT_NE(ret->manualNumber, paid.front().number);
    EXPECT_NEAR(ret->grandTotal, 10, 1e-9);
    EXPECT_EQ(ret->itemsJson.toStdString(), R"([{"product_id":"tea","qty":1.0,"price":10.0,"discount_v":0.0}])");
    EXPECT_EQ(ret->paymentsJson.toStdString(), R"([{"method":"cash","amount":"10.000000","cash_account_id":3}])");
    const QString uuid = ret->clientUuid;
    ASSERT_TRUE(pumpUntil([&] { return tenant->documents.count(uuid) == 1 && !push->busy(); }));
    EXPECT_EQ(tenant->documents.at(uuid).kind, QStringLiteral("return"));
}

TEST_F(ReturnScreenTest, TheFieldOfTheReturnCart) {
    openReturns();
    scan(QStringLiteral("111"));
    scan(QStringLiteral("111"));
    EXPECT_EQ(cart(), (Cart{{"tea", 2}}));
    scan(scaleLabel("777001", 750));
    EXPECT_EQ(cart(), (Cart{{"tea", 2}, {"olives", 0.75}}));
    scan(QStringLiteral("*3"));
    EXPECT_EQ(cart(), (Cart{{"tea", 2}, {"olives", 2.25}}));

    // Nothing found: the empty results, no unknown-code message.
    scan(QStringLiteral("+x"));
    EXPECT_TRUE(screen->resultsShown());
    EXPECT_EQ(screen->results()->model()->rowCount(), 0);
    EXPECT_EQ(Snackbar::showingOn(screen), nullptr);
    // The text stays until the cashier clears it, which hides the results.
    EXPECT_EQ(field()->text(), QStringLiteral("+x"));
    field()->selectAll();
    QTest::keyClick(field(), Qt::Key_Backspace);
    EXPECT_FALSE(screen->resultsShown());
    // The soap is out of stock, but a return warns of nothing.
    scan(QStringLiteral("9902"));
    EXPECT_EQ(Snackbar::showingOn(screen), nullptr);
    EXPECT_FALSE(screen->resultsShown());

    // Parked returns stay apart from the sale screen's carts.
    QTest::mouseClick(screen->orderActions()->holdButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return screen->sale().held().size() == 1; }));
    delete screen;
    screen = nullptr;
    open();
    EXPECT_TRUE(screen->sale().held().empty());
    delete screen;
    screen = nullptr;
    openReturns();
    ASSERT_TRUE(pumpUntil([&] { return screen->sale().held().size() == 1; }));
}

}  // namespace

}  // namespace kelu
