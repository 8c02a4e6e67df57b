// PriceListsPage: the back office's price lists ("/erp/price-lists"), whole, in the server's
// order. Each row: the badge, the name with the blue "default" chip, the currency, the kind,
// tax inclusion, the count of prices and what it inherits from ("يرث من …" with the
// adjustment), the active chip and the menu (item prices; with the update right edit and fill
// missing) as a button and on a right click. A tap opens the list's item prices. Filling asks
// for a source among the other active lists of the same kind and tells how many prices it
// wrote. The add button and Ctrl+N open the new-list dialog (update right).
#pragma once

#include "data/models/catalog/price_list.h"
#include "presentation/kit/card_list_page.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelu {

class CatalogApi;

namespace features::catalog {

class CatalogCard;

// The row's subtitle; `parent` is the loaded list its parent_id names, if any.
QString priceListSubtitle(const rest::PriceList &list, const rest::PriceList *parent);
// The lists a list may be filled from: the other active lists of its kind, in load order.
std::vector<rest::PriceList> fillSources(const rest::PriceList &list, const std::vector<rest::PriceList> &lists);

class PriceListsPage : public CardListPage {
    Q_OBJECT
public:
    PriceListsPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session, QWidget *parent = nullptr);

    const std::vector<rest::PriceList> &lists() const { return _lists; }
    std::vector<CatalogCard *> cards() const;

    void openForm(const std::optional<rest::PriceList> &list);
    // Over this page's stack (a window of its own when it stands on none).
    void openItems(const rest::PriceList &list);
    void fill(const rest::PriceList &list);

private:
    std::vector<QWidget *> _cards();

    std::shared_ptr<CatalogApi> _api;
    std::vector<rest::PriceList> _lists;
};

}  // namespace features::catalog

}  // namespace kelu
