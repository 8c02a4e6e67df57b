// PosSettingsScreen: the back office's editor of the five server settings of the point of sale
// (cash rounding, the cashier's default price list, the warehouse POS invoices draw from,
// negative stock, prices including tax). It edits each by its schema type, offers pickers of
// price lists and warehouses where the user may see them, and sends only what changed.
#pragma once

#include "core/session/app_session.h"
#include "data/models/catalog/price_list.h"
#include "data/models/inventory/warehouse.h"
#include "data/models/platform/settings_bundle.h"
#include "presentation/settings/server_settings_edit.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPushButton;
class QScrollArea;

namespace kelu {

class CatalogApi;
class InventoryApi;
class PlatformApi;
class TaskLauncher;

struct PosSettingsApis {
    std::shared_ptr<PlatformApi> platform;
    std::shared_ptr<CatalogApi> catalog;
    std::shared_ptr<InventoryApi> inventory;
};

class PosSettingsScreen : public QWidget {
    Q_OBJECT
public:
    PosSettingsScreen(PosSettingsApis apis, std::optional<AppSession> session, QWidget *parent = nullptr);
    ~PosSettingsScreen() override;

    // As wide as the back-office shell lets a page be: the shell centres pages at their hinted
    // width.
    QSize sizeHint() const override;

    bool loading() const { return _loading; }
    bool saving() const { return _saving; }
    const std::vector<rest::PriceList> &priceLists() const { return _priceLists; }
    const std::vector<rest::Warehouse> &warehouses() const { return _warehouses; }
    QWidget *editorOf(const std::string &key) const;
    QPushButton *saveButton() const { return _saveButton; }
    // Whether the key is edited through a picker of ids.
    bool hasOptions(const std::string &key) const;
    Json changes() const;

    QCoro::Task<void> load();
    QCoro::Task<void> save();

signals:
    void stateChanged();

private:
    bool _can(const char *permission) const;
    void _rebuild();
    QWidget *_body();
    QWidget *_field(const rest::SettingSchema &setting, bool canUpdate);
    void _startSave();

    PosSettingsApis _apis;
    std::optional<AppSession> _session;
    TaskLauncher *_tasks;
    std::optional<rest::SettingsBundle> _bundle;
    SettingsEdits _edits;
    std::vector<rest::PriceList> _priceLists;
    std::vector<rest::Warehouse> _warehouses;
    bool _loading = true;
    bool _saving = false;
    std::exception_ptr _error;
    std::map<std::string, QWidget *> _editors;
    QScrollArea *_scroll = nullptr;
    QWidget *_saveHolder = nullptr;
    QPushButton *_saveButton = nullptr;
};

}  // namespace kelu
