/*
 * Asks the user for one warehouse in a modal sheet and hands back its id, or an empty optional.
 * The awaiting function and the sheet share one heap-held optional: a tapped row writes it and
 * accepts the dialog, and the function reads it once the modal run has ended. The answer thus
 * never has to be read from the sheet object.
 */
#include "features/stock/count_warehouse_sheet.h"

#include "core/theme/app_tokens.h"
#include "features/stock/stock_texts.h"
#include "core/theme/app_colors.h"
#include "features/stock/stock_view_parts.h"
#include "presentation/kit/kit_icons.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/sheet_placement.h"
#include "presentation/kit/tap_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelu::features::stock {

CountWarehouseSheet::CountWarehouseSheet(QWidget *parent, const std::vector<rest::Warehouse> &warehouses,
                                         std::shared_ptr<std::optional<std::int64_t>> chosen)
    : QDialog(parent), _chosen(std::move(chosen)) {
    setObjectName(QStringLiteral("countWarehouseSheet"));
    auto *column = new QVBoxLayout(this);
    addSheetHandle(column);
    column->addWidget(boldLabel(StockTexts::countWarehouse(), 1.1, "countWarehouseHeading"));
    for (const rest::Warehouse &warehouse : warehouses) {
        const std::int64_t id = warehouse.id;
        // The id is captured by value because the tap comes long after this loop's reference to
        // the warehouse has ended.
        auto *row = new TapFrame([this, id] { choose(id); });
        row->setObjectName(QStringLiteral("countWarehouseRow"));
        row->setProperty("warehouseId", QVariant::fromValue<qlonglong>(id));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(AppSpace::s, AppSpace::s, AppSpace::s, AppSpace::s);
        auto *icon = new QLabel;
        icon->setPixmap(kitIcon(KitIcon::warehouse, AppColors::paletteOf(parent).accent, 22).pixmap(22, 22));
        line->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->addWidget(boldLabel(QString::fromStdString(warehouse.name)));
        texts->addWidget(plainLabel(QString::fromStdString(warehouse.code)));
        line->addLayout(texts, 1);
        column->addWidget(row);
    }
    column->addStretch(1);
    shapeSheet(this, opensWideSheet(parent));
}

void CountWarehouseSheet::choose(std::int64_t id) {
    *_chosen = id;
    // The id is stored first, so whoever sees the Accepted result finds the optional already
    // filled.
    accept();
}

QCoro::Task<std::optional<std::int64_t>> pickCountWarehouse(QWidget *context, std::vector<rest::Warehouse> warehouses) {
    auto chosen = std::make_shared<std::optional<std::int64_t>>();
    auto *sheet = new CountWarehouseSheet(context, warehouses, chosen);
    const int closed = co_await runModal(sheet);
    std::optional<std::int64_t> out;
    // Any result other than Accepted leaves the returned optional empty, so dismissing the sheet
    // can't be mistaken for a choice.
    if (closed == QDialog::Accepted) out = *chosen;
    co_return out;
}

}  // namespace kelu::features::stock
