// The back office's customer list ("/erp/customers"): the parties holding the role "customer",
// paged, searched, narrowed to the active or the suspended ones and by area, party group and
// salesman (the drop-downs of the lists that loaded and are not empty). A row opens the
// customer's detail; its menu edits the customer or suspends or activates it after a question.
// The list reloads from page 1 on every return from the detail and after a save in the form.
#pragma once

#include "data/models/parties/party.h"
#include "data/models/parties/party_lookups.h"
#include "presentation/kit/list_page.h"

#include <QVariant>

#include <memory>
#include <vector>

class QComboBox;

namespace kelu {

class PartiesApi;

namespace features::parties {

// What a customer's row shows by role.
QVariant customerRow(const rest::Party &party, int role);

class CustomersListPage : public ListPage {
    Q_OBJECT
public:
    // push: opens a route over the list (back returns to it).
    CustomersListPage(std::shared_ptr<PartiesApi> api, std::optional<AppSession> session,
                      std::function<void(const std::string &)> push, QWidget *parent = nullptr);

    // The area, group and salesman drop-downs (null while their list is empty).
    QComboBox *lookup(const std::string &key) const;
    // Whether the lookups were asked for and came (or failed).
    bool lookupsLoaded() const { return _lookupsLoaded; }

private:
    struct Holder;
    CustomersListPage(std::shared_ptr<PartiesApi> api, std::optional<AppSession> session,
                      std::function<void(const std::string &)> push, std::shared_ptr<Holder> holder, QWidget *parent);
    struct Lookups {
        std::vector<rest::Area> areas;
        std::vector<rest::PartyGroup> groups;
        std::vector<rest::Salesman> salesmen;
    };
    void _showLookups(const Lookups &lookups);

    std::shared_ptr<PartiesApi> _api;
    std::map<std::string, QComboBox *> _lookups;
    QWidget *_lookupRow = nullptr;
    bool _lookupsLoaded = false;
};

}  // namespace features::parties

}  // namespace kelu
