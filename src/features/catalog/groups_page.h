// GroupsPage: the back office's item groups ("/erp/groups") as one indented tree (16 px per
// level; orphans and groups caught in a cycle after the tree at the top level). Each row: the
// picture (tapped: the image viewer) or the level's icon, the name, the code, the counts of
// items and subgroups, the active chip and, with the update right, the menu (edit, add or
// change the picture, delete the picture, activate or deactivate, delete) as a button and on
// a right click; a tap opens the edit dialog. The add button and Ctrl+N open the new-group
// dialog. Activating or deactivating sends the group back as loaded with its state inverted.
// The tax groups are fetched with the groups until one fetch has delivered them.
#pragma once

#include "data/models/catalog/item_group.h"
#include "data/models/catalog/tax_catalog.h"
#include "presentation/kit/card_list_page.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelu {

class CatalogApi;
class ImageLoader;

namespace features::catalog {

class CatalogCard;

struct GroupsData {
    std::vector<rest::ItemGroup> groups;
    std::vector<rest::TaxGroup> taxGroups;
};

class GroupsPage : public CardListPage {
    Q_OBJECT
public:
    // pickImage: a picture file from the user (none: the desktop's file dialog).
    GroupsPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session,
                 std::function<QCoro::Task<std::optional<QString>>()> pickImage = {}, ImageLoader *images = nullptr,
                 QWidget *parent = nullptr);

    const std::vector<rest::ItemGroup> &groups() const { return _groups; }
    const std::vector<rest::TaxGroup> &taxGroups() const { return _taxGroups; }
    // The cards in tree order, with their depth.
    std::vector<std::pair<CatalogCard *, int>> cards() const;

    void openForm(const std::optional<rest::ItemGroup> &group);
    void toggle(const rest::ItemGroup &group);
    void remove(const rest::ItemGroup &group);
    void pickImage(const rest::ItemGroup &group);
    void removeImage(const rest::ItemGroup &group);

private:
    std::vector<QWidget *> _cards();

    std::shared_ptr<CatalogApi> _api;
    std::function<QCoro::Task<std::optional<QString>>()> _pickImage;
    ImageLoader *_images;
    std::vector<rest::ItemGroup> _groups;
    std::vector<rest::TaxGroup> _taxGroups;
};

}  // namespace features::catalog

}  // namespace kelu
