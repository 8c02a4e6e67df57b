// The stock screens as the back office shows them, for the tests: the back-office desk over the
// demo company with opening stock in its two warehouses and its company settings (with the
// inventory group's schema), with the stock folder's pages, for a session with every right the
// stock screens read unless a test gives others.
#pragma once

#include "../back_office_desk.h"

#include "support/tenant_routes_settings.h"
#include "support/tenant_routes_stock.h"
#include "support/text_contrast.h"
#include "../../presentation/kit/picture_language.h"

#include <QDir>

namespace kelu {

namespace features::stock {
void registerPages(PageRegistry &registry);
}

inline AppSession stockSession(const std::vector<std::string> &rights) { return deskSession(rights); }

// Every right the stock screens read.
inline std::vector<std::string> allStockRights() {
    return {"inventory.transfers.view", "inventory.transfers.create", "inventory.transfers.update", "inventory.transfers.post",
            "inventory.transfers.cancel", "inventory.balances.view", "inventory.counts.view", "inventory.counts.create",
            "inventory.counts.update", "inventory.counts.post", "inventory.reports.view", "reports.cost.view",
            "reports.financial.view", "settings.company.view", "settings.company.update", "inventory.warehouses.view",
            "purchasing.documents.create", "parties.parties.view"};
}

class StockDeskTest : public BackOfficeDeskTest {
protected:
    void SetUp() override {
        BackOfficeDeskTest::SetUp();
        session = stockSession(allStockRights());
    }
    void seed(ErpStore &demo) override { seedStockOpening(demo, localToday()); }
    // The company settings first: the back office's warehouses replace theirs.
    void installFirst() override {
        settings = std::make_shared<SettingsTenant>();
        installSettingsRoutes(api, settings);
        seedInventorySettings(*settings);
    }
    void installRoutes() override { installStockRoutes(api, store); }
    void registerPages(PageRegistry &pages) override { features::stock::registerPages(pages); }

    const Json &warehouse(int at) { return store->collection("warehouses")[std::size_t(at)]; }
    std::int64_t warehouseId(int at) { return asInt(jsonField(warehouse(at), "id")); }
    const Json &item(int at) { return store->collection("items")[std::size_t(at)]; }
    std::int64_t itemId(int at) { return asInt(jsonField(item(at), "id")); }
    static void dismissSnacks(QWidget *widget) {
        while (Snackbar *said = Snackbar::showingOn(widget)) delete said;
    }
    static QString pictureFolder() {
        const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/stock");
        QDir().mkpath(folder);
        return folder;
    }

    std::shared_ptr<SettingsTenant> settings;
};

}  // namespace kelu
