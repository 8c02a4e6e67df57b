// The demo's back-office manager reaches the purchasing screens in the program: the shell's
// page list builds each of them, and the manager's rights open the lists with their new
// buttons, the form with its post button, a posted invoice's actions, the suppliers and the
// warehouses with their edit controls, none of them locked.
#include "purchasing_desk.h"
#include "support/demo_tenant_manager.h"

#include "features/purchasing/purchase_detail_page.h"
#include "features/purchasing/purchase_form_page.h"
#include "features/purchasing/purchases_list_page.h"
#include "features/purchasing/supplier_detail_page.h"
#include "features/purchasing/supplier_form_page.h"
#include "features/purchasing/suppliers_list_page.h"
#include "features/purchasing/warehouses_page.h"
#include "shell/feature_pages.h"

#include <QPushButton>

namespace kelu {

namespace {

// Adds nothing to the desk fixture; it gives this test a suite name of its own.
class PurchasingReachTest : public PurchasingDeskTest {};

// Opens the screens one on top of another without closing any, so top looks at the page the last
// push brought. A null result means that the location built a different page or none.
TEST_F(PurchasingReachTest, TheDemoManagerOpensEveryPurchasingScreenUnlocked) {
    // A failed ASSERT inside the helper only leaves the helper, so this wrapper is what stops the
    // test before it goes on with the wrong session.
    ASSERT_NO_FATAL_FAILURE(useTheProgramAsTheDemoManager({"PurchasesScreen", "PurchaseFormPage", "PurchaseDetailPage", "SuppliersScreen", "SupplierFormPage",
                               "SupplierDetailScreen", "WarehousesScreen"}));

    // Invoices and returns are two locations of one page class, so the same checks run on both.
    for (const char *list : {"/erp/inventory/purchases", "/erp/inventory/purchase-returns"}) {
        push(list);
        auto *page = top<features::purchasing::PurchasesListPage>();
        ASSERT_NE(page, nullptr) << list;
        EXPECT_FALSE(page->locked());
        EXPECT_NE(page->createButton(), nullptr);
    }
    push("/erp/inventory/purchases/new");
    auto *form = top<features::purchasing::PurchaseFormPage>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->locked());
    // The form has to reach its content state before its post button is looked for.
    ASSERT_TRUE(pumpUntil([&] { return form->state() == Page::State::content; }));
    EXPECT_NE(form->postButton(), nullptr);

    // Picks a posted invoice with nothing settled, since the test expects both a return and a
    // cancel action on it. The last match wins, and 0 stands for none found, which stops the test
    // below.
    std::int64_t posted = 0;
    for (const Json &doc : store->collection("purchase-invoices")) {
        if (asString(jsonField(doc, "status")) == "posted" && asDouble(jsonField(doc, "settled_amount")) == 0) posted = asInt(jsonField(doc, "id"));
    }
    ASSERT_NE(posted, 0);
    push("/erp/inventory/purchases/" + std::to_string(posted));
    auto *detail = top<features::purchasing::PurchaseDetailPage>();
    ASSERT_NE(detail, nullptr);
    // Both actions are looked up only once the document has arrived.
    ASSERT_TRUE(pumpUntil([&] { return detail->document().has_value(); }));
    EXPECT_NE(detail->action("return"), nullptr);
    EXPECT_NE(detail->action("cancel"), nullptr);

    push("/erp/inventory/suppliers");
    auto *suppliers = top<features::purchasing::SuppliersListPage>();
    ASSERT_NE(suppliers, nullptr);
    EXPECT_NE(suppliers->createButton(), nullptr);
    // Takes the last party of the store as the supplier, so this relies on the demo data ending
    // its parties with one that the supplier card can open.
    const std::int64_t supplier = asInt(jsonField(store->collection("parties").back(), "id"));
    push("/erp/inventory/suppliers/" + std::to_string(supplier));
    auto *card = top<features::purchasing::SupplierDetailPage>();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return card->supplier().has_value(); }));
    EXPECT_NE(card->action("edit"), nullptr);
    EXPECT_NE(card->action("purchase"), nullptr);
    // The edit location is opened by the same manager, and the form must be there unlocked.
    push("/erp/inventory/suppliers/" + std::to_string(supplier) + "/edit");
    ASSERT_NE(top<features::purchasing::SupplierFormPage>(), nullptr);
    EXPECT_FALSE(top<features::purchasing::SupplierFormPage>()->locked());
    push("/erp/inventory/warehouses");
    auto *warehouses = top<features::purchasing::WarehousesPage>();
    ASSERT_NE(warehouses, nullptr);
    EXPECT_NE(warehouses->createButton(), nullptr);
}

}  // namespace

}  // namespace kelu
