#include "data/services/device_services_fixture.h"

#include "core/l10n/connection_texts.h"
#include "core/l10n/product_texts.h"
#include "data/services/product_define_exception.h"
#include "data/services/product_service.h"

namespace kelu {

namespace {

class ProductServiceTest : public DeviceServicesFixture {
protected:
    void SetUp() override {
        DeviceServicesFixture::SetUp();
        signIn();
        service = std::make_unique<ProductService>(v2);
    }

    // The message of a definition that must fail with ProductDefineException.
    QString defineMessage(ProductDraft draft) {
        // The lambda captures nothing and takes the service and draft as parameters, because a
        // coroutine keeps its parameters in its own frame but reaches captures through the closure
        // object. The service is passed by reference, which holds because valueOf() waits for the
        // end before this function returns.
        auto run = [](ProductService &s, ProductDraft d) -> QCoro::Task<QString> {
            try {
                co_await s.createProduct(std::move(d));
            } catch (const ProductDefineException &error) {
                co_return error.message();
            }
            // A creation that succeeds yields this marker, which matches no expected message, so
            // the comparison fails with a readable text. An exception of another type is not
            // caught here and goes on to valueOf().
            co_return QStringLiteral("<no ProductDefineException>");
        };
        return valueOf(run(*service, std::move(draft)));
    }

    std::unique_ptr<ProductService> service;
};

TEST_F(ProductServiceTest, DefinesAProductForTheLocalCatalog) {
    ProductDraft draft{QStringLiteral("729000111"), 4, QStringLiteral("Olive oil 1L"), 12.5, std::nullopt};
    const Json product = valueOf(service->createProduct(draft));
    // The draft has no sku, and the body has no such member rather than a null.
    EXPECT_EQ(api.requests().last().json().dump(),
              (Json{{"name", "Olive oil 1L"}, {"barcode", "729000111"}, {"group_id", 4}, {"price", 12.5}}).dump());
    EXPECT_TRUE(api.requests().last().header("Idempotency-Key").has_value());
    // The id comes back as text although group_id stays a number.
    EXPECT_EQ(product["id"], "500");
    EXPECT_EQ(product["name"], "Olive oil 1L");
    EXPECT_EQ(product["group_id"], 4);
    EXPECT_EQ(product["sale_price"], 12.5);  // the server's text "12.5"
}

TEST_F(ProductServiceTest, Bodies) {
    struct Case {
        const char *name;
        ProductDraft draft;
        Json body;
    };
    // An empty text counts as absent just like nullopt, so the first draft sends its name alone.
    // The second fixes the order of a full body, with the sku first, since the dumped texts are
    // compared.
    const std::vector<Case> cases = {
        {"empty barcode and sku", {QString(), std::nullopt, QStringLiteral("Tea"), std::nullopt, QString()},
         Json{{"name", "Tea"}}},
        {"all", {QStringLiteral("1"), 2, QStringLiteral("Tea"), 3.0, QStringLiteral("T-1")},
         Json{{"sku", "T-1"}, {"name", "Tea"}, {"barcode", "1"}, {"group_id", 2}, {"price", 3.0}}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ProductService::bodyOf(row.draft).dump(), row.body.dump());
    }
}

TEST_F(ProductServiceTest, RefusalsBecomeTheCashiersMessages) {
    const ProductDraft draft{QStringLiteral("111"), std::nullopt, QStringLiteral("Tea"), 1.0, QStringLiteral("T")};
    struct Case {
        const char *name;
        StandInReply reply;
        QString message;  // empty: passed on as ApiException
    };
    // Both fields are refused at once; the expected message shows that the barcode is reported
    // before the sku.
    const Json both = {{"barcode", Json::array({"taken"})}, {"sku", Json::array({"sku taken"})}};
    // The status alone does not decide. A 409 becomes a cashier's message for the barcode code but
    // is passed on for another code, and a 422 falls back to the server's own message when neither
    // barcode nor sku is named.
    const std::vector<Case> cases = {
        {"forbidden", StandInReply::error(403, QStringLiteral("ERR_FORBIDDEN"), QStringLiteral("x")),
         ProductTexts::noPermissionDefine()},
        {"barcode code on 409", StandInReply::error(409, QStringLiteral("ERR_BARCODE_TAKEN"), QStringLiteral("x")),
         ProductTexts::barcodeInUse()},
        {"other 409", StandInReply::error(409, QStringLiteral("ERR_CONFLICT"), QStringLiteral("x")), QString()},
        {"barcode and sku", StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("x"),
                                                Json::object(), both),
         ProductTexts::barcodeInUse()},
        {"sku", StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("x"), Json::object(),
                                    Json{{"sku", Json::array({"The sku is taken."})}}),
         QStringLiteral("The sku is taken.")},
        {"other 422", StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("Name too long")),
         QStringLiteral("Name too long")},
        {"server down", StandInReply::json(503, Json::object()), QString()},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        api.enqueue("POST", QStringLiteral("/api/v2/pos/items"), row.reply);
        // An empty message marks the replies that must not be turned into a cashier's message, so
        // these are looked for in apiError instead.
        if (row.message.isEmpty()) {
            EXPECT_TRUE(waitOutcome(service->createProduct(draft)).apiError.has_value());
        } else {
            EXPECT_EQ(defineMessage(draft), row.message);
        }
    }
    // The stand-in's own refusal of a barcode already in the catalog.
    tenant->takenBarcodes.insert(QStringLiteral("111"));
    EXPECT_EQ(defineMessage(draft), ProductTexts::barcodeInUse());

    // A reply whose data is no object is no refusal of the cashier's input.
    api.enqueue("POST", QStringLiteral("/api/v2/pos/items"), StandInReply::ok(Json::array()));
    const auto odd = waitOutcome(service->createProduct(draft));
    ASSERT_TRUE(odd.apiError.has_value());
    EXPECT_EQ(odd.apiError->message(), ConnectionTexts::genericError());
}

}  // namespace

}  // namespace kelu
