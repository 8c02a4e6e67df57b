// PageRegistry: which page each path shows, filled at start-up by the shell and by each feature
// folder's registerPages, so that adding a screen touches only its own folder. A page is either
// a top-level page at a path of its own, or a back-office page named by its screen in the
// back-office route rows, which the shell shows inside the back-office frame. A folder registers
// its back-office screens' route rows and menu entries beside their builders; the route
// matcher, the menu and everything that reads them take them from here (backOffice()). A folder
// that holds its own texts' table registers it too, for the checks of every text and for the
// titles and labels of its route rows and menu entries, which it keeps there. A screen that
// another folder's page opens over itself and awaits (the till's device settings) is registered
// as an opener by name.
// Features reach each other by path only; they never include each other.
#pragma once

#include "core/l10n/app_strings.h"
#include "core/session/app_session.h"
#include "presentation/erp/back_office_rows.h"
#include "presentation/navigation/device_services.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace kelu {

class V2Api;

// What a path shows, for tests and the log: the shell's own pages by name, and `feature` for a
// top-level page a feature registers.
enum class RouteKind { splash, notFound, accountSetup, login, hub, backOffice, posGate, restaurantGate, deviceGate, posSettings, feature };

// What a registered page is built from.
struct PageContext {
    // The signed-in session, if any (a copy: the page keeps it).
    std::optional<AppSession> session;
    // The tenant's REST API, from which a page makes the endpoint objects it reads.
    std::shared_ptr<V2Api> api;
    // Opens a location in place of this page, or over it (back returns here).
    std::function<void(const std::string &location)> go;
    std::function<void(const std::string &location)> push;
    // The back-office route's record id or query value, and its return flag.
    std::optional<std::int64_t> id;
    bool returnFlag = false;
    // The ids the route read from the query, by key, and the query text it passes.
    std::map<std::string, std::int64_t> query;
    std::optional<std::string> text;
    // This computer's own services, for the pages that run over them; null where the shell has none.
    std::shared_ptr<const DeviceServices> device;
    // Opens the screen registered under that name (addOpener) over `over`; completes once it is
    // closed, at once for a name nothing registered.
    std::function<QCoro::Task<void>(QWidget *over, std::string name)> openOver;
};

using PageBuilder = std::function<QWidget *(const PageContext &context)>;
// Opens a screen over `over` and completes once it is closed.
using PageOpener = std::function<QCoro::Task<void>(QWidget *over, const PageContext &context)>;

class PageRegistry {
public:
    PageRegistry() = default;
    // One registry's rows are shared with the pages built from it; it is moved, never copied.
    PageRegistry(const PageRegistry &) = delete;
    PageRegistry &operator=(const PageRegistry &) = delete;
    PageRegistry(PageRegistry &&) = default;
    PageRegistry &operator=(PageRegistry &&) = default;

    // A top-level page at an exact path. A later registration of the same path replaces it.
    void addPage(std::string path, RouteKind kind, PageBuilder build);
    // A back-office page by its screen name in the back-office route rows.
    void addBackOfficePage(std::string screen, PageBuilder build);
    // Back-office route rows, tried after those registered before (BackOfficeRows::addRoutes).
    void addBackOfficeRoutes(std::span<const ErpRouteRow> rows) { _backOffice->addRoutes(rows); }
    // Back-office menu entries, put in menu order (BackOfficeRows::addMenuEntries).
    void addMenuEntries(std::span<const ErpMenuEntry> entries) { _backOffice->addMenuEntries(entries); }
    // A screen opened over another folder's page, by its name. A later one of the same name replaces it.
    void addOpener(std::string name, PageOpener open) { (*_openers)[std::move(name)] = std::move(open); }
    // A folder's own texts' table, by its name; the back office's titles and labels are read
    // over it too.
    void addTexts(const char *name, const TextTable &table) {
        _texts.push_back({name, &table});
        _backOffice->addTexts(table);
    }

    struct Entry {
        RouteKind kind = RouteKind::feature;
        PageBuilder build;
    };
    // The page of a path, or null.
    const Entry *page(std::string_view path) const;
    // The builder of a back-office screen, or null for one that is not built yet.
    const PageBuilder *backOfficePage(std::string_view screen) const;
    // The back office's route rows and menu entries: the shell's own and those registered.
    const BackOfficeRows &backOffice() const { return *_backOffice; }
    // The same, for a page that reads them after it is built (the hub follows the session).
    std::shared_ptr<const BackOfficeRows> sharedBackOffice() const { return _backOffice; }
    using Openers = std::map<std::string, PageOpener, std::less<>>;
    // The openers by name, for the pages built from the registry, which open them after it moved.
    std::shared_ptr<const Openers> sharedOpeners() const { return _openers; }
    // The texts' tables the folders registered, in registration order.
    const std::vector<AppStrings::Area> &texts() const { return _texts; }

private:
    std::map<std::string, Entry, std::less<>> _pages;
    std::map<std::string, PageBuilder, std::less<>> _backOfficePages;
    std::shared_ptr<BackOfficeRows> _backOffice = std::make_shared<BackOfficeRows>();
    std::shared_ptr<Openers> _openers = std::make_shared<Openers>();
    std::vector<AppStrings::Area> _texts;
};

}  // namespace kelu
