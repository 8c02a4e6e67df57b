// Defining an unknown product at the till against the tenant stand-in: the form's checks and
// the server's refusals in its error box, and the whole path from the unknown scan to the line.
#include "sale_page_fixture.h"

#include "core/l10n/connection_texts.h"
#include "core/l10n/product_texts.h"
#include "data/services/product_service.h"
#include "presentation/kit/snackbar.h"
#include "features/till/define_product_sheet.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace kelu {

namespace {

const QString kItems = QStringLiteral("/api/v2/pos/items");

class DefineProductTest : public SaleScreenFixture {
protected:
    // The sheet has no parent, so the returned pointer is its only owner and it closes at the end
    // of the caller's loop round. It shares the fixture's product store, which is where the test
    // looks afterwards for a product that must not be there.
    std::unique_ptr<DefineProductSheet> sheet(std::vector<ProductGroup> groups = {}) {
        auto service = std::make_shared<ProductService>(v2);
        auto made = std::make_unique<DefineProductSheet>(nullptr, QStringLiteral("5550009"), groups, QStringLiteral("en"), products, service);
        made->show();
        return made;
    }
};

// A comma counts as the decimal point and outer spaces are dropped. Empty or malformed text gives
// no price at all rather than 0.
TEST(DefineProductPrice, TypedPrices) {
    EXPECT_EQ(definePriceOf(QStringLiteral("12,5")), std::optional<double>(12.5));
    EXPECT_EQ(definePriceOf(QStringLiteral(" 7 ")), std::optional<double>(7));
    EXPECT_EQ(definePriceOf(QString()), std::nullopt);
    EXPECT_EQ(definePriceOf(QStringLiteral("1.2.3")), std::nullopt);
}

TEST_F(DefineProductTest, TheFormShowsWhyASaveFailedAndStaysOpen) {
    struct Case {
        const char *name;
        QString typed;
        std::optional<StandInReply> reply;  // none: nothing may be sent
        QString error;
    };
    const std::vector<Case> cases = {
        {"a name of spaces", QStringLiteral("   "), std::nullopt, ProductTexts::productNameRequired()},
        {"no right", QStringLiteral("Sumac"), StandInReply::error(403, QStringLiteral("ERR_FORBIDDEN"), QStringLiteral("no")),
         ProductTexts::noPermissionDefine()},
        {"barcode taken", QStringLiteral("Sumac"), StandInReply::error(422, QStringLiteral("ERR_BARCODE_TAKEN"), QStringLiteral("taken")),
         ProductTexts::barcodeInUse()},
        {"server down", QStringLiteral("Sumac"), StandInReply::json(503, Json::object()), ProductTexts::defineNeedsConnection()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto form = sheet();
        // The request log runs on through all cases, so a difference is checked and not a total:
        // the last case starts at 2 and must end at 3.
        const qsizetype before = api.requestsTo("POST", kItems).size();
        if (c.reply) api.enqueue("POST", kItems, *c.reply);
        form->nameField()->setText(c.typed);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        // Being idle is not enough to wait for, because the form is also idle before a save
        // starts; the visible message marks the end.
        ASSERT_TRUE(pumpUntil([&] { return !form->busy() && form->errorLabel()->isVisible(); }));
        EXPECT_EQ(form->errorLabel()->text(), c.error);
        EXPECT_EQ(api.requestsTo("POST", kItems).size(), before + (c.reply ? 1 : 0));
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->product().has_value());
        // Typing in the name clears the message.
        QTest::keyClicks(form->nameField(), QStringLiteral("x"));
        EXPECT_FALSE(form->errorLabel()->isVisible());
    }
    EXPECT_FALSE(valueOf(products->byBarcode(QStringLiteral("5550009"))).has_value());
}

TEST_F(DefineProductTest, AnUnknownScanIsDefinedStoredAndAddedToTheCart) {
    Cashier definer = cashier();
    definer.canDefineProduct = true;
    signIn(definer);
    open();
    // The reply names no group, so the group 2 found in the store at the end comes from the choice
    // made in the form.
    api.enqueue("POST", kItems, StandInReply::ok(Json{{"id", 501}, {"name", "Sumac"}, {"barcode", "5550009"}, {"price", 12.5}}));

    answerConfirm(true);
    QTest::keyClicks(field(), QStringLiteral("5550009"));
    QTest::keyClick(field(), Qt::Key_Return);
    DefineProductSheet *form = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (form = shownTopLevel<DefineProductSheet>()) != nullptr; }));
    EXPECT_EQ(form->barcodeField()->text(), QStringLiteral("5550009"));
    EXPECT_TRUE(form->barcodeField()->isReadOnly());
    ASSERT_NE(form->groupBox(), nullptr);
    QTest::keyClicks(form->nameField(), QStringLiteral("Sumac"));
    QTest::keyClicks(form->priceField(), QStringLiteral("12,5a"));
    EXPECT_EQ(form->priceField()->text(), QStringLiteral("12,5"));  // letters never appear
    // The value must be a 64-bit integer like the stored item data. If nothing matched, findData
    // would give -1 and no group would be selected.
    form->groupBox()->setCurrentIndex(form->groupBox()->findData(QVariant::fromValue(std::int64_t(2))));
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);

    ASSERT_TRUE(pumpUntil([&] { return screen->sale().lines().size() == 1 && !screen->busy(); }));
    EXPECT_EQ(screen->sale().lines().front().productId, "501");
    const auto sent = api.requestsTo("POST", kItems);
    ASSERT_EQ(sent.size(), 1u);
    const Json body = sent.front().json();
    EXPECT_EQ(body.value("price", 0.0), 12.5);
    EXPECT_EQ(body.value("group_id", 0), 2);
    const std::optional<Product> stored = valueOf(products->byBarcode(QStringLiteral("5550009")));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->groupId, std::optional<std::int64_t>(2));
    ASSERT_TRUE(pumpUntil([&] { return Snackbar::showingOn(screen) && Snackbar::showingOn(screen)->message() == ProductTexts::productAdded(); }));
}

}  // namespace

}  // namespace kelu
