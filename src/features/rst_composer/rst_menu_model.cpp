/*
 * Serves the tiles as a flat, read-only list that is replaced as a whole by setTiles and read by
 * role through data.
 */
#include "features/rst_composer/rst_menu_model.h"

#include "core/utils/secure_url.h"

namespace kelu {

void RstMenuModel::setTiles(std::vector<RstMenuTile> tiles) {
    beginResetModel();
    // Between the two reset calls, so that views drop their old indexes; references from tile() or
    // tiles() do not outlive this.
    _tiles = std::move(tiles);
    endResetModel();
}

int RstMenuModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(_tiles.size()); }

QVariant RstMenuModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= int(_tiles.size())) return {};
    const RstMenuTile &t = _tiles[std::size_t(index.row())];
    switch (role) {
    // The name also answers the standard roles, for views and screen readers.
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case nameRole: return t.name;
    case priceRole: return t.price;
    case unavailableRole: return t.unavailable;
    case optionsRole: return t.hasOptions;
    case imageRole: return t.imageUrl;
    default: return {};
    }
}

QString RstMenuModel::tileImageUrl(const std::optional<QString> &thumbnail) {
    if (!thumbnail) return {};
    const std::optional<std::string> safe = secureUrl(thumbnail->toStdString());
    // A match at position 0 only, which lets "https" through as well.
    if (!safe || safe->rfind("http", 0) != 0) return {};
    return QString::fromStdString(*safe);
}

}  // namespace kelu
