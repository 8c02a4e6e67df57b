// StockCountsPage: the list of stock counts, filtered by the segments all, draft and posted,
// 30 a page. A row shows the number (or "draft #" and the id), the warehouse's name (of the
// active warehouses, loaded once; "#" and the id for another), the date and the number of
// lines, and the status chip (a frozen draft is "frozen", in blue); it opens the count, and the
// list loads again when that closes. With the create right a button and Ctrl+N start a count:
// the sheet of the active warehouses the user's scope allows, then the new count opens. A new
// count whose outcome is unknown (its answer lost, a 503) is asked again under its key when the
// same warehouse is chosen again, so it is made once; another warehouse is another count.
#pragma once

#include "base/time/calendar_day.h"
#include "data/models/inventory/warehouse.h"
#include "presentation/kit/form_page.h"
#include "presentation/kit/list_page.h"

#include <functional>
#include <QPointer>

#include <map>
#include <memory>
#include <string>

namespace kelu {

class InventoryApi;

namespace rest {
struct StockCountDoc;
}

namespace features::stock {

QVariant countRowData(const rest::StockCountDoc &doc, const std::map<std::int64_t, QString> &warehouses, int role);

class StockCountsPage : public ListPage {
    Q_OBJECT
public:
    StockCountsPage(std::shared_ptr<InventoryApi> inventory, std::optional<AppSession> session,
                      std::function<void(const std::string &)> push, std::function<CalendarDay()> today = &localToday,
                      QWidget *parent = nullptr);

    // The active warehouses, once loaded.
    const std::vector<rest::Warehouse> &warehouses() const { return _links->active; }
    bool warehousesLoaded() const { return _links->loaded; }
    // The new-count action (the button, Ctrl+N).
    void create();

    struct Links {
        std::vector<rest::Warehouse> active;
        std::map<std::int64_t, QString> names;
        bool loaded = false;
        QPointer<ListPage> page;
    };

private:
    struct Setup;
    StockCountsPage(Setup setup, std::optional<AppSession> session);

    std::shared_ptr<InventoryApi> _inventory;
    std::function<void(const std::string &)> _push;
    std::function<CalendarDay()> _today;
    std::shared_ptr<Links> _links;
    // The new count under way and the warehouse it is for.
    SubmissionKey _countKey;
    std::int64_t _countWarehouse = 0;
};

}  // namespace features::stock
}  // namespace kelu
