/*
 * Feeds the product grid from a plain vector of products. setProducts swaps the whole vector
 * inside a model reset, while a new language or currency symbol keeps the rows and announces them
 * all as changed, since each text is worked out on request in data(). data() finds its row through
 * productAt, so a row outside the vector gives an invalid QVariant instead of a bad read.
 */
#include "features/till/product_list_model.h"

#include "data/repositories/domain_rows.h"
#include "features/till/category_color.h"
#include "presentation/kit/currency_amount.h"
#include "core/utils/secure_url.h"

namespace kelu {

ProductListModel::ProductListModel(QObject *parent) : QAbstractListModel(parent) {}

void ProductListModel::setProducts(std::vector<Product> products) {
    beginResetModel();
    _products = std::move(products);
    endResetModel();
}

const Product *ProductListModel::productAt(int row) const {
    // The pointer goes into _products, so it must not be kept beyond the next setProducts.
    if (row < 0 || row >= static_cast<int>(_products.size())) return nullptr;
    return &_products[static_cast<std::size_t>(row)];
}

void ProductListModel::setLanguage(const QString &languageCode) {
    if (languageCode == _language) return;
    _language = languageCode;
    // An empty list has no last row to name: rowCount() - 1 would be -1.
    if (!_products.empty()) emit dataChanged(index(0), index(rowCount() - 1));
}

void ProductListModel::setCurrencySymbol(const QString &symbol) {
    if (symbol == _symbol) return;
    _symbol = symbol;
    if (!_products.empty()) emit dataChanged(index(0), index(rowCount() - 1));
}

QString ProductListModel::pictureOf(const Product &product) {
    if (!product.thumbnail) return {};
    const std::optional<std::string> secured = secureUrl(product.thumbnail->trimmed().toStdString());
    if (!secured) return {};
    const QString url = QString::fromStdString(*secured);
    const bool web = url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ||
                     url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
    return web && url.size() > 8 ? url : QString();
}

int ProductListModel::rowCount(const QModelIndex &parent) const {
    // Qt asks for children of rows too; a flat list must answer 0 there.
    return parent.isValid() ? 0 : static_cast<int>(_products.size());
}

QVariant ProductListModel::data(const QModelIndex &index, int role) const {
    const Product *product = productAt(index.row());
    if (!product) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return displayNameOf(*product, _language);
    case PriceTextRole: return money(_symbol, product->salePrice);
    case BarcodeRole: return product->barcode.value_or(QString());
    case TileColorRole: return categoryColor(product->groupId);
    case StockRole: return product->quantity ? QVariant(*product->quantity) : QVariant();
    case PictureRole: return pictureOf(*product);
    default: return {};
    }
}

}  // namespace kelu
