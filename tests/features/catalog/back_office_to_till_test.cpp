// The back office and the till of one demo tenant, whose catalog is the back office's: a manager
// saves an item (a box of 12 with a barcode of its own) and a type-4 promotion on it through the
// product and promotion forms, the till downloads its catalog, and the cashier sells the item by
// its barcodes at the back office's price with the promotion taken off the sale's total. An item the till already had
// (the same barcode) keeps the till's id and takes the new price; one the back office stops
// leaves the till.
#include "catalog_page_fixture.h"
#include "features/till/sale_page_fixture.h"
#include "../../presentation/kit/typed_keys.h"

#include "support/demo_tenant.h"
#include "support/demo_tenant_erp_bridge.h"

#include "data/services/sync_controller.h"
#include "data/services/sync_message.h"
#include "data/services/v2_sync_service.h"
#include "features/catalog/labelled_field.h"
#include "features/catalog/product_form_page.h"
#include "features/catalog/promotion_form_page.h"
#include "presentation/kit/page_return.h"
#include "presentation/kit/submit_button.h"
#include "presentation/navigation/page_stack.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

namespace kelu {

namespace {

using features::catalog::ProductFormPage;
using features::catalog::PromotionFormPage;

const std::vector<std::string> kManagerRights = {"catalog.items.view", "catalog.items.create", "catalog.items.update",
                                                 "catalog.promotions.view", "catalog.promotions.create", "catalog.promotions.update"};

class BackOfficeToTillTest : public SaleScreenFixture {
protected:
    void SetUp() override {
        SaleScreenFixture::SetUp();
        // The demo tenant with its back office beside it, as the demo's program lays them.
        demo = installDemoTenant(api);
        demo.device->userTokens.insert(QStringLiteral("cashier-token-1"));
        store = std::make_shared<ErpStore>();
        seedDemoCompany(*store, calendarDay(2026, 3, 15));
        installErpRoutes(api, store);
        bridgeErpToTill(api, demo, store);
        for (const Json &list : store->collection("price-lists")) listIds[asString(list["name"])] = asInt(list["id"]);
        for (const Json &unit : store->collection("units")) unitIds[asString(unit["code"])] = asInt(unit["id"]);
        catalog = std::make_shared<CatalogApi>(v2);
        syncs = std::make_shared<SyncController>(std::make_shared<V2SyncService>(v2, db, storage));
    }
    void TearDown() override {
        delete itemStack;
        delete promotionForm;
        SaleScreenFixture::TearDown();
    }

    void openTill() {
        SaleScreenServices s = services();
        s.sync = syncs;
        screen = new SalePage(s, SaleScreenHooks{});
        screen->resize(1280, 800);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
        // A till that never downloaded its catalog does so as it opens, then reads it again.
        ASSERT_TRUE(pumpUntil([&] { return !demo.sales->bootstrapSince.empty() && !syncs->busy(); }));
        ASSERT_TRUE(pumpUntil([&] { return screen->gridLoads() > 1 && !screen->sale().config().accounts.empty(); }));
        settle();
        field()->activateWindow();
        ASSERT_TRUE(pumpUntil([&] { return field()->hasFocus(); }));
    }

    // "Sync now" on the till; the screen has read the new catalog once its grid is loaded again.
    void syncTill() {
        const int loads = screen->gridLoads();
        const SyncResult result = valueOf(syncs->fullSync());
        ASSERT_TRUE(result.ok()) << syncMessage(result).toStdString();
        ASSERT_TRUE(pumpUntil([&] { return screen->gridLoads() > loads; }));
        settle();
        field()->activateWindow();
        ASSERT_TRUE(pumpUntil([&] { return field()->hasFocus(); }));
    }

    // The item form over a page of a stack, as the products list opens it; it closes with a result for that page.
    void showItemForm(std::optional<std::int64_t> id) {
        delete itemStack;
        itemStack = new PageStack;
        auto *below = new QWidget;
        itemStack->push(below);
        formClosed = false;
        const auto open = [&](const std::string &) {
            itemForm = new ProductFormPage(catalog, sessionWith(kManagerRights), id, {});
            itemStack->push(itemForm);
        };
        pushForResult(below, open, "/erp/products/new", [this](bool withResult) { formClosed = withResult; });
        itemStack->resize(900, 800);
        itemStack->show();
        ASSERT_TRUE(pumpUntil([&] { return itemForm->state() != Page::State::loading; }));
        ASSERT_EQ(itemForm->state(), Page::State::content);
    }
    void saveItemForm() {
        QTest::mouseClick(itemForm->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([&] { return formClosed; }));
    }
    static void choose(QComboBox *box, const QVariant &value) {
        const int at = box->findData(value);
        ASSERT_GE(at, 0);
        box->setCurrentIndex(at);
        emit box->activated(at);
    }

    // The manager's new item: 12.5 a piece in the retail list, a box of 12 with its own barcode.
    std::int64_t saveGreenTea() {
        showItemForm(std::nullopt);
        QTest::keyClicks(itemForm->nameField(), QStringLiteral("Green tea 20"));
        QTest::keyClicks(itemForm->priceField(listIds["سعر التجزئة"]), QStringLiteral("12.5"));
        QTest::mouseClick(itemForm->addUnitButton(), Qt::LeftButton);
        choose(itemForm->unitRows().front().unit, qlonglong(unitIds["BOX"]));
        itemForm->unitRows().front().factor->lineEdit()->setText(QStringLiteral("12"));
        QTest::keyClicks(itemForm->barcodeRows().front().code, QStringLiteral("7291111"));
        QTest::mouseClick(itemForm->addBarcodeButton(), Qt::LeftButton);
        QTest::keyClicks(itemForm->barcodeRows()[1].code, QStringLiteral("7291112"));
        choose(itemForm->barcodeRows()[1].unit, qlonglong(unitIds["BOX"]));
        saveItemForm();
        return asInt(store->collection("items").back()["id"]);
    }

    // The back-office id of the seeded item with the barcode (the till's catalog has it too).
    std::int64_t seededWith(const std::string &barcode) const {
        for (const Json &item : store->collection("items")) {
            if (asString(item["barcodes"][0]["barcode"]) == barcode) return asInt(item["id"]);
        }
        ADD_FAILURE() << "no item " << barcode;
        return 0;
    }

    std::vector<CartLine> lines() const { return screen->sale().lines(); }

    // The back office's items the till sells.
    int activeItems() const {
        int n = 0;
        for (const Json &item : store->collection("items")) n += asBool(jsonField(item, "is_active"), true) ? 1 : 0;
        return n;
    }

    DemoTenant demo;
    std::shared_ptr<ErpStore> store;
    std::shared_ptr<CatalogApi> catalog;
    std::shared_ptr<SyncController> syncs;
    std::map<std::string, std::int64_t> listIds;
    std::map<std::string, std::int64_t> unitIds;
    PageStack *itemStack = nullptr;
    QPointer<ProductFormPage> itemForm;
    PromotionFormPage *promotionForm = nullptr;
    bool formClosed = false;
};

}  // namespace

TEST_F(BackOfficeToTillTest, AnItemSavedInTheProductFormSellsAtTheTillAfterItsNextSync) {
    openTill();
    // The till holds the back office's items; the new one is not in it yet.
    const int shop = activeItems();
    EXPECT_EQ(count(QStringLiteral("products")), shop);

    const std::int64_t tea = saveGreenTea();
    // The seeded item with the till's barcode 7291000001 (the till's product "1") gets a new price.
    showItemForm(seededWith("7291000001"));
    QLineEdit *retail = itemForm->priceField(listIds["سعر التجزئة"]);
    retail->clear();
    QTest::keyClicks(retail, QStringLiteral("7.75"));
    saveItemForm();

    // The next sync asks for the changes since the catalog it holds.
    syncTill();
    ASSERT_EQ(demo.sales->bootstrapSince.size(), 2u);
    EXPECT_FALSE(demo.sales->bootstrapSince.back().isEmpty());

    scan(QStringLiteral("7291111"));
    scan(QStringLiteral("7291112"));
    scan(QStringLiteral("7291000001"));
    const std::vector<CartLine> sold = lines();
    ASSERT_EQ(sold.size(), 3u);
    EXPECT_EQ(sold[0].productId, std::to_string(tea));
    EXPECT_EQ(sold[0].name, "Green tea 20");
    EXPECT_DOUBLE_EQ(sold[0].price, 12.5);
    // The box: its own line, twelve pieces' price.
    EXPECT_EQ(sold[1].productId, std::to_string(tea));
    EXPECT_TRUE(sold[1].itemUnitId.has_value());
    EXPECT_DOUBLE_EQ(sold[1].price, 150);
    EXPECT_DOUBLE_EQ(sold[1].qty, 1);
    EXPECT_EQ(sold[2].productId, "1");
    EXPECT_DOUBLE_EQ(sold[2].price, 7.75);
    // One product more than the back office had: the changed one took its own place.
    EXPECT_EQ(count(QStringLiteral("products")), shop + 1);
}

TEST_F(BackOfficeToTillTest, APromotionSavedInItsFormAppliesToTheSaleAfterTheNextSync) {
    const std::int64_t tea = saveGreenTea();

    features::catalog::PromotionFormHooks hooks;
    hooks.go = [](const std::string &) {};
    hooks.pickItem = [tea](QWidget *) -> QCoro::Task<std::optional<rest::Item>> {
        rest::Item item;
        item.id = tea;
        item.name = "Green tea 20";
        co_return item;
    };
    promotionForm = new PromotionFormPage(catalog, sessionWith(kManagerRights), std::nullopt, hooks);
    promotionForm->resize(900, 800);
    promotionForm->show();
    ASSERT_TRUE(pumpUntil([&] { return promotionForm->state() != Page::State::loading; }));
    ASSERT_EQ(promotionForm->state(), Page::State::content);
    typeKeys(promotionForm->field("name"), QStringLiteral("Tea week"));
    promotionForm->field("priority")->clear();
    typeKeys(promotionForm->field("priority"), QStringLiteral("1"));
    const int at = promotionForm->typeChoice()->findData(qlonglong(4));
    ASSERT_GE(at, 0);
    promotionForm->typeChoice()->setCurrentIndex(at);
    promotionForm->field("x")->clear();
    typeKeys(promotionForm->field("x"), QStringLiteral("10"));
    QTest::mouseClick(promotionForm->addItemButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return promotionForm->setChoice(tea) || promotionForm->removeButton(tea); }));
    const std::size_t before = store->collection("promotions").size();
    QTest::mouseClick(promotionForm->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !promotionForm->saving(); }));
    ASSERT_EQ(store->collection("promotions").size(), before + 1);

    // The till's first download, in full, brings both.
    openTill();
    ASSERT_EQ(demo.sales->bootstrapSince.size(), 1u);
    EXPECT_TRUE(demo.sales->bootstrapSince.back().isEmpty());
    scan(QStringLiteral("7291111"));
    scan(QStringLiteral("7291112"));
    ASSERT_EQ(lines().size(), 2u);
    // 12.5 and a box of 150, ten percent off both lines of the item.
    ASSERT_TRUE(pumpUntil([&] { return screen->sale().promoDiscount() > 0; }));
    EXPECT_DOUBLE_EQ(screen->sale().promoDiscount(), 16.25);
    EXPECT_DOUBLE_EQ(screen->sale().grandTotal(), 146.25);
}

TEST_F(BackOfficeToTillTest, AnItemTheBackOfficeStopsLeavesTheTillAtItsNextSync) {
    openTill();
    const int shop = activeItems();
    ASSERT_EQ(count(QStringLiteral("products")), shop);
    ASSERT_TRUE(valueOf(products->byId(QStringLiteral("2"))).has_value());
    showItemForm(seededWith("7291000002"));
    auto *active = itemForm->findChild<QCheckBox *>(QStringLiteral("itemActive"));
    ASSERT_NE(active, nullptr);
    ASSERT_TRUE(active->isChecked());
    active->click();
    saveItemForm();

    syncTill();
    EXPECT_FALSE(valueOf(products->byId(QStringLiteral("2"))).has_value());
    EXPECT_EQ(count(QStringLiteral("products")), shop - 1);
}

}  // namespace kelu
