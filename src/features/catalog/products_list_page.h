// ProductsListPage: the back office's catalog items ("/erp/products"), 30 a page, searched by
// name, code or barcode (350 ms after the last keystroke) and narrowed by an item group (the
// groups listed flat in the server's order; the choice is disabled until their request has
// ended). Each row is drawn by ItemRowDelegate; a tap opens the product form (update right), a
// tap on the picture opens the image viewer, the toggle asks and then switches the item active
// or inactive (the row is busy until the server answered, so a second press waits). The add
// button and Ctrl+N open the new-item form (create right). The list reloads from page 1 when
// the product form stored an item.
#pragma once

#include "presentation/kit/list_page.h"

#include <functional>
#include <memory>
#include <string>

class QComboBox;

namespace kelu {

class CatalogApi;
class ImageLoader;

namespace features::catalog {

class ItemRowDelegate;

class ProductsListPage : public ListPage {
    Q_OBJECT
public:
    // push: opens a route over this page (the product form). images null: a loader of its own.
    ProductsListPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session,
                       std::function<void(const std::string &)> push, ImageLoader *images = nullptr,
                       QWidget *parent = nullptr);

    QComboBox *groupChoice() const { return _groups; }
    ItemRowDelegate *rowDelegate() const { return _delegate; }
    // Asks, then switches the row's item (the toggle's press).
    void toggleRow(int row);
    void openPicture(int row);

protected:
    // Presses on a row's toggle or picture, taken before the row's own tap.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ProductsListPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session,
                       std::function<void(const std::string &)> push, ImageLoader *images,
                       std::shared_ptr<ItemRowDelegate *> made, QWidget *parent);
    void _loadGroups();

    std::shared_ptr<CatalogApi> _api;
    ImageLoader *_images;
    QComboBox *_groups = nullptr;
    ItemRowDelegate *_delegate = nullptr;
};

}  // namespace features::catalog

}  // namespace kelu
