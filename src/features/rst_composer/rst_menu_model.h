// RstMenuModel: the products the composer shows, one row per tile, in the order read. Each row
// carries what its tile draws: the display name, the price as money, whether the product is
// unavailable and whether it has options, and its picture's address (empty for none).
#pragma once

#include "data/db/tables/products.h"

#include <QAbstractListModel>

#include <vector>

namespace kelu {

struct RstMenuTile {
    Product product;
    QString name;
    QString price;
    bool unavailable = false;
    bool hasOptions = false;
    QString imageUrl; // only an address that begins with "http"
};

class RstMenuModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { nameRole = Qt::UserRole + 1, priceRole, unavailableRole, optionsRole, imageRole };

    using QAbstractListModel::QAbstractListModel;

    void setTiles(std::vector<RstMenuTile> tiles);
    const std::vector<RstMenuTile> &tiles() const { return _tiles; }
    const RstMenuTile &tile(int row) const { return _tiles[std::size_t(row)]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The address a tile shows a picture from: the product's picture made safe, and only when it
    // begins with "http"; otherwise empty (a tile without picture).
    static QString tileImageUrl(const std::optional<QString> &thumbnail);

private:
    std::vector<RstMenuTile> _tiles;
};

}  // namespace kelu
