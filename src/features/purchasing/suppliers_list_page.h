// SuppliersScreen: the searchable list of the parties holding the role "supplier", stopped ones
// too, 30 a page, sorted by name. A row shows the truck avatar in green (red when stopped), the
// name, "زبون أيضاً" for a supplier who is also a customer and "موقوف" for a stopped one, and
// the code, mobile and area; it opens the supplier's detail, and the list reloads when that
// closes. The row menu stops or activates the supplier after a question (with the update
// right); "مورد جديد" (and Ctrl+N, with the create right) opens the form and reloads after a save.
#pragma once

#include "data/models/parties/party.h"
#include "presentation/kit/list_page.h"

#include <QVariant>

#include <functional>
#include <memory>
#include <string>

namespace kelu {

class PartiesApi;

namespace features::purchasing {

// What a supplier's row shows by role.
QVariant supplierRow(const rest::Party &party, int role);

class SuppliersListPage : public ListPage {
    Q_OBJECT
public:
    SuppliersListPage(std::shared_ptr<PartiesApi> api, std::optional<AppSession> session,
                      std::function<void(const std::string &)> push, QWidget *parent = nullptr);

private:
    struct Links;
    SuppliersListPage(std::shared_ptr<PartiesApi> api, std::optional<AppSession> session,
                      std::function<void(const std::string &)> push, std::shared_ptr<Links> links, QWidget *parent);
};

}  // namespace features::purchasing

}  // namespace kelu
