#include "presentation/erp/shell_back_office_rows.h"

namespace kelu {

namespace {

const ErpRouteRow kShellRouteRows[] = {
    {"/erp", "", "/erp/dashboard"},
    {"/erp/price-types", "", "/erp/price-lists"},
    {"/erp/settings/store", "StoreSettingsPage", "erpStoreSettings"},
    {"/erp/settings/pos", "PosSettingsPage", "erpPosSettings"},
    {"/erp/settings/app", "AppSettingsPage", "erpAppSettingsPage"},
};

const ErpMenuEntry kShellMenuEntries[] = {
    {.section = ErpSection::pos, .order = 40, .icon = "app_settings", .label = "erpPosSettings", .route = "/erp/settings/pos",
     .terms = {MenuTerm::may("settings.company.view"), MenuTerm::has("pos")}},
    {.section = ErpSection::settings, .order = 10, .icon = "storefront", .label = "erpStoreSettings",
     .route = "/erp/settings/store", .terms = {MenuTerm::may("settings.company.view")}},
};

}  // namespace

std::span<const ErpRouteRow> shellRouteRows() { return kShellRouteRows; }

std::span<const ErpMenuEntry> shellMenuEntries() { return kShellMenuEntries; }

}  // namespace kelu
