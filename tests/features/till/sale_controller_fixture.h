// The sale controller's tests: a real database file with a small catalog, customers and the POS
// configuration in the sync metadata, a signed-in cashier, the push services over the tenant
// stand-in, and a controller over all of them.
#pragma once

#include "data/repositories/catalog_fixture.h"
#include "data/services/sync/sales_push_fixture.h"

#include "core/models/cashier.h"
#include "core/models/device_settings.h"
#include "data/db/tables/customers.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/promotion_repository.h"
#include "features/till/sale_controller.h"

#include <QSignalSpy>

namespace kelu {

class SaleControllerFixture : public SalesPushFixture {
protected:
    void SetUp() override {
        SalesPushFixture::SetUp();
        products = std::make_shared<ProductRepository>(*db);
        promotions = std::make_shared<PromotionRepository>(*db);
        DeviceSettings quiet = storage->deviceSettings();
        quiet.scanSound = false;
        finish(storage->saveDeviceSettings(quiet));
        seedCatalog();
        signIn(cashier());
        controller = makeController();
        finish(controller->loadConfig());
    }

    void TearDown() override {
        // An upload that a save started ends before the services go.
        EXPECT_TRUE(pumpUntil([&] { return !push->busy(); }));
        settle();
        if (controller) controller->dispose();
        controller.reset();
        SalesPushFixture::TearDown();
    }

    // Rights: price edit, 10 % line discounts, sale on account; cash account 3.
    static Cashier cashier() {
        Cashier c;
        c.id = 5;
        c.name = "Lina";
        c.username = "lina";
        c.canEditPrice = true;
        c.discountLimit = 10;
        c.canSellCredit = true;
        c.cashAccountId = 3;
        return c;
    }
    void signIn(const Cashier &c) { finish(storage->saveCashier(c)); }

    std::unique_ptr<SaleController> makeController(SaleMode mode = SaleMode::sale) {
        SaleController::Collaborators c;
        c.products = products;
        c.promotions = promotions;
        c.push = salePush;
        c.sales = sales;
        c.sequences = sequences;
        c.storage = storage;
        std::shared_ptr<AppDatabase> database = db;
        c.readMeta = [database](QString key) -> QCoro::Task<std::optional<QString>> {
            auto read = [key](DbConnection &connection) { return db::syncMetaValue(connection, key); };
            std::optional<QString> value = co_await database->run(std::move(read));
            co_return value;
        };
        return std::make_unique<SaleController>(std::move(c), mode);
    }

    // tea: 10 a piece, 8 from 5 pieces, 9 on price list 7; barcode "111".
    // rice: 20 a piece, a box of 6 ("RICEBOX") with no price of its own, floor 15 a piece.
    // box-default: its box of 12 is the default sales unit.
    // misc: 47.30; cheese: 40 a kilo, 16 % tax.
    void seedCatalog() {
        std::vector<ProductsCompanion> rows;
        ProductsCompanion tea = productRow(QStringLiteral("tea"), QStringLiteral("شاي"), QStringLiteral("111"));
        tea.nameEn.emplace(QStringLiteral("Tea"));
        tea.salePrice = 10.0;
        tea.pricesJson = QStringLiteral(R"([{"price_list_id":null,"item_unit_id":null,"min_qty":1,"price":10},)"
                                        R"({"price_list_id":null,"item_unit_id":null,"min_qty":5,"price":8},)"
                                        R"({"price_list_id":7,"item_unit_id":null,"min_qty":1,"price":9}])");
        rows.push_back(tea);
        ProductsCompanion rice = productRow(QStringLiteral("rice"), QStringLiteral("أرز"), QStringLiteral("222"));
        rice.nameEn.emplace(QStringLiteral("Rice"));
        rice.salePrice = 20.0;
        rice.minSalePrice.emplace(15.0);
        rice.unitsJson = QStringLiteral(R"([{"id":4,"name":"Box","factor":6,"barcodes":["RICEBOX"]}])");
        rows.push_back(rice);
        ProductsCompanion boxed = productRow(QStringLiteral("box-default"), QStringLiteral("علبة"), QStringLiteral("333"));
        boxed.salePrice = 2.0;
        boxed.unitsJson = QStringLiteral(R"([{"id":9,"name":"Pack","factor":12,"is_default_sales":true,"barcodes":[]}])");
        rows.push_back(boxed);
        ProductsCompanion misc = productRow(QStringLiteral("misc"), QStringLiteral("متفرقات"), QStringLiteral("444"));
        misc.salePrice = 47.30;
        rows.push_back(misc);
        ProductsCompanion cheese = productRow(QStringLiteral("cheese"), QStringLiteral("جبنة"), QStringLiteral("555"));
        cheese.salePrice = 40.0;
        cheese.taxRate = 16.0;
        rows.push_back(cheese);
        storeProducts(*db, rows);

        exec(QStringLiteral(
            "INSERT INTO customers (id, code, name, mobile, price_list_id, credit_limit, credit_policy, balance) "
            "VALUES (1, 'C1', 'Dana', '0501234567', 7, '1000', 'block', '900'),"
            "       (2, 'C2', 'Omar', NULL, NULL, NULL, 'allow', '0');"));
        setMeta(QStringLiteral("v2_pos_settings"), QStringLiteral(R"({"sale_currency":"ILS","prices_include_tax":true})"));
        setMeta(QStringLiteral("v2_cash_accounts"),
                QStringLiteral(R"([{"id":2,"code":"B1","name":"Bank","type":"bank","currency":"ILS"},)"
                               R"({"id":3,"code":"C1","name":"Drawer","type":"cashbox","currency":"ILS"}])"));
        setMeta(QStringLiteral("v2_price_lists"), QStringLiteral(R"([{"id":1,"is_primary":true},{"id":7}])"));
    }

    // 10 % off rice, kind 4 (items discount).
    void seedRicePromotion() {
        exec(QStringLiteral("INSERT INTO promotions (prom_id, prom_name, prom_type, prio, x) VALUES (11, 'Rice week', 4, 1, 10);"
                            "INSERT INTO promotion_items (prom_id, product_id) VALUES (11, 'rice');"));
        finish(controller->refreshPromotions());
    }

    Product product(const QString &id) {
        std::optional<Product> row = valueOf(products->byId(id));
        if (!row) ADD_FAILURE() << "no product " << id.toStdString();
        return row.value_or(Product{});
    }
    void add(const QString &id, std::optional<QString> barcode = std::nullopt, double qty = 1) {
        finish(controller->addProduct(product(id), QStringLiteral("en"), std::move(barcode), qty));
    }
    std::optional<PosCustomer> customer(std::int64_t id) { return valueOf(controller->customerById(id)); }
    void attach(std::int64_t id) { finish(controller->setCustomer(customer(id))); }

    // Lets repricings started without waiting end: the database runs jobs in order, so a job
    // posted now ends after theirs, and their continuations are delivered first.
    void settle() {
        onDb([](DbConnection &) { return 0; });
        QCoreApplication::processEvents();
    }

    std::vector<double> prices() const {
        std::vector<double> out;
        for (const CartLine &line : controller->lines()) out.push_back(line.price);
        return out;
    }
    std::vector<double> quantities() const {
        std::vector<double> out;
        for (const CartLine &line : controller->lines()) out.push_back(line.qty);
        return out;
    }

    std::shared_ptr<ProductRepository> products;
    std::shared_ptr<PromotionRepository> promotions;
    std::unique_ptr<SaleController> controller;
};

}  // namespace kelu
