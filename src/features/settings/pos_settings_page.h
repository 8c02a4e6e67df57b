// PosSettingsPage: the back office's editor of the five server settings of the point of sale
// (cash rounding, the cashier's default price list, the warehouse POS invoices draw from,
// negative stock, prices including tax). It edits each by its schema type, offers pickers of
// price lists and warehouses where the user may see them, and sends only what changed.
#pragma once

#include "core/session/app_session.h"
#include "data/models/catalog/price_list.h"
#include "data/models/inventory/warehouse.h"
#include "data/models/platform/settings_bundle.h"
#include "features/settings/server_settings_page.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

class CatalogApi;
class InventoryApi;
class PlatformApi;

struct PosSettingsApis {
    std::shared_ptr<PlatformApi> platform;
    std::shared_ptr<CatalogApi> catalog;
    std::shared_ptr<InventoryApi> inventory;
};

class PosSettingsPage : public ServerSettingsPage {
    Q_OBJECT
public:
    PosSettingsPage(PosSettingsApis apis, std::optional<AppSession> session, QWidget *parent = nullptr);
    ~PosSettingsPage() override;

    const std::vector<rest::PriceList> &priceLists() const { return _priceLists; }
    const std::vector<rest::Warehouse> &warehouses() const { return _warehouses; }
    // Whether the key is edited through a picker of ids.
    bool hasOptions(const std::string &key) const;
    Json changes() const override;

    QCoro::Task<void> load() override;

protected:
    QWidget *loadedBody() override;

private:
    QWidget *_field(const rest::SettingSchema &setting, bool canUpdate);

    PosSettingsApis _apis;
    std::vector<rest::PriceList> _priceLists;
    std::vector<rest::Warehouse> _warehouses;
};

}  // namespace kelu
