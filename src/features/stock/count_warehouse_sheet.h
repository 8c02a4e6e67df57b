// The sheet a new stock count starts from: "مستودع الجرد" over one row per warehouse offered
// (its name, the code under it). A tap closes it with that warehouse's id; dismissing it gives
// nothing.
#pragma once

#include "data/models/inventory/warehouse.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kelu::features::stock {

class CountWarehouseSheet : public QDialog {
    Q_OBJECT
public:
    CountWarehouseSheet(QWidget *parent, const std::vector<rest::Warehouse> &warehouses,
                        std::shared_ptr<std::optional<std::int64_t>> chosen);
    // Chooses the warehouse as a tap on its row does.
    void choose(std::int64_t id);

private:
    std::shared_ptr<std::optional<std::int64_t>> _chosen;
};

QCoro::Task<std::optional<std::int64_t>> pickCountWarehouse(QWidget *context, std::vector<rest::Warehouse> warehouses);

}  // namespace kelu::features::stock
