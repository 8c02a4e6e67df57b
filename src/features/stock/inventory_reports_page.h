// InventoryReportsPage: one of three inventory reports at a time, chosen in a segmented row
// of the reports the user may run: the items below their minimum and the stock's value against
// the inventory accounts (both for a warehouse or all of them), and the gross margin of a
// period (the server's columns and totals as it sends them). A row of an item opens its
// movements. Every change of report, warehouse or date loads again, and so do retry and F5.
#pragma once

#include "data/models/inventory/stock_reports.h"
#include "data/models/reports/report_result.h"
#include "presentation/kit/page.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QPushButton;

namespace kelu {

class AmountRow;
class DateField;
class InventoryApi;
class ReportsApi;
class WarehouseDropdown;

namespace features::stock {

class InventoryReportsPage : public Page {
    Q_OBJECT
public:
    InventoryReportsPage(std::shared_ptr<InventoryApi> inventory, std::shared_ptr<ReportsApi> reports,
                           std::optional<AppSession> session, std::optional<std::string> requested,
                           std::function<void(const std::string &)> push, QWidget *parent = nullptr);

    const std::string &report() const { return _report; }
    const std::vector<std::string> &kinds() const { return _kinds; }
    void chooseReport(const std::string &kind);
    void chooseWarehouse(std::optional<std::int64_t> warehouse);
    void setPeriod(QDateTime from, QDateTime to);

    QPushButton *kindButton(const std::string &kind) const;
    WarehouseDropdown *warehouseField() const { return _warehouseField; }
    DateField *fromField() const { return _fromField; }
    AmountRow *differenceRow() const { return _difference; }

private:
    void _load();
    void _buildFilters();
    QWidget *_body();
    QWidget *_valueBody();
    QWidget *_marginBody();
    QWidget *_belowMinBody();
    std::function<void(std::int64_t)> _opener();

    std::shared_ptr<InventoryApi> _inventory;
    std::shared_ptr<ReportsApi> _reports;
    std::function<void(const std::string &)> _push;
    std::vector<std::string> _kinds;
    std::string _report;
    std::optional<std::int64_t> _warehouse;
    QDateTime _from;
    QDateTime _to;
    std::optional<rest::StockValuation> _valuation;
    std::vector<rest::BelowMinRow> _belowMin;
    std::optional<rest::ReportResult> _margin;

    QButtonGroup *_segments = nullptr;
    QWidget *_filters = nullptr;
    WarehouseDropdown *_warehouseField = nullptr;
    DateField *_fromField = nullptr;
    DateField *_toField = nullptr;
    AmountRow *_difference = nullptr;
};

}  // namespace features::stock
}  // namespace kelu
