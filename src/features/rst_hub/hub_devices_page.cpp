/*
 * Builds the hub till's device screen and runs its pairing and revoking dialogs. Device rows come
 * from one database read that fills `_devices`; `redraw()` then turns that list, the live server
 * and the acting person's right into widgets. Redraws come from reads, finished dialogs and a
 * timer, since connection state is asked for here and not announced. Dialog flows are coroutines
 * that can outlast the page, so they hold it in a QPointer and test it after waiting. The page
 * registers itself as the runtime's pairing prompt when built and releases that in its destructor,
 * so the runtime must outlive it.
 */
#include "features/rst_hub/hub_devices_page.h"


#include "core/l10n/text_table.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_tokens.h"
#include "data/db/app_database.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/reading_side.h"
#include "restaurant/data/rst_config_repository.h"
#include "restaurant/rst_call_results.h"
#include "restaurant/lan/lan_firewall_rule.h"
#include "restaurant/lan/lan_hub_runtime.h"
#include "restaurant/lan/rst_hub_server.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_label_ink.h"
#include "rst_kit/rst_load_failure.h"
#include "rst_kit/rst_text_label.h"
#include "rst_kit/rst_screen_bar.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkInterface>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace kelu {

namespace {

// With neither a size nor bold the label keeps its default font. Bold alone falls back to body
// size, as the address caption in the pairing dialog does. The label has no parent until a layout
// takes it.
QLabel *wrapped(const QString &text, std::optional<TextSize> size = std::nullopt, bool bold = false) {
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setAlignment(readingSide());
    if (size || bold) setRstType(label, size.value_or(TextSize::body), bold ? TextWeight::bold : TextWeight::regular);
    return label;
}

// A null action gives a banner of icon and words only, as the "hub off" one is. A given button
// passes to the banner through the layout, but its click stays the caller's to connect.
QWidget *hubBanner(RstIcon icon, const QString &text, QPushButton *action) {
    auto *banner = new QWidget;
    banner->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(AppSpace::m, AppSpace::sm, AppSpace::m, AppSpace::sm);
    auto *mark = new QLabel;
    mark->setPixmap(rstIconPixmap(icon, AppColor::amber, 22));
    row->addWidget(mark);
    row->addWidget(wrapped(text), 1);
    if (action) row->addWidget(action);
    return banner;
}

// Any role that is not one of the three named ones, an unknown text included, falls to the till
// icon, so a row has an icon whatever its role text.
RstIcon roleIcon(const QString &role) {
    switch (rstDeviceRoleOf(role)) {
    case RstDeviceRole::kds: return RstIcon::restaurantMenu;
    case RstDeviceRole::queueDisplay: return RstIcon::people;
    case RstDeviceRole::waiter: return RstIcon::receiptLong;
    default: return RstIcon::pointOfSale;
    }
}

// The dialog's window: titled, not closed by a tap outside.
QDialog *hubDialog(QWidget *parent, const QString &title) {
    auto *dialog = new QDialog(parent);
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    // Callers cast `dialog->layout()` back to QVBoxLayout with a static_cast to add their content
    // under the title. Another layout type here would make those casts invalid.
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(AppSpace::xxl, AppSpace::xl, AppSpace::xxl, AppSpace::xl);
    layout->setSpacing(AppSpace::m);
    layout->addWidget(wrapped(title, TextSize::title, true));
    return dialog;
}

}  // namespace

QString lanAddressText(const QHostAddress &address, int port) {
    QHostAddress plain = address;
    // A scope such as "%eth0" names an interface of this machine and means nothing on the device
    // where the address is typed. It is cleared on a copy, so the caller's address keeps it.
    plain.setScopeId(QString());
    const QString text = plain.toString();
    if (address.protocol() == QAbstractSocket::IPv6Protocol && !address.toIPv4Address())
        return QStringLiteral("[%1]:%2").arg(text).arg(port);
    return QStringLiteral("%1:%2").arg(text).arg(port);
}

std::vector<QHostAddress> lanAddresses() {
    std::vector<QHostAddress> out;
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        // A loopback address would lead the typing device back to itself, and an IPv6 link-local
        // one needs the scope that `lanAddressText` removes.
        if (address.isLoopback() || address.isLinkLocal()) continue;
        out.push_back(address);
    }
    return out;
}

// Pads on the left, so "4217" becomes "004217". A code longer than six characters is returned
// whole, not cut.
QString pairingCodeText(const QString &code) { return code.rightJustified(6, QLatin1Char('0')); }

namespace {

// The restaurant's devices but this till, by role.
QCoro::Task<std::vector<RstDevice>> readDevices(AppDatabase *database, QString own) {
    // The coroutine and the query each hold their own copy of the uuid, so neither depends on the
    // caller's string while the read is pending.
    QCoro::Task<std::vector<RstDevice>> reading = database->run([own](DbConnection &c) {
        const auto &table = RstDevicesTable::instance();
        // The empty condition keeps revoked devices in the list; `stateOf` marks them. The order
        // is fixed by role only, so devices of one role have no promised order among themselves.
        std::vector<RstDevice> rows = table.select(c, {}, {table.deviceRole.asc()});
        rows.erase(std::remove_if(rows.begin(), rows.end(), [&own](const RstDevice &row) { return row.deviceUuid == own; }),
                   rows.end());
        return rows;
    });
    std::vector<RstDevice> rows = co_await std::move(reading);
    co_return rows;
}

}  // namespace

// Builds the widgets first, then connects the services, each of which may be absent. Without a
// database no loader is set and the list is never read; without a firewall object the banner stays
// hidden.
HubDevicesPage::HubDevicesPage(HubDevicesServices services, QWidget *parent)
    : Page(PageDecl::bareNamed(QStringLiteral("hubDevicesScreen")), std::nullopt, parent), _services(std::move(services)),
      _strings(LanStrings::of(TextTable::current())) {
    // The heading, the banners and the states under them, as one column.
    auto *frame = new QWidget;
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(AppSpace::l, AppSpace::m, AppSpace::l, AppSpace::m);
    layout->setSpacing(AppSpace::sm);
    auto *heading = new QHBoxLayout;
    heading->addWidget(wrapped(_strings[QStringLiteral("devices")], TextSize::headline, true), 1);
    _add = new QPushButton(rstIcon(RstIcon::qrCode, Qt::white, 20),
                           _strings[QStringLiteral("add_device")]);
    _add->setObjectName(QStringLiteral("addDevice"));
    _add->setProperty("primary", true);
    _add->setMinimumHeight(44);
    connect(_add, &QPushButton::clicked, this, &HubDevicesPage::addDevice);
    heading->addWidget(_add);
    layout->addLayout(heading);
    _hubOff = hubBanner(RstIcon::cloudOff, _strings[QStringLiteral("hub_off")], nullptr);
    _hubOff->setObjectName(QStringLiteral("hubOffBanner"));
    layout->addWidget(_hubOff);
    auto *allow = new QPushButton(_strings[QStringLiteral("firewall_allow")]);
    allow->setObjectName(QStringLiteral("firewallAllow"));
    _firewallBanner = hubBanner(RstIcon::managerShield, _strings[QStringLiteral("firewall_missing")], allow);
    _firewallBanner->setObjectName(QStringLiteral("firewallBanner"));
    // Hidden until the check started further down reports a missing rule, so the warning does not
    // flash while that answer is pending.
    _firewallBanner->hide();
    layout->addWidget(_firewallBanner);
    QPointer<HubDevicesPage> self = this;
    connect(allow, &QPushButton::clicked, this, [this, self] {
        if (!_services.firewall) return;
        tasks()->start(_services.firewall->addRule(), [self](bool added) {
            // When the rule was not added the flag stays set, so the banner and its button remain
            // for another try.
            if (!self || !added) return;
            self->_firewallMissing = false;
            self->redraw();
        });
    });
    PageStateViews views;
    views.loading = rstLoadingLabel(_strings[QStringLiteral("loading")], QStringLiteral("hubDevicesLoading"));
    _failure = new RstLoadFailure(_strings[QStringLiteral("devices_load_failed")], _strings[QStringLiteral("dlv_retry")],
                                  QStringLiteral("hubDevices"), [this] { refresh(); });
    // The failure view hands its part to `views` before `setStateViews` takes them over, so this
    // order matters.
    _failure->takeErrorOf(views);
    views.empty = rstLoadingLabel(_strings[QStringLiteral("no_devices")], QStringLiteral("hubDevicesEmpty"));
    setStateViews(std::move(views));
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *listHost = new QWidget;
    _list = new QVBoxLayout(listHost);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(AppSpace::s);
    // The stretch stays last: `redraw()` inserts rows at 0, 1, 2 and so on before it, which keeps
    // a short list at the top.
    _list->addStretch(1);
    scroll->setWidget(listHost);
    setContent(scroll);
    layout->addWidget(takeStates(), 1);
    top()->addWidget(frame, 1);

    // From here on a pairing request can reach `ask()`. The destructor makes the matching release,
    // so the runtime is not left with a pointer to a destroyed page.
    if (_services.runtime) _services.runtime->setPrompt(this);
    if (_services.database) {
        // The list follows every commit that touched the devices; the latest read's answer shows.
        connect(&_services.database->tableChanges(), &TableChangeNotifier::tablesChanged, this, [this](const QSet<QString> &tables) {
            // A change seen here reads quietly, without the loading view, so the list does not
            // blink away at each commit.
            if (tables.contains(QStringLiteral("rst_devices"))) _read(false);
        });
        // The first read, and the retry of a failed one, show "loading".
        setLoader([this] { _read(true); });
        // The loader has to be set before this first refresh, which is also what the retry button
        // calls.
        refresh();
    }
    _timer = new QTimer(this);
    // Connections, the server's running state and the manager's right can change without a table
    // commit. This tick makes such a change visible within about five seconds.
    _timer->setInterval(kRedrawMs);
    connect(_timer, &QTimer::timeout, this, &HubDevicesPage::redraw);
    _timer->start();
    if (_services.firewall) {
        tasks()->start(_services.firewall->isRuleMissing(), [self](bool missing) {
            if (!self || !missing) return;
            self->_firewallMissing = true;
            // The error handler after this one is empty on purpose of flow: a check that fails
            // leaves the flag false and the banner hidden.
            self->redraw();
        }, [](std::exception_ptr) {});
    }
    // Sets the banners and the add button right at once, without waiting for the first tick or the
    // first read.
    redraw();
}

HubDevicesPage::~HubDevicesPage() {
    if (_services.runtime) _services.runtime->releasePrompt(this);
}

QWidget *HubDevicesPage::failureView() const { return _failure; }

// Both kinds of read share one handler, which stores the list and marks the rows stale. The flag
// is needed because a renamed device leaves the count unchanged: 3 rows against 3 devices would
// otherwise keep the old name on screen.
void HubDevicesPage::_read(bool first) {
    QCoro::Task<std::vector<RstDevice>> reading = readDevices(_services.database, _services.ownDeviceUuid);
    auto show = [this](std::vector<RstDevice> devices) {
        _devices = std::move(devices);
        _rowsStale = true;
        redraw();
        // Emitted after the redraw, so a listener already finds the new rows in place.
        emit listed();
        // False for an empty list, which leads the page to its "no devices" line instead of an
        // empty scroll area.
        return !_devices.empty();
    };
    if (first) run(std::move(reading), show);
    else reload(std::move(reading), show);
}

// The order of the tests decides: revoked wins even over a live connection, and connected wins
// over the last-seen time. With no server every device that is not revoked reads as disconnected,
// followed by its last-seen time in local time when it has one.
QString HubDevicesPage::stateOf(const RstDevice &device) const {
    if (device.revokedAt) return _strings[QStringLiteral("revoked_state")];
    RstHubServer *server = _services.runtime ? _services.runtime->server() : nullptr;
    if (server && server->isConnected(device.deviceUuid)) return _strings[QStringLiteral("connected")];
    if (!device.lastSeenAt) return _strings[QStringLiteral("disconnected")];
    return _strings[QStringLiteral("disconnected")] + QStringLiteral(" · ") +
           device.lastSeenAt->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Safe to call as often as needed in the sense of cost: it reads no database, and between list
// changes it only renews the state texts.
void HubDevicesPage::redraw() {
    const bool running = _services.runtime && _services.runtime->isRunning();
    const bool manage = _services.mayManage && _services.mayManage();
    _hubOff->setVisible(!running);
    _firewallBanner->setVisible(_firewallMissing);
    _add->setVisible(running && manage);
    // The rows are made again when the list or the right changed; otherwise only their states.
    if (manage != _rowsManage || _rows.size() != _devices.size() || _rowsStale) {
        _rowsStale = false;
        _rowsManage = manage;
        for (QWidget *row : _rows) {
            // `deleteLater` acts only once control is back in the event loop. Hiding the old row
            // now takes it out of the layout's space, so old and new rows are not shown together.
            row->hide();
            row->deleteLater();
        }
        _rows.clear();
        int at = 0;
        for (const RstDevice &device : _devices) {
            QWidget *row = _row(device, manage);
            _list->insertWidget(at++, row);
            row->show();
            _rows.push_back(row);
        }
        return;
    }
    // Here both vectors have the same length and order, since any difference in size or a new list
    // took the branch above. Index i therefore names the same device in both.
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        const RstDevice &device = _devices[i];
        // Finds the label by the object name given in `_row`. The text is composed there in the
        // same way, so a change to the name or the format has to be made in both places.
        if (auto *state = _rows[i]->findChild<QLabel *>(QStringLiteral("hubDeviceState")))
            state->setText(_strings[QStringLiteral("role.") + device.deviceRole] + QStringLiteral(" · ") + stateOf(device));
    }
}

QWidget *HubDevicesPage::_row(const RstDevice &device, bool manage) {
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("hubDeviceRow"));
    row->setProperty("deviceUuid", device.deviceUuid);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(AppSpace::m, AppSpace::s, AppSpace::m, AppSpace::s);
    auto *mark = new QLabel;
    mark->setPixmap(rstIconPixmap(roleIcon(device.deviceRole), palette().color(QPalette::WindowText), 26));
    line->addWidget(mark);
    auto *texts = new QVBoxLayout;
    // A name of spaces only counts as none and the uuid is shown, so no row is left without a
    // title.
    QLabel *title = wrapped(device.name.trimmed().isEmpty() ? device.deviceUuid : device.name, TextSize::lead, true);
    title->setObjectName(QStringLiteral("hubDeviceName"));
    texts->addWidget(title);
    QLabel *state = wrapped(_strings[QStringLiteral("role.") + device.deviceRole] + QStringLiteral(" · ") + stateOf(device));
    state->setObjectName(QStringLiteral("hubDeviceState"));
    texts->addWidget(state);
    line->addLayout(texts, 1);
    // The right is fixed into the row when it is made, which is why `redraw()` rebuilds the rows
    // when `manage` changes.
    if (!device.revokedAt && manage) {
        auto *unlink = new QPushButton(rstIcon(RstIcon::block, AppColors::paletteOf(this).error, 22), QString());
        unlink->setObjectName(QStringLiteral("hubDeviceRevoke"));
        unlink->setToolTip(_strings[QStringLiteral("revoke")]);
        unlink->setAccessibleName(_strings[QStringLiteral("revoke")]);
        // `device` refers into `_devices`, which the next read replaces, so the click handler
        // keeps its own copy of the uuid.
        const QString uuid = device.deviceUuid;
        connect(unlink, &QPushButton::clicked, this, [this, uuid] { revoke(uuid); });
        line->addWidget(unlink);
    }
    return row;
}

// Asks first, then tells the hub. Without a runtime the question is still asked, but a yes changes
// nothing.
void HubDevicesPage::revoke(const QString &deviceUuid) {
    QPointer<HubDevicesPage> self = this;
    ConfirmOptions options;
    options.cancelLabel = _strings[QStringLiteral("cancel")];
    options.confirmLabel = _strings[QStringLiteral("revoke")];
    options.destructive = true;
    LanHubRuntime *runtime = _services.runtime;
    // The lambda captures nothing and takes all it needs as parameters. Parameters live in the
    // coroutine's frame, while captures would live in this temporary closure, which is gone after
    // the statement, long before the user answers.
    QCoro::Task<void> flow = [](QPointer<HubDevicesPage> screen, LanHubRuntime *hub, QString uuid, QString message,
                                QString title, ConfirmOptions how) -> QCoro::Task<void> {
        const bool yes = co_await confirmAction(screen, message, title, how);
        if (!yes || !screen || !hub) co_return;
        co_await hub->revoke(uuid);
        // Tested again because the page may have been destroyed while the hub was working.
        if (screen) screen->redraw();
    }(self, runtime, deviceUuid, _strings[QStringLiteral("revoke_confirm")], _strings[QStringLiteral("revoke")], options);
    tasks()->start(std::move(flow), [] {});
}

// Approval comes only from the approve button; closing the dialog in another way gives a result
// other than Accepted and so a refusal. An exception from the dialog is answered as a refusal too.
void HubDevicesPage::ask(const LanPairRequest &request, std::function<void(bool approved)> answer) {
    QDialog *dialog = hubDialog(this, _strings[QStringLiteral("approve_title")]);
    dialog->setObjectName(QStringLiteral("pairApproval"));
    auto *layout = static_cast<QVBoxLayout *>(dialog->layout());
    const QString name = request.name.trimmed().isEmpty() ? request.deviceUuid : request.name;
    layout->addWidget(wrapped(name + QLatin1Char('\n') + _strings[QStringLiteral("approve_body")] + QLatin1Char(' ') +
                              _strings[QStringLiteral("role.") + request.deviceRole]));
    // Shared by the copies of `give` in the result and the error handler, so whichever comes first
    // answers and a second call does nothing.
    auto answered = std::make_shared<bool>(false);
    auto give = [answer, answered](bool yes) {
        if (*answered) return;
        *answered = true;
        if (answer) answer(yes);
    };
    auto *reject = new DialogActionButton(_strings[QStringLiteral("reject")], [dialog] { dialog->reject(); },
                                          DialogActionKind::neutral);
    reject->setObjectName(QStringLiteral("pairReject"));
    auto *approve = new DialogActionButton(_strings[QStringLiteral("approve")], [dialog] { dialog->accept(); },
                                           DialogActionKind::success);
    approve->setObjectName(QStringLiteral("pairApprove"));
    layout->addWidget(new DialogActionsRow({reject, approve}));
    QPointer<HubDevicesPage> self = this;
    tasks()->start(runModal(dialog), [give, self](int result) {
        // The answer is given before the page is tested, so the hub hears it even when the page is
        // gone.
        give(result == QDialog::Accepted);
        if (self) self->redraw();
    }, [give](std::exception_ptr) { give(false); });
}

void HubDevicesPage::addDevice() { tasks()->start(_addDevice(), [] {}); }

// Runs in three steps: choose the role, open the pairing window on the server, show the code until
// its dialog closes. Each wait is followed by a test of `self` before the page is used again.
QCoro::Task<void> HubDevicesPage::_addDevice() {
    QPointer<HubDevicesPage> self = this;
    std::vector<RstStation> stations;
    // Without a config the list stays empty and the box offers only "all stations".
    if (_services.config) stations = co_await _services.config->stations();
    if (!self) co_return;
    const LanStrings &strings = _strings;

    QDialog *roles = hubDialog(this, strings[QStringLiteral("add_device")]);
    roles->setObjectName(QStringLiteral("addDeviceDialog"));
    auto *layout = static_cast<QVBoxLayout *>(roles->layout());
    layout->addWidget(wrapped(strings[QStringLiteral("role")]));
    auto *role = new QComboBox;
    role->setObjectName(QStringLiteral("addDeviceRole"));
    // The shown text is translated, while the key travels as item data; the data is what the
    // server gets in `openPairing`.
    for (const char *key : {"waiter", "kds", "queue_display"})
        role->addItem(strings[QStringLiteral("role.") + QLatin1String(key)], QString::fromLatin1(key));
    layout->addWidget(role);
    QLabel *stationCaption = wrapped(strings[QStringLiteral("station")]);
    auto *station = new QComboBox;
    station->setObjectName(QStringLiteral("addDeviceStation"));
    // The invalid QVariant stands for no particular station. The accept handler tells it from a
    // station id with `isValid()`.
    station->addItem(strings[QStringLiteral("all_stations")], QVariant());
    for (const RstStation &row : stations) station->addItem(row.name, QVariant::fromValue<qlonglong>(row.id));
    layout->addWidget(stationCaption);
    layout->addWidget(station);
    const auto follow = [role, station, stationCaption] {
        const bool kds = rstDeviceRoleOf(role->currentData().toString()) == RstDeviceRole::kds;
        station->setVisible(kds);
        stationCaption->setVisible(kds);
    };
    connect(role, &QComboBox::currentIndexChanged, roles, follow);
    // The first role was selected before the signal was connected, so this call hides the station
    // box for "waiter" from the start.
    follow();
    auto *cancel = DialogActionButton::cancel(strings[QStringLiteral("cancel")]);
    auto *go = new DialogActionButton(strings[QStringLiteral("pair_code")], [roles] { roles->accept(); });
    go->setObjectName(QStringLiteral("addDeviceGo"));
    layout->addWidget(new DialogActionsRow({cancel, go}));
    QString chosenRole = QStringLiteral("waiter");
    std::optional<std::int64_t> chosenStation;
    // Copies the choice while the combo boxes exist, into locals of the suspended coroutine. The
    // station counts only for a kitchen display: picking kds with station 7 and then switching to
    // waiter gives the role waiter and no station.
    connect(roles, &QDialog::accepted, roles, [&chosenRole, &chosenStation, role, station] {
        chosenRole = role->currentData().toString();
        if (rstDeviceRoleOf(chosenRole) == RstDeviceRole::kds && station->currentData().isValid())
            chosenStation = station->currentData().toLongLong();
    });
    const int answer = co_await runModal(roles);
    if (!self || answer != QDialog::Accepted) co_return;

    LanHubRuntime *runtime = _services.runtime;
    // Looked up after the role dialog, because the hub may have stopped or started while it was
    // open. With no server a short notice replaces the code.
    RstHubServer *server = runtime ? runtime->server() : nullptr;
    if (!server) {
        QDialog *off = hubDialog(this, strings[QStringLiteral("add_device")]);
        static_cast<QVBoxLayout *>(off->layout())->addWidget(wrapped(strings[QStringLiteral("hub_not_running")]));
        auto *close = DialogActionButton::cancel(strings[QStringLiteral("close")]);
        static_cast<QVBoxLayout *>(off->layout())->addWidget(new DialogActionsRow({close}));
        co_await runModal(off);
        co_return;
    }
    const LanPairingWindow window = server->openPairing(chosenRole, chosenStation);
    // Called after the window opens and once more after it closes, so what is announced can follow
    // the window's state.
    runtime->advertise();
    const std::vector<QHostAddress> addresses = lanAddresses();
    const std::optional<int> port = server->port();

    QDialog *codeDialog = hubDialog(this, strings[QStringLiteral("pair_code")]);
    codeDialog->setObjectName(QStringLiteral("pairCodeDialog"));
    auto *codeLayout = static_cast<QVBoxLayout *>(codeDialog->layout());
    QLabel *code = wrapped(pairingCodeText(window.code), TextSize::code, true);
    code->setObjectName(QStringLiteral("pairCode"));
    code->setAlignment(Qt::AlignCenter);
    code->setLayoutDirection(Qt::LeftToRight);
    QFont spaced = code->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 10);
    code->setFont(spaced);
    codeLayout->addWidget(code);
    codeLayout->addWidget(wrapped(strings[QStringLiteral("pair_code_hint")]));
    // With no usable address or no port the code is still shown, only without the address lines.
    if (!addresses.empty() && port) {
        codeLayout->addWidget(wrapped(strings[QStringLiteral("pos_address")], std::nullopt, true));
        for (const QHostAddress &address : addresses) {
            QLabel *line = wrapped(lanAddressText(address, *port));
            line->setObjectName(QStringLiteral("pairAddress"));
            line->setTextInteractionFlags(Qt::TextSelectableByMouse);
            // In a right-to-left language the colons, dots and brackets could otherwise be shown
            // out of order, and the address would be typed wrongly.
            line->setLayoutDirection(Qt::LeftToRight);
            codeLayout->addWidget(line);
        }
    }
    auto *close = DialogActionButton::cancel(strings[QStringLiteral("close")]);
    close->setObjectName(QStringLiteral("pairCodeClose"));
    codeLayout->addWidget(new DialogActionsRow({close}));
    // Has to come before the wait below, which ends only when the dialog has closed.
    emit codeShown(pairingCodeText(window.code));
    co_await runModal(codeDialog);
    // The window closes with the dialog, however it was closed.
    if (RstHubServer *still = runtime->server()) still->closePairing();
    runtime->advertise();
    if (self) self->redraw();
}

QWidget *hubDevicesPage(HubDevicesServices services) {
    const QString title = LanStrings::of(TextTable::current())[QStringLiteral("devices")];
    return rstScreenPage(title, new HubDevicesPage(std::move(services)), QStringLiteral("hubDevicesPage"));
}

}  // namespace kelu
