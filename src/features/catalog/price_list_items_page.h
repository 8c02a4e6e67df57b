// PriceListItemsPage: the items of one price list, 50 a page, each with its own price in the
// list, the price it inherits through the parent list, or none. The search (item name or code)
// applies 350 ms after the last keystroke; the switch "without a price only" reloads at once.
// With the update right a tap asks for the item's price (a blank answer changes nothing; a
// text that is no number, or below zero, is refused) and sets it.
#pragma once

#include "data/models/catalog/price_list.h"
#include "data/models/catalog/price_list_item.h"
#include "presentation/kit/list_page.h"

#include <QStyledItemDelegate>

#include <functional>
#include <memory>

class QCheckBox;
class QToolButton;

namespace kelu {

class CatalogApi;

namespace features::catalog {

// "IT00012 • أب — يرثه متغيّراته • من 6": the parts present.
QString priceRowSubtitle(const rest::PriceListItem &row);
// The trailing text: the own price and the currency, "موروث …" or "بلا سعر".
QString priceRowPrice(const rest::PriceListItem &row, const std::string &currency);

class PriceRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    PriceRowDelegate(std::string currency, QObject *parent);
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    std::string _currency;
};

class PriceListItemsPage : public ListPage {
    Q_OBJECT
public:
    // offersBack: a back button goes to the page under it (opened over another page).
    PriceListItemsPage(std::shared_ptr<CatalogApi> api, rest::PriceList list, bool mayUpdate,
                         std::optional<AppSession> session, bool offersBack = false, QWidget *parent = nullptr);

    QCheckBox *unpricedSwitch() const { return _unpriced; }
    // Asks for the row's price and sets it.
    void editPrice(int row);

private:
    std::shared_ptr<CatalogApi> _api;
    rest::PriceList _list;
    bool _mayUpdate;
    QCheckBox *_unpriced = nullptr;
};

}  // namespace features::catalog

}  // namespace kelu
