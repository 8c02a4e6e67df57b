/*
 * Keeps a live picture of the restaurant floor and runs the work that staff start from it. Reads
 * enter through `_read`, which fetches tables and counter orders as one pair; `_show` stores the
 * pair, settles the selected area and calls `_build`, and the settings behind the order buttons
 * follow in a read of their own. `_build` and `_buildAreaBar` compare what they are about to show
 * with what they showed last, and remake a band on a difference. The flows are coroutines that
 * wait on other screens in the surrounding RstScreenStack; the page can be destroyed during such a
 * wait, which is why they hold a QPointer to it.
 */
#include "features/rst_floor/rst_floor_page.h"
#include "core/theme/app_tokens.h"

#include "features/rst_floor/rst_floor_dialogs.h"
#include "features/rst_floor/rst_floor_indicators.h"
#include "features/rst_floor/rst_floor_map.h"
#include "features/rst_floor/rst_floor_widgets.h"
#include "features/rst_floor/rst_checkout_entry.h"
#include "features/rst_floor/rst_composer_entry.h"
#include "features/rst_floor/rst_screen_stack.h"
#include "features/rst_floor/rst_session_page.h"
#include "features/rst_floor/rst_typed_run.h"
#include "rst_kit/manager_approval.h"
#include "rst_kit/rst_bar_action.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_load_failure.h"
#include "rst_kit/rst_shift_strip.h"
#include "rst_kit/rst_top_bar.h"

#include "core/i18n/app_language.h"
#include "core/i18n/current_language_code.h"
#include "core/l10n/home_texts.h"
#include "core/l10n/lan_strings.h"
#include "core/l10n/settings_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/rst_colors.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/task_launcher.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/data/rst_config_repository.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/hub/rst_engine.h"
#include "restaurant/rst_call_results.h"
#include "restaurant/rst_typed_gateway.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kelu {

namespace {

// The language is looked up at every call, so a bar or menu built after a language change gets the
// new texts. `_t`, by contrast, is a reference bound once in the constructor.
const LanStrings &lanTexts() { return LanStrings::of(currentLanguageCode()); }

QLabel *centredText(const QString &text, const QString &name) {
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMargin(24);
    return label;
}

// The two answers travel together so that `_show` applies them in one step and the map and the
// counter strip come from the same read.
struct FloorRead {
    RstFloor floor;
    std::vector<RstCounterOrder> orders;
};

// Both reads are asked at once: the second does not wait for the first's answer to come back.
// Either's failure is the read's.
QCoro::Task<FloorRead> readFloor(ApprovingGateway *gateway) {
    RstTypedGateway typed(*gateway);
    // A QCoro task starts running when it is called, not when it is awaited, so both requests are
    // under way before the first `co_await`. The wrapper `typed` lives in this coroutine's frame
    // until both have answered.
    QCoro::Task<RstReply<RstFloor>> floorReading = typed.floor();
    QCoro::Task<RstReply<std::vector<RstCounterOrder>>> ordersReading = typed.openCounterOrders();
    RstReply<RstFloor> floor = co_await std::move(floorReading);
    RstReply<std::vector<RstCounterOrder>> orders = co_await std::move(ordersReading);
    // Failures are looked at after both replies are in, so neither task is abandoned halfway. If
    // both failed, the floor's failure is the one reported.
    if (!floor.ok()) throw floor.failure();
    if (!orders.ok()) throw orders.failure();
    FloorRead out;
    out.floor = floor.value();
    out.orders = orders.value();
    co_return out;
}

// Compares just the fields listed here, in order: a renamed or reordered area counts as a change,
// a new `layoutJson` does not, because `_showMap` reads the layout afresh each time. The
// four-iterator form of `std::equal` also returns false for lists of different length.
bool sameAreas(const std::vector<RstFloorArea> &a, const std::vector<RstFloorArea> &b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const RstFloorArea &x, const RstFloorArea &y) {
        return x.id == y.id && x.name == y.name && x.nameEn == y.nameEn && x.nameHe == y.nameHe;
    });
}

// Decides whether the counter strip is remade. A field the strip starts to show must be added
// here, or a change in that field alone would leave the old strip standing.
bool sameCounterOrders(const std::vector<RstCounterOrder> &a, const std::vector<RstCounterOrder> &b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const RstCounterOrder &x, const RstCounterOrder &y) {
        return x.uuid == y.uuid && x.displayNumber == y.displayNumber && x.orderType == y.orderType &&
               x.status == y.status && x.paid == y.paid && x.total == y.total;
    });
}

QCoro::Task<RstSettingsModel> readSettings(RstEngine *engine) { co_return co_await engine->settings(); }

// The function is taken by value so that it stays in this coroutine's frame until its task ends.
// If it is a lambda coroutine, its captures live in the function object and would be gone if that
// object died first.
QCoro::Task<void> refreshThen(std::function<QCoro::Task<void>()> refresh) {
    QCoro::Task<void> running = refresh();
    co_await std::move(running);
}

}  // namespace

// The order of the steps matters: the incoming badge must exist before `_buildTopBar` places it,
// and the loader and the `loadEnded` connection must be in place before `refresh` starts the first
// read. The area bar and counter strip are left out here, since they need a floor to show.
RstFloorPage::RstFloorPage(RstFloorDeps deps, QWidget *parent)
    : Page(PageDecl::bareNamed(QStringLiteral("rstFloorScreen")), std::nullopt, parent), _deps(std::move(deps)), _t(RstStrings::current()) {

    // The status actions live as long as the screen; the bar around them is made again.
    _incoming = new RstIncomingBadge(*_deps.gateway, lanTexts()[QStringLiteral("incoming")], [this]() -> QCoro::Task<void> {
        // The stack is looked up when the callback runs, not captured now, because a page under
        // construction need not sit inside a stack yet.
        auto *stack = RstScreenStack::around(this);
        if (!stack) co_return;
        QWidget *page = _namedPage(QStringLiteral("incoming"));
        if (page) co_await stack->open(page);
    });

    PageStateViews views;
    views.loading = centredText(_t[QStringLiteral("loading")], QStringLiteral("rstFloorLoading"));
    _failure = new RstLoadFailure(_t[QStringLiteral("floor_load_failed")], _t[QStringLiteral("retry")],
                                  QStringLiteral("rstFloor"), [this] { refresh(); });
    // Must run before `views` is moved into the page on the next line.
    _failure->takeErrorOf(views);
    setStateViews(std::move(views));
    _content = new QWidget;
    _contentColumn = new QVBoxLayout(_content);
    _contentColumn->setContentsMargins(0, 0, 0, 0);
    _contentColumn->setSpacing(0);
    // Whether this strip exists decides the position at which `_buildAreaBar` later inserts the
    // area bar: 1 below the strip, 0 without it.
    if (_deps.shiftState) {
        std::optional<QString> mainPos;
        if (_deps.remote) mainPos = lanTexts()[QStringLiteral("shift_main_pos")];
        _contentColumn->addWidget(new RstShiftStrip(*_deps.shiftState, _deps.refreshShift, [this] { _onShiftTap(); }, mainPos));
    }
    _floorArea = new QStackedWidget;
    _message = centredText(_t[QStringLiteral("no_tables")], QStringLiteral("rstFloorNoTables"));
    // The first widget added to a QStackedWidget becomes the current one, so the message is in
    // front until `_showMap` picks between it and the map.
    _floorArea->addWidget(_message);
    _map = new RstFloorMap([this](const RstFloorTable &table) { tasks()->start(tapTable(table), [] {}); });
    _floorArea->addWidget(_map);
    // The stretch of 1 gives the floor the height that the other rows leave over.
    _contentColumn->addWidget(_floorArea, 1);
    _legend = new RstLegend(_t);
    _contentColumn->addWidget(_legend);
    setContent(_content);

    _buildTopBar();
    connect(this, &Page::loadEnded, this, &RstFloorPage::_readEnded);

    // 1. change notices, 2. the slow poll, 4. the approver, 5. the first read, 6. the refresh.
    _debounce = new QTimer(this);
    _debounce->setSingleShot(true);
    _debounce->setInterval(kDebounceMs);
    connect(_debounce, &QTimer::timeout, this, &RstFloorPage::reload);
    connect(_deps.gateway, &RstGateway::changes, this, [this](const RstChange &) { scheduleReload(); });
    // This timer runs independently of the debounce: neither change notices nor other reads
    // restart it, so the floor is still read when no notice arrives.
    _poll = new QTimer(this);
    _poll->setInterval(kPollMs);
    connect(_poll, &QTimer::timeout, this, &RstFloorPage::reload);
    _poll->start();
    // The tiles and the counter orders show the currency as the store's configuration has it.
    if (_deps.storeChanged) connect(_deps.storeChanged, &ObservableSignals::changed, this, [this] { _build(); });
    // The manager is asked over the screen that is shown (the session screen, the checkout), not
    // over the floor hidden under it.
    QPointer<RstFloorPage> shown = this;
    // The gateway is not owned by the page and keeps the callback set below, so the callback holds
    // the gateway by its own pointer instead of reaching it through `_deps`, and holds the page by
    // a QPointer that turns null when the page goes.
    ApprovingGateway *approving = _deps.gateway;
    _deps.gateway->setApprover([shown, approving](QString command) {
        RstScreenStack *stack = shown ? RstScreenStack::around(shown) : nullptr;
        // The whole of `stack && stack->top()` is the condition. Without a stack, or with an empty
        // one, the page itself is the host.
        QWidget *host = stack && stack->top() ? stack->top() : shown.data();
        return managerApprover(host, *approving)(std::move(command));
    });
    // The first read, and the retry of a failed one, show "loading".
    setLoader([this] { _read(true); });
    refresh();
    // A successful refresh of the configuration is followed by a reload; if the first read is
    // still running, `_read` queues it. A failed refresh is dropped and the floor stays as it was
    // read.
    if (_deps.refreshConfig)
        tasks()->start(refreshThen(_deps.refreshConfig), [this] { reload(); }, [](std::exception_ptr) {});
}

RstFloorPage::~RstFloorPage() = default;

QWidget *RstFloorPage::failureView() const { return _failure; }
QLabel *RstFloorPage::failureLabel() const { return _failure->textLabel(); }
QAbstractButton *RstFloorPage::retryButton() const { return _failure->retryButton(); }

bool RstFloorPage::compact() const { return width() < RstTopBar::kCompactBelow; }

// Without an actor every permission is refused. The actor is asked for at each call, so a change
// of user takes effect the next time a bar or menu is built.
bool RstFloorPage::_can(const char *key) const { return _deps.actor && _deps.actor().can(key); }

QString RstFloorPage::_currency() const { return _deps.currency ? _deps.currency() : QString(); }

bool RstFloorPage::_mayCreate(const QString &type) const {
    // The hub till offers every order type; the permission keys below are consulted on a remote
    // device. This filters the buttons that `_buildAreaBar` offers.
    if (!_deps.remote) return true;
    switch (rstOrderTypeOf(type)) {
    case RstOrderType::counter: return _can("create_counter_order");
    case RstOrderType::takeaway: return _can("create_takeaway_order");
    case RstOrderType::delivery: return _can("create_delivery_order");
    case RstOrderType::dineIn:
    case RstOrderType::other: break;
    }
    return _can("");
}

void RstFloorPage::reload() { _read(false); }

void RstFloorPage::_read(bool first) {
    if (loadRunning()) {
        // A flag, not a count: five reloads asked for during one read lead to a single further
        // read. That read goes through `reload`, so it does not bring back the "loading" view.
        _readAgain = true;
        return;
    }
    ++_started;
    QCoro::Task<FloorRead> reading = readFloor(_deps.gateway);
    // One handler serves both the first read and later ones. The later call is written
    // `Page::reload` because this class's own `reload()` hides the base version that takes a task.
    auto show = [this](FloorRead read) { return _show(std::move(read.floor), std::move(read.orders)); };
    if (first) run(std::move(reading), show);
    else Page::reload(std::move(reading), show);
}

bool RstFloorPage::_show(RstFloor floor, std::vector<RstCounterOrder> orders) {
    ++_applied;
    _floor = std::move(floor);
    _counter = std::move(orders);
    // The user's area is kept while it still exists. With area 7 selected and a read that brings
    // areas 3 and 5, the selection moves to 3. With no areas at all it becomes empty, and
    // `_showMap` then shows tables of every area.
    const bool known = _area && std::any_of(_floor->areas.begin(), _floor->areas.end(),
                                            [this](const RstFloorArea &a) { return a.id == *_area; });
    if (!known) _area = _floor->areas.empty() ? std::nullopt : std::optional<std::int64_t>(_floor->areas.front().id);
    _build();
    // The settings (the order buttons) after the floor: their read never holds up the map.
    _readSettings();
    return true;
}

void RstFloorPage::_readEnded() {
    if (!_readAgain) return;
    // Cleared before the reload, so that a request arriving during the follow-up read can set it
    // again and get its own read.
    _readAgain = false;
    reload();
}

void RstFloorPage::_readSettings() {
    // Without an engine no settings are read; `_settings` stays empty and `rstOrderButtonTypes` is
    // given no list of offered types.
    if (!_deps.engine) return;
    tasks()->start(readSettings(_deps.engine), [this](RstSettingsModel settings) {
        // Runs after every applied floor read, so the usual unchanged answer stops here. A failed
        // read is dropped, which keeps the last known settings and buttons.
        if (_settings == settings) return;
        _settings = std::move(settings);
        if (_floor) _buildAreaBar();
    }, [](std::exception_ptr) {}, QStringLiteral("settings"));
}

// Starting a running single-shot timer restarts it. Notices at 0, 50 and 100 ms therefore give one
// read, at 180 ms. Notices that keep coming less than 80 ms apart keep putting it off, and then
// the slow poll does the reading.
void RstFloorPage::scheduleReload() { _debounce->start(); }

// Works on the floor already held and starts no read, so the switch is immediate.
void RstFloorPage::selectArea(std::int64_t areaId) {
    _area = areaId;
    _build();
}

void RstFloorPage::_build() {
    // A store change can arrive before the first read has answered, when there is nothing to draw
    // yet.
    if (!_floor) return;
    // Comes first because the counter strip below is inserted relative to the area bar, which must
    // exist and be in the column by then.
    _buildAreaBar();
    // Only what changed is made again: most notices change a table or two, not the bands.
    const bool sameStrip = _counterStrip && sameCounterOrders(_counter, _stripOrders) && _stripCurrency == _currency();
    // `sameStrip` needs an existing strip, so the cases work out as follows: with a strip showing
    // two orders and a read that brings none, the strip is removed here and not made again; with
    // no strip and no orders, nothing happens; with no strip and one order, a strip is made below.
    if (!sameStrip && _counterStrip) {
        // `deleteLater` waits for the event loop, so the strip is hidden first; a hidden widget
        // takes no room in the layout, and the new strip does not appear beside the old one.
        _counterStrip->hide();
        _counterStrip->deleteLater();
        _counterStrip = nullptr;
    }
    _stripOrders = _counter;
    _stripCurrency = _currency();
    if (!sameStrip && !_counter.empty()) {
        _counterStrip = new RstCounterStrip(_counter, _currency(), _t, [this](const QString &uuid) {
            tasks()->start(openSession(std::nullopt, uuid), [] {});
        });
        _contentColumn->insertWidget(_contentColumn->indexOf(_areaBar) + 1, _counterStrip);
    }
    _showMap();
}

// Filters the stored floor by the selected area; without a selection all tables pass and the
// layout text stays empty.
void RstFloorPage::_showMap() {
    std::vector<RstFloorTable> visible;
    for (const RstFloorTable &t : _floor->tables)
        if (!_area || t.areaId == *_area) visible.push_back(t);
    QString layout;
    for (const RstFloorArea &a : _floor->areas)
        if (_area && a.id == *_area) layout = a.layoutJson;
    if (visible.empty()) {
        _floorArea->setCurrentWidget(_message);
        // The map is emptied even though the message covers it, so it holds no tables from the
        // area shown before.
        _map->setTables({}, layout, _currency(), _t);
        return;
    }
    // The map is filled before it is brought to the front, so the previous area's tables do not
    // flash up.
    _map->setTables(std::move(visible), layout, _currency(), _t);
    _floorArea->setCurrentWidget(_map);
}

void RstFloorPage::_buildAreaBar() {
    RstAreaBarInput input;
    input.areas = _floor->areas;
    input.selected = _area;
    input.language = currentLanguageCode();
    // Stays empty until the settings have been read, which is different from a list that was read
    // and is empty.
    std::optional<std::vector<std::string>> offered;
    if (_settings) offered = _settings->orderTypes;
    input.orderTypes = rstOrderButtonTypes(offered, [this](const QString &type) { return _mayCreate(type); });
    input.onArea = [this](std::int64_t id) { selectArea(id); };
    input.onNewOrder = [this](const QString &type) { tasks()->start(newCounterOrder(type), [] {}); };
    // The two callbacks cannot be compared and need not be, as they do the same thing every time.
    // The language is part of the test because the bar's texts depend on it; a changed permission
    // shows up as a different `orderTypes`.
    if (_areaBar && sameAreas(input.areas, _barInput.areas) && input.selected == _barInput.selected &&
        input.language == _barInput.language && input.orderTypes == _barInput.orderTypes)
        return;
    _barInput = input;
    auto *bar = new RstAreaBar(input, _t);
    if (_areaBar) {
        // A tap on an area reaches this point from inside the old bar's own callback, through
        // `selectArea` and `_build`. Deleting the bar at once would destroy an object whose code
        // is still running, so it leaves the layout now and is destroyed later.
        _contentColumn->replaceWidget(_areaBar, bar);
        _areaBar->deleteLater();
    } else {
        _contentColumn->insertWidget(_deps.shiftState ? 1 : 0, bar);
    }
    _areaBar = bar;
}

// Makes the whole bar again, at construction and whenever the width crosses the compact limit.
// Entries left out of a narrow bar are still reachable through `buildMenu`, so a door added here
// for wide screens needs an entry there under the same condition.
void RstFloorPage::_buildTopBar() {
    const bool small = compact();
    _wasCompact = small;
    const LanStrings &lan = lanTexts();
    std::vector<QWidget *> actions;
    const bool hub = !_deps.remote;
    auto open = [this](const QString &name) { return [this, name] { _onMenu(name); }; };
    if (!small && _deps.onHub) {
        actions.push_back(new RstBarAction(RstIcon::home, HomeTexts::backToHub(), _deps.onHub));
        actions.push_back(new RstBarDivider);
    }
    // Takes the badge out of the old bar, which would otherwise destroy it as a child when that
    // bar is deleted below.
    _incoming->setParent(nullptr);
    actions.push_back(_incoming);
    actions.push_back(new RstSyncIndicator(_deps, _t));
    actions.push_back(new RstPrinterAlert(_deps, _t));
    if (hub && _deps.hubRuntime)
        actions.push_back(new RstConnectedDevices(*_deps.hubRuntime, lan[QStringLiteral("devices")], [this] { _onMenu(QStringLiteral("devices")); }));
    if (!small) {
        actions.push_back(new RstBarDivider);
        if (hub) actions.push_back(new RstBarAction(RstIcon::restaurantMenu, lan[QStringLiteral("kitchen")], [this] { _onMenu(QStringLiteral("kitchen")); }));
        actions.push_back(new RstBarAction(RstIcon::eventAvailable, lan[QStringLiteral("reservations")], open(QStringLiteral("reservations"))));
        actions.push_back(new RstBarAction(RstIcon::delivery, lan[QStringLiteral("deliveries")], open(QStringLiteral("deliveries"))));
        // The same permission guards the same two entries in `buildMenu`; the two places have to
        // stay in step.
        if (hub && _can("view_reports")) {
            actions.push_back(new RstBarAction(RstIcon::receiptLong, lan[QStringLiteral("reports")], open(QStringLiteral("reports"))));
            actions.push_back(new RstBarAction(RstIcon::schedule, _t[QStringLiteral("live_monitor")], open(QStringLiteral("live"))));
        }
        if (_deps.onRetail) actions.push_back(new RstBarAction(RstIcon::pointOfSale, _t[QStringLiteral("retail_screen")], _deps.onRetail));
        if (_deps.onSettings) actions.push_back(new RstBarAction(RstIcon::sync, HomeTexts::settings(), _deps.onSettings));
        actions.push_back(new RstBarDivider);
    }
    // Created without an action and connected separately, because its handler needs the button
    // itself as the anchor for the menu.
    auto *menu = new RstBarAction(RstIcon::more, QString(), {});
    menu->setObjectName(QStringLiteral("rstFloorMenu"));
    QPointer<RstBarAction> anchor = menu;
    connect(menu, &QAbstractButton::clicked, this, [this, anchor] { _openMenu(anchor); });
    actions.push_back(menu);
    const QString company = _deps.company ? _deps.company() : QString();
    const QString user = _deps.user ? _deps.user() : QString();
    auto *bar = new RstTopBar(HomeTexts::serviceRestaurant(), company, user, small, actions);
    if (_topBar) {
        top()->replaceWidget(_topBar, bar);
        _topBar->deleteLater();
    } else {
        top()->addWidget(bar);
    }
    _topBar = bar;
}

void RstFloorPage::resizeEvent(QResizeEvent *event) {
    Page::resizeEvent(event);
    // `_buildTopBar` records the new mode in `_wasCompact`, so resizing on one side of the limit
    // rebuilds nothing and crossing it rebuilds once.
    if (compact() != _wasCompact) _buildTopBar();
}

QMenu *RstFloorPage::buildMenu() {
    const LanStrings &lan = lanTexts();
    const bool hub = !_deps.remote;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("rstFloorMenuList"));
    const AppPalette &palette = AppColors::paletteOf(this);
    // `value` is the entry's identity: it is stored in the action's data and handed to `_onMenu`
    // when the entry is chosen. A new entry needs a branch there or a page of that name from
    // `_deps.page`.
    auto add = [&](const QString &value, RstIcon icon, const QString &label, bool danger = false) {
        QAction *action = menu->addAction(rstIcon(icon, danger ? RstColor::red : RstColor::teal, 20), label);
        action->setObjectName(value);
        action->setData(value);
        if (danger) {
            QFont f = action->font();
            action->setFont(f);
        }
    };
    (void)palette;
    if (_deps.onHub) add(QStringLiteral("hub"), RstIcon::home, HomeTexts::backToHub());
    if (_deps.onRetail) add(QStringLiteral("retail"), RstIcon::pointOfSale, _t[QStringLiteral("retail_screen")]);
    add(QStringLiteral("reservations"), RstIcon::eventAvailable, lan[QStringLiteral("reservations")]);
    add(QStringLiteral("deliveries"), RstIcon::delivery, lan[QStringLiteral("deliveries")]);
    if (hub) add(QStringLiteral("kitchen"), RstIcon::restaurantMenu, lan[QStringLiteral("kitchen")]);
    if (hub) add(QStringLiteral("devices"), RstIcon::devices, lan[QStringLiteral("devices")]);
    // Offered while an area is selected; a floor without areas has no such entry.
    if (hub && _can("edit_floor_map") && _area) add(QStringLiteral("map"), RstIcon::eventAvailable, lan[QStringLiteral("map_editor")]);
    if (hub && _can("view_reports")) {
        add(QStringLiteral("reports"), RstIcon::receiptLong, lan[QStringLiteral("reports")]);
        add(QStringLiteral("live"), RstIcon::schedule, _t[QStringLiteral("live_monitor")]);
    }
    if (hub && _can("manage_devices")) {
        add(QStringLiteral("rst_settings"), RstIcon::sync, _t[QStringLiteral("rst_settings")]);
        add(QStringLiteral("restore"), RstIcon::cloudSync, lan[QStringLiteral("restore")]);
    }
    menu->addSeparator();
    if (_deps.onSettings) add(QStringLiteral("settings"), RstIcon::sync, HomeTexts::settings());
    add(QStringLiteral("language"), RstIcon::language, SettingsTexts::language());
    if (hub && _deps.onLogout) add(QStringLiteral("logout"), RstIcon::logout, _t[QStringLiteral("logout")], true);
    connect(menu, &QMenu::triggered, this, [this](QAction *action) { _onMenu(action->data().toString()); });
    return menu;
}

void RstFloorPage::_openMenu(QWidget *anchor) {
    QMenu *menu = buildMenu();
    // `buildMenu` hands ownership to its caller, and this makes the menu free itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Opens below the button, from its leading edge. For a button 40 wide and 48 high that is the
    // point (0, 48) in a left-to-right layout and (40, 48) in a right-to-left one. If the button
    // is gone, the page's top left corner serves.
    const QPoint at = anchor ? anchor->mapToGlobal(QPoint(isRightToLeft() ? anchor->width() : 0, anchor->height()))
                             : mapToGlobal(QPoint(0, 0));
    menu->popup(at);
}

void RstFloorPage::_onMenu(const QString &value) {
    // Each callback is tested together with its name, so a name whose callback is not set falls
    // through to `_openNamed` and is looked up as a page.
    if (value == QLatin1String("hub") && _deps.onHub) _deps.onHub();
    else if (value == QLatin1String("retail") && _deps.onRetail) _deps.onRetail();
    else if (value == QLatin1String("settings") && _deps.onSettings) _deps.onSettings();
    else if (value == QLatin1String("logout") && _deps.onLogout) _deps.onLogout();
    else if (value == QLatin1String("language")) _pickLanguage();
    else if (value == QLatin1String("restore")) tasks()->start(restoreFromCloud(), [] {});
    else _openNamed(value);
}

QWidget *RstFloorPage::_namedPage(const QString &name) const { return _deps.page ? _deps.page(name) : nullptr; }

void RstFloorPage::_openNamed(const QString &name) {
    auto *stack = RstScreenStack::around(this);
    // The stack is checked before the page is built, because a page built without a stack would
    // have nobody to take it over.
    QWidget *page = stack ? _namedPage(name) : nullptr;
    if (!page) return;
    tasks()->start(stack->open(page), [this] { scheduleReload(); });
}

void RstFloorPage::_onShiftTap() {
    // On the hub a tap opens the shift screen. A remote device just refreshes the shift state it
    // displays and tells the user that the shift is handled on the main till.
    if (!_deps.remote) {
        if (_deps.openShift) tasks()->start(_deps.openShift(this), [] {});
        return;
    }
    if (_deps.refreshShift) _deps.refreshShift();
    showSnack(this, SnackKind::info, _t[QStringLiteral("shift_on_main")], 4000);
}

void RstFloorPage::_pickLanguage() {
    if (!_deps.setLanguage) return;
    const QString current = currentLanguageCode();
    std::vector<RstChoiceSheet::Choice> choices;
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        const QString mark = language.code() == current ? QStringLiteral("✓ ") : QString();
        choices.push_back({language.code(), mark + language.label(), std::nullopt});
    }
    // The callback is copied so that the answer handler does not depend on the page's `_deps`.
    // Closing the sheet without a choice gives no code and changes nothing.
    auto set = _deps.setLanguage;
    tasks()->start(askChoice(this, SettingsTexts::language(), std::move(choices)), [set](std::optional<QString> code) {
        if (code) set(*code);
    });
}

// The callers here pass exactly one of the two ids: a table's session, or a counter order that has
// no table. The strings are taken by value because the coroutine outlives the caller's arguments.
QCoro::Task<void> RstFloorPage::openSession(std::optional<QString> sessionUuid, std::optional<QString> orderUuid) {
    QPointer<RstFloorPage> self = this;
    auto *stack = RstScreenStack::around(this);
    if (!stack) co_return;
    auto *screen = new RstSessionPage(_deps, std::move(sessionUuid), std::move(orderUuid));
    co_await stack->open(screen);
    // Reached when the session screen has closed, by which time the floor page itself may be gone.
    if (self) scheduleReload();
}

QCoro::Task<void> RstFloorPage::newCounterOrder(QString orderType) {
    QPointer<RstFloorPage> self = this;
    auto *stack = RstScreenStack::around(this);
    if (!stack) co_return;
    QCoro::Task<std::optional<QString>> composing =
        openRstComposer(stack, rstComposerPage(_deps, orderType, std::nullopt, 0, std::nullopt));
    const std::optional<QString> sent = co_await std::move(composing);
    if (!self) co_return;
    // Asked for even when nothing was sent, before the early return below.
    scheduleReload();
    if (!sent) co_return;
    const QString orderUuid = *sent;
    // Read afresh from the configuration rather than taken from `_settings`, which may not have
    // been filled yet. Without a configuration the model's defaults decide.
    RstSettingsModel settings;
    if (_deps.config) {
        QCoro::Task<nlohmann::ordered_json> reading = _deps.config->allSettings();
        const nlohmann::ordered_json map = co_await std::move(reading);
        if (!self) co_return;
        settings = RstSettingsModel::fromMap(map);
    }
    // Paid before it is prepared: the checkout first; a bill closed there ends on the floor.
    if (settings.payBeforeKitchen(orderType.toStdString()) && _can("take_payment")) {
        QWidget *checkout = rstCheckoutPage(_deps, std::nullopt, orderUuid, _t.orderType(orderType));
        QCoro::Task<std::optional<bool>> paying = openRstCheckout(stack, checkout);
        // An empty answer means the checkout ended without a result; `value_or(false)` treats it
        // as not closed, so the order's session screen opens next.
        const std::optional<bool> closed = co_await std::move(paying);
        if (!self) co_return;
        scheduleReload();
        if (closed.value_or(false)) co_return;
    }
    co_await openSession(std::nullopt, orderUuid);
}

// The order of the tests is the rule: an existing session wins over any status, then out of
// service, cleaning and reservation are tried, and a table that matches none gets a new session.
// The table is a copy, so a reload during a wait cannot change it underneath.
QCoro::Task<void> RstFloorPage::tapTable(RstFloorTable table) {
    QPointer<RstFloorPage> self = this;
    // The call lambdas below capture this wrapper by reference. That holds because each call is
    // awaited to its end inside this coroutine, whose frame owns the wrapper.
    RstTypedGateway typed(*_deps.gateway);
    if (table.sessionUuid && !table.sessionUuid->isEmpty()) {
        co_await openSession(table.sessionUuid, std::nullopt);
        co_return;
    }
    if (table.status == RstTableStatus::outOfService) co_return;
    const std::int64_t tableId = table.id;
    if (table.status == RstTableStatus::cleaning) {
        RstTypedCall<std::int64_t> clean = [&typed, tableId](QString key) { return typed.markTableClean(tableId, key); };
        QCoro::Task<std::optional<std::int64_t>> cleaning = runRstTyped(this, _t, std::move(clean), QString());
        co_await std::move(cleaning);
        co_return;
    }
    if (table.reservationUuid) {
        const bool maySeat = _can("manage_reservations");
        const std::optional<RstReservedChoice> choice = co_await askReservedTable(this, table, maySeat, _t);
        // No choice means the question was dismissed, and the table is left as it is.
        if (!choice || !self) co_return;
        // Any choice other than seating falls out of this block and opens an ordinary session on
        // the table, leaving the reservation untouched here.
        if (*choice == RstReservedChoice::seat) {
            const QString reservation = *table.reservationUuid;
            RstTypedCall<RstSeatedReservation> seat = [&typed, reservation, tableId](QString key) {
                return typed.seatReservation(reservation, tableId, key);
            };
            QCoro::Task<std::optional<RstSeatedReservation>> seating = runRstTyped(this, _t, std::move(seat), QString());
            const std::optional<RstSeatedReservation> seated = co_await std::move(seating);
            if (seated && self) co_await openSession(seated->sessionUuid, std::nullopt);
            co_return;
        }
    }
    // A session is opened for at least one guest: a table with capacity 0 gives 1, one with
    // capacity 6 gives 6.
    const std::int64_t guests = std::max<std::int64_t>(1, table.capacity);
    RstTypedCall<RstSessionSummary> opening = [&typed, tableId, guests](QString key) {
        return typed.openSession(tableId, guests, std::nullopt, std::nullopt, key);
    };
    QCoro::Task<std::optional<RstSessionSummary>> running = runRstTyped(this, _t, std::move(opening), QString());
    const std::optional<RstSessionSummary> session = co_await std::move(running);
    // An empty result means the call brought no session, so there is no screen to open.
    if (session && self) co_await openSession(session->uuid, std::nullopt);
}

QCoro::Task<void> RstFloorPage::restoreFromCloud() {
    QPointer<RstFloorPage> self = this;
    const LanStrings &lan = lanTexts();
    if (!_deps.engine) co_return;
    RstEngine *engine = _deps.engine;
    // Asked before the confirmation, so the user is not made to confirm a restore that open work
    // rules out.
    const bool busy = co_await engine->hasActiveWork();
    if (!self) co_return;
    if (busy) {
        showRstMessage(this, lan[QStringLiteral("restore_busy")], true);
        co_return;
    }
    // The confirmation.
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("rstRestoreDialog"));
    dialog->setWindowTitle(lan[QStringLiteral("restore")]);
    dialog->setMinimumWidth(440);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(AppSpace::xxl, AppSpace::xxl, AppSpace::xxl, AppSpace::xl);
    layout->setSpacing(AppSpace::m);
    auto *title = new QLabel(lan[QStringLiteral("restore")]);
    QFont f = title->font();
    f.setBold(true);
    f.setPixelSize(AppTokens::px(TextSize::titleLarge));
    title->setFont(f);
    title->setWordWrap(true);
    layout->addWidget(title);
    auto *body = new QLabel(lan[QStringLiteral("restore_body")]);
    body->setWordWrap(true);
    layout->addWidget(body);
    auto *cancel = DialogActionButton::cancel(_t[QStringLiteral("cancel")]);
    auto *go = new DialogActionButton(lan[QStringLiteral("restore_go")], [dialog] { dialog->accept(); },
                                      DialogActionKind::warning);
    go->setObjectName(QStringLiteral("rstRestoreGo"));
    layout->addWidget(new DialogActionsRow({cancel, go}));
    const int answer = co_await runModal(dialog);
    // Anything but the confirming button ends the flow with nothing fetched or changed.
    if (answer != QDialog::Accepted || !self) co_return;

    const QString failText = lan[QStringLiteral("restore_fail")];
    // Filled by the catch blocks and shown in one place after them. The paths that end with
    // `co_return` inside the try have shown their own message.
    std::optional<QString> failure;
    try {
        // Both ways of having no account, no fetch function here and an empty reply below, end in
        // the plain failure text.
        if (!_deps.fetchOpenState) throw RstException(RstError::internalError, std::string("no account"));
        QCoro::Task<std::optional<ApiResponse>> fetching = _deps.fetchOpenState();
        const std::optional<ApiResponse> reply = co_await std::move(fetching);
        if (!reply) throw std::runtime_error("no account");
        // The server's own message is preferred over the general text, and the status is appended
        // either way, as in "… (503)".
        if (reply->statusCode != 200) {
            const std::optional<std::string> message = J::stringOrNull(jsonField(reply->body, "message"));
            const QString text = message ? QString::fromStdString(*message) : failText;
            if (self) showRstMessage(this, text + QStringLiteral(" (") + QString::number(reply->statusCode) + QLatin1Char(')'), true);
            co_return;
        }
        nlohmann::ordered_json data = J::map(jsonField(reply->body, "data"));
        const RstActor actor = _deps.actor ? _deps.actor() : RstActor{};
        QCoro::Task<nlohmann::ordered_json> restoring = engine->restoreOpenState(actor, std::move(data));
        const nlohmann::ordered_json counts = co_await std::move(restoring);
        if (!self) co_return;
        const std::int64_t sessions = J::integer(jsonField(counts, "sessions"));
        const std::int64_t orders = J::integer(jsonField(counts, "orders"));
        // "Nothing to restore" needs both counts to be zero: 0 sessions and 3 orders still count
        // as a restore.
        if (sessions + orders != 0)
            showRstMessage(this, lan[QStringLiteral("restore_done")] + QStringLiteral(" (") + QString::number(sessions) + QLatin1Char(')'));
        else
            showRstMessage(this, lan[QStringLiteral("restore_none")]);
        reload();
        co_return;
    } catch (const RstException &e) {
        // An internal error shows the general text alone; other restaurant errors add their code
        // after a dash, so that the cause can be told apart.
        failure = e.is(RstError::internalError) ? failText : failText + QStringLiteral(" — ") + QString::fromStdString(e.code());
    } catch (const std::exception &) {
        failure = failText;
    }
    if (self && failure) showRstMessage(this, *failure, true);
}

}  // namespace kelu
