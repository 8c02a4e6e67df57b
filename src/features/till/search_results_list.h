// SearchResultsList: the rows of a name search, one view over a model: the display name, the
// barcode under it (when the product has one) and the price at the end in the brand colour,
// with a thin divider between rows. An empty list says that nothing matched. A click on a row
// emits tapped.
#pragma once

#include "data/db/tables/products.h"

#include <QWidget>

#include <vector>
class QLabel;
class QListView;
class QStackedLayout;

namespace kelu {

class ProductListModel;

class SearchResultsList : public QWidget {
    Q_OBJECT
public:
    explicit SearchResultsList(QWidget *parent = nullptr);

    void setProducts(std::vector<Product> products);
    void setCurrencySymbol(const QString &symbol);
    void setLanguage(const QString &languageCode);

    ProductListModel *model() const { return _model; }
    QListView *view() const { return _view; }
    QLabel *emptyLabel() const { return _empty; }

signals:
    void tapped(const Product &product);

private:
    ProductListModel *_model;
    QListView *_view;
    QLabel *_empty;
    QStackedLayout *_stack;
};

}  // namespace kelu
