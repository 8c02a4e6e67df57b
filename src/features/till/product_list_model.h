// ProductListModel: the rows of the product grid and of the name-search results as a Qt model,
// so that any number of products is shown by one view without a widget per product. It holds the
// rows it is given and the texts a view paints (display name, price, stock badge, tile colour).
#pragma once

#include "data/db/tables/products.h"

#include <QAbstractListModel>

#include <vector>

namespace kelu {

class ProductListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        PriceTextRole = Qt::UserRole + 1,  // money(symbol, sale price)
        BarcodeRole,                       // the main barcode, empty without one
        TileColorRole,                     // categoryColor of the group
        StockRole,                         // the stock figure (a double), invalid without one
        PictureRole,                       // the tile's picture address, empty without one
    };

    explicit ProductListModel(QObject *parent = nullptr);

    void setProducts(std::vector<Product> products);
    const std::vector<Product> &products() const { return _products; }
    const Product *productAt(int row) const;
    // The language of the display names and the currency symbol of the prices.
    void setLanguage(const QString &languageCode);
    void setCurrencySymbol(const QString &symbol);

    // The address a tile shows its picture from: the thumbnail made secure, when that is a web
    // address (plain or secure); empty otherwise.
    static QString pictureOf(const Product &product);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::vector<Product> _products;
    QString _language = QStringLiteral("ar");
    QString _symbol;
};

}  // namespace kelu
