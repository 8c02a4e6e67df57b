/*
 * Declares the customers list for the kit's list page: its paged load, filters, row contents, row
 * menu and create button. Next to it the page loads areas, groups and salesmen and turns them into
 * dropdowns above the list. A choice made there is stored with setChoice under a key such as
 * "area_id", and customersPage reads the same key from the query to build the API filter. The menu
 * callbacks need the page, which does not exist when they are declared, so they reach it through a
 * shared Holder the constructor fills afterwards.
 */
#include "features/parties/customers_list_page.h"

#include "core/theme/app_palette.h"
#include "core/theme/app_tokens.h"
#include "core/utils/q_text.h"
#include "data/api/parties/parties_api.h"
#include "features/parties/customer_screen_texts.h"
#include "features/parties/customer_toggle.h"
#include "features/parties/parties_paths.h"
#include "presentation/kit/person_row_delegate.h"

#include <QComboBox>
#include <QColor>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace kelu::features::parties {

namespace {

// The lookups one after another; a failed one is an empty list.
QCoro::Task<std::vector<rest::Area>> areasOrNone(std::shared_ptr<PartiesApi> api) {
    // Each lookup has a try of its own, so a failed one costs only its own dropdown and the next
    // request still runs.
    try {
        co_return co_await api->areas();
    } catch (...) {
        co_return std::vector<rest::Area>{};
    }
}
QCoro::Task<std::vector<rest::PartyGroup>> groupsOrNone(std::shared_ptr<PartiesApi> api) {
    try {
        co_return co_await api->partyGroups();
    } catch (...) {
        co_return std::vector<rest::PartyGroup>{};
    }
}
QCoro::Task<std::vector<rest::Salesman>> salesmenOrNone(std::shared_ptr<PartiesApi> api) {
    try {
        co_return co_await api->salesmen();
    } catch (...) {
        co_return std::vector<rest::Salesman>{};
    }
}

// A missing key and an empty text both mean no filter; the empty text is what the "All" entry of a
// dropdown carries. A choice of "12" gives the id 12.
std::optional<std::int64_t> chosenId(const ListQuery &query, const std::string &key) {
    const auto found = query.choices.find(key);
    if (found == query.choices.end() || found->second.isEmpty()) return std::nullopt;
    return found->second.toLongLong();
}

// The parameters are taken by value because the coroutine goes on using them after its caller has
// returned.
QCoro::Task<Paginated<rest::Party>> customersPage(std::shared_ptr<PartiesApi> api, int page, ListQuery query) {
    PartyListFilter filter;
    // "true" and "false" are the values given to the filters in customersDecl. The "All" filter
    // has an empty value, matches neither line and leaves active unset, so both states are listed.
    if (query.filter == QStringLiteral("true")) filter.active = true;
    if (query.filter == QStringLiteral("false")) filter.active = false;
    filter.areaId = chosenId(query, "area_id");
    filter.groupId = chosenId(query, "group_id");
    filter.salesmanId = chosenId(query, "salesman_id");
    std::optional<QString> search;
    if (!query.search.isEmpty()) search = query.search;
    // The role is fixed to "customer": a party that is also a supplier is listed, one that is only
    // a supplier is not.
    co_return co_await api->parties(page, std::move(search), QStringLiteral("customer"), filter);
}

// A toggle the question called off, or whose failure showed already, leaves the list as it is.
QCoro::Task<ListActionEnd> toggleInList(QPointer<ListPage> page, std::shared_ptr<PartiesApi> api, rest::Party party) {
    // Null if the page has gone; toggleCustomer then returns none before asking anything.
    QPointer<QWidget> shown = page.data();
    const std::optional<rest::Party> changed = co_await toggleCustomer(shown, std::move(api), std::move(party));
    co_return changed ? ListActionEnd::done : ListActionEnd::declined;
}


}  // namespace

// Answers the roles the list and its row delegate ask for, computed from the party at each call; a
// role not handled gives an invalid QVariant.
QVariant customerRow(const rest::Party &party, int role) {
    switch (role) {
    case Qt::DisplayRole:
    case ListRole::title: return QString::fromStdString(party.name);
    // The result has three lines in fixed places: code, number, and details. A missing one stays
    // as an empty string so the others do not move up. A supplier with code "C7", area "North" and
    // no number gives "Code: C7", "" and "North · Also a supplier".
    case PersonRole::lines: {
        const QString code = qText(party.code);
        QString number = qText(party.mobile);
        // The phone stands in only when there is no mobile; the two are not shown together.
        if (number.isEmpty()) number = qText(party.phone);
        QStringList meta;
        if (!qText(party.areaName).isEmpty()) meta << qText(party.areaName);
        if (!qText(party.groupName).isEmpty()) meta << qText(party.groupName);
        if (party.isSupplier()) meta << CustomerScreenTexts::alsoSupplier();
        return QStringList{code.isEmpty() ? QString() : CustomerScreenTexts::codeLine().replace(QStringLiteral("{c}"), code),
                           number.isEmpty() ? QString() : QStringLiteral("☎ ") + number, meta.join(QStringLiteral(" · "))};
    }
    case PersonRole::chips:
        if (party.isActive) return QVariantList{};
        return QVariantList{personChip(CustomerScreenTexts::filterSuspended(), AppColor::error)};
    case PersonRole::avatar: return QVariant::fromValue(party.isActive ? QColor(AppColor::primary) : QColor(AppColor::error));
    case PersonRole::avatarOff: return !party.isActive;
    default: return {};
    }
}

// Filled only after the base class is built. The callbacks own it jointly with the constructor, so
// it is still there when a callback runs after the page, and its QPointer is then null.
struct CustomersListPage::Holder {
    QPointer<ListPage> page;
};

namespace {

// self is a pointer to the page's QPointer and not a copy of it: at this moment it is still null,
// and the callbacks must see the value set later.
ListPageDecl customersDecl(const std::shared_ptr<PartiesApi> &api, const std::shared_ptr<QPointer<ListPage>> &self) {
    ListPageDecl decl;
    decl.page.title = CustomerScreenTexts::customersTitle();
    decl.page.objectName = QStringLiteral("customersScreen");
    decl.page.viewPermission = "parties.parties.view";
    decl.page.lockText = CustomerScreenTexts::noPartiesRight();
    decl.page.emptyText = CustomerScreenTexts::noCustomers();
    decl.searchHint = CustomerScreenTexts::searchCustomers();
    decl.filters = {{CustomerScreenTexts::filterAll(), QString()},
                    {CustomerScreenTexts::filterActive(), QStringLiteral("true")},
                    {CustomerScreenTexts::filterSuspended(), QStringLiteral("false")}};
    decl.pageSize = PartiesApi::kPartiesPerPage;
    decl.load = ListRows::pages<rest::Party>([api](int page, ListQuery query) { return customersPage(api, page, std::move(query)); });
    decl.rows = ListRows::roles<rest::Party>(&customerRow);
    decl.delegate = [](QObject *parent) -> QAbstractItemDelegate * { return new PersonRowDelegate(parent); };
    // The detail: the list reloads on every return.
    decl.open = ListRows::opens<rest::Party>([](const rest::Party &party) { return Paths::customerDetail(party.id); });
    decl.rowReload = ListReload::always;
    // Runs for one row, so the second action can be named after that customer's present state.
    decl.menu = [api, self](const std::any &row) {
        // The cast throws if the row is not a rest::Party; the load and the row roles above use
        // the same type.
        const rest::Party &party = std::any_cast<const rest::Party &>(row);
        std::vector<ListAction> actions;
        ListAction edit;
        edit.label = CustomerScreenTexts::customerEdit();
        edit.permission = "parties.parties.update";
        // The action ends as soon as the form is open, before anything is saved, so a reload at
        // that point would bring the old rows.
        edit.reloads = false;
        // The id is copied out because the action runs later, when the row behind this reference
        // may no longer exist.
        const std::int64_t id = party.id;
        edit.run = [self, id](const std::any &) -> QCoro::Task<ListActionEnd> {
            if (ListPage *page = *self) page->openOver(Paths::customerEdit(id));
            co_return ListActionEnd::done;
        };
        actions.push_back(std::move(edit));
        ListAction toggle;
        toggle.label = party.isActive ? CustomerScreenTexts::suspend() : CustomerScreenTexts::customerActivate();
        toggle.permission = "parties.parties.update";
        // A plain function and not a coroutine: the party, the API pointer and the page pointer
        // are copied into toggleInList's own frame, so neither this lambda nor the row has to
        // outlive the question and the request.
        toggle.run = [api, self](const std::any &chosen) -> QCoro::Task<ListActionEnd> {
            return toggleInList(*self, api, std::any_cast<const rest::Party &>(chosen));
        };
        actions.push_back(std::move(toggle));
        return actions;
    };
    ListCreate create;
    create.label = CustomerScreenTexts::newCustomer();
    create.permission = "parties.parties.create";
    create.run = [](ListPage &page) { page.openOver("/erp/customers/new"); };
    decl.create = std::move(create);
    return decl;
}

}  // namespace

CustomersListPage::CustomersListPage(std::shared_ptr<PartiesApi> api, std::optional<AppSession> session,
                                     std::function<void(const std::string &)> push, QWidget *parent)
    : CustomersListPage(std::move(api), std::move(session), std::move(push), std::make_shared<Holder>(), parent) {}

// The base class is built first, from the lambda called on the spot, so api is still whole there
// and is moved into _api only afterwards.
CustomersListPage::CustomersListPage(std::shared_ptr<PartiesApi> api, std::optional<AppSession> session,
                                     std::function<void(const std::string &)> push, std::shared_ptr<Holder> holder,
                                     QWidget *parent)
    : ListPage(
          [&] {
              // Points at holder->page but shares ownership of the whole Holder, so a callback
              // that keeps it keeps the Holder alive.
              auto self = std::shared_ptr<QPointer<ListPage>>(holder, &holder->page);
              // The row opens the detail over the list; the list reloads when it comes back.
              return customersDecl(api, self);
          }(),
          session, push, parent),
      _api(std::move(api)) {
    // From here on the menu callbacks can find the page; before this line they would read null.
    holder->page = this;
    // The lookups load whatever the rights; the lock decides only what shows.
    auto load = [](std::shared_ptr<PartiesApi> parties) -> QCoro::Task<Lookups> {
        // The lambda captures nothing and takes the API as a parameter: it dies with the
        // constructor while its coroutine is still waiting, and captures would die with it.
        Lookups out;
        out.areas = co_await areasOrNone(parties);
        out.groups = co_await groupsOrNone(parties);
        out.salesmen = co_await salesmenOrNone(parties);
        co_return out;
    };
    QPointer<CustomersListPage> self = this;
    // The page may be closed before the lookups arrive; the result is then dropped.
    tasks()->start(load(_api), [self](Lookups lookups) {
        if (self) self->_showLookups(lookups);
    });
}

// Builds one dropdown for each lookup that has entries. The flag is set before the early returns,
// so it tells that the lookups came in, not that a dropdown is visible.
void CustomersListPage::_showLookups(const Lookups &lookups) {
    _lookupsLoaded = true;
    if (locked()) return;
    struct Entry {
        std::string key;
        QString title;
        std::vector<std::pair<std::int64_t, std::string>> items;
    };
    // The order of the three entries is also the order of the dropdowns in the row.
    std::vector<Entry> entries(3);
    entries[0].key = "area_id";
    entries[0].title = CustomerScreenTexts::area();
    for (const rest::Area &area : lookups.areas) entries[0].items.emplace_back(area.id, area.name);
    entries[1].key = "group_id";
    entries[1].title = CustomerScreenTexts::group();
    for (const rest::PartyGroup &group : lookups.groups) entries[1].items.emplace_back(group.id, group.name);
    entries[2].key = "salesman_id";
    entries[2].title = CustomerScreenTexts::salesman();
    for (const rest::Salesman &salesman : lookups.salesmen) {
        // Inactive salesmen are left out here and not in the load, so the lookups themselves still
        // hold them.
        if (salesman.isActive) entries[2].items.emplace_back(salesman.id, salesman.name);
    }
    // With nothing to choose from, no row is made and no empty strip stands above the list.
    if (std::all_of(entries.begin(), entries.end(), [](const Entry &entry) { return entry.items.empty(); })) return;
    _lookupRow = new QWidget;
    _lookupRow->setObjectName(QStringLiteral("customerLookups"));
    auto *row = new QHBoxLayout(_lookupRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpace::s);
    for (const Entry &entry : entries) {
        if (entry.items.empty()) continue;
        auto *box = new QComboBox;
        box->setObjectName(QStringLiteral("lookup_") + QString::fromStdString(entry.key));
        box->setFixedWidth(180);
        box->setToolTip(entry.title);
        // The first entry carries an empty text as its data, which chosenId reads as no filter, so
        // picking it lifts the filter again.
        box->addItem(CustomerScreenTexts::allOf().replace(QStringLiteral("{n}"), entry.title), QString());
        for (const auto &[id, name] : entry.items) box->addItem(QString::fromStdString(name), QString::number(id));
        // Copied for the connection, since the entries are local and gone when the user makes a
        // choice.
        const std::string key = entry.key;
        // activated comes only from the user's choice, so setting the box from code does not
        // change the query. The id goes out as text, "12" for 12, and chosenId turns it back into
        // a number.
        connect(box, &QComboBox::activated, this, [this, box, key](int index) { setChoice(key, box->itemData(index).toString()); });
        row->addWidget(box);
        _lookups[entry.key] = box;
    }
    row->addStretch(1);
    // Created without a parent, the row gets one when it is put into the page's layout, and the
    // page then deletes it along with its boxes.
    top()->addWidget(_lookupRow);
}

// Null for an unknown key, before the lookups have come, on a locked page, and for a lookup
// without entries.
QComboBox *CustomersListPage::lookup(const std::string &key) const {
    const auto found = _lookups.find(key);
    return found == _lookups.end() ? nullptr : found->second;
}

}  // namespace kelu::features::parties
