/*
 * Draws the services hub and hands its clicks to the caller's HubActions. _build makes the widget
 * tree from hubContentFor; the constructor and rebuild both run it, and resizeEvent then gives the
 * tiles their width and cells. The button pointers, _tiles and _flows describe the latest build,
 * so rebuild resets them before building again. refresh only runs the caller's task and its
 * indicator; a changed session reaches the page when the caller calls rebuild.
 */
#include "presentation/hub/hub_page.h"
#include "presentation/kit/font_scale.h"

#include "core/l10n/app_strings.h"
#include "core/theme/app_style.h"
#include "core/theme/app_palette.h"
#include "presentation/erp/app_drawer.h"
#include "core/l10n/kit_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_tokens.h"
#include "presentation/navigation/menu_access.h"
#include "presentation/kit/pull_to_refresh.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/navigation/busy_spinner.h"
#include "presentation/navigation/desk_command_scope.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelu {

namespace {

// Used twice, as the body's largest width in _build and as the limit for the column count in
// resizeEvent; the two have to agree.
constexpr int kMaxWidth = 1080;
constexpr int kTileHeight = 96;
// The page's side margins and the gap between tiles: a narrow window's three tiles, each a third
// of (width − 60), fill a row exactly.
constexpr int kSideMargin = 20;
constexpr int kTileGap = 10;

}  // namespace

HubPage::HubPage(const AppSession *session, std::shared_ptr<const BackOfficeRows> rows, std::string accountHost,
                     HubActions actions, QWidget *parent)
    : QWidget(parent), _rows(std::move(rows)), _accountHost(std::move(accountHost)), _actions(std::move(actions)),
      _launcher(new TaskLauncher(this, QStringLiteral("hub refresh"))) {
    setObjectName(QStringLiteral("hubScreen"));
    _build(session);
}

void HubPage::rebuild(const AppSession *session) {
    const bool drawerOpen = _drawer && _drawer->isVisible();
    // Hidden at once but deleted later, so a rebuild started from a signal of one of these widgets
    // does not destroy it while it is still running.
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->deleteLater();
    }
    // A QWidget takes no second layout while it has one, so the old one goes before _build makes
    // the next.
    delete layout();
    // _tiles and _flows would otherwise keep pointers to widgets about to be deleted. The three
    // buttons are nulled because _build sets them only under a condition.
    _tiles.clear();
    _flows.clear();
    _fullMenu = nullptr;
    _menuButton = nullptr;
    _appSettings = nullptr;
    _build(session);
    if (width() > 0) {
        // The page's size has not changed, so Qt sends no resize event; this one gives the new
        // tiles their width and columns. A page without a width yet gets them from its first real
        // resize.
        QResizeEvent resize(size(), size());
        resizeEvent(&resize);
    }
    if (drawerOpen) openDrawer();
    // Runs from the event loop, since widgets newly laid into a shown page become visible only
    // later and _focusFirstTile passes over hidden tiles.
    if (isVisible()) QTimer::singleShot(0, this, &HubPage::_focusFirstTile);
}

void HubPage::refresh() {
    // One refresh runs at a time: F5 during a running one does nothing. The flag is set before the
    // task starts, so a task that ends at once still leaves it false.
    if (!_actions.refresh || _refreshing) return;
    _refreshing = true;
    if (_refreshSpinner) _refreshSpinner->show();
    // Ends the refresh after success and failure alike, with no message for a failure. It reads
    // _refreshSpinner when it runs, so after a rebuild in between it hides the new indicator.
    const auto done = [this] {
        _refreshing = false;
        if (_refreshSpinner) _refreshSpinner->hide();
    };
    _launcher->start(_actions.refresh(), done, [done](std::exception_ptr) { done(); });
}

void HubPage::_build(const AppSession *session) {
    _content = hubContentFor(*_rows, session);
    const std::string &accountHost = _accountHost;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // While the session is read again, a small indicator stands over the page.
    _refreshSpinner = new BusySpinner(28);
    // A rebuild during a refresh has to show the indicator again, as the spinner it replaces was
    // the visible one.
    _refreshSpinner->setVisible(_refreshing);
    outer->addWidget(_refreshSpinner, 0, Qt::AlignHCenter);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // F5 and pulling the page down read the session again.
    outer->addWidget(new DeskCommandScope(DeskCommand::refresh, [this] { refresh(); }, scroll), 1);
    connect(new PullToRefresh(scroll), &PullToRefresh::pulled, this, &HubPage::refresh);
    auto *holder = new QWidget;
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget;
    body->setMaximumWidth(kMaxWidth);
    centre->addWidget(body, 1, Qt::AlignHCenter | Qt::AlignTop);
    scroll->setWidget(holder);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(kSideMargin, kSideMargin, kSideMargin, kSideMargin);
    column->setSpacing(AppSpace::lPlus);

    // Header.
    auto *header = new QHBoxLayout;
    if (_content.hasMenu) {
        _menuButton = new QToolButton;
        _menuButton->setObjectName(QStringLiteral("hubMenuButton"));
        _menuButton->setText(QStringLiteral("☰"));
        _menuButton->setToolTip(KitTexts::fullMenu());
        connect(_menuButton, &QToolButton::clicked, this, &HubPage::openDrawer);
        header->addWidget(_menuButton);
    }
    auto *texts = new QVBoxLayout;
    auto *title = new QLabel(AppStrings::appName());
    title->setObjectName(QStringLiteral("hubTitle"));
    QFont big = title->font();
    scaleFont(big, 1.6);
    big.setWeight(QFont::ExtraBold);
    title->setFont(big);
    const QString name = session ? QString::fromStdString(session->user.name) : QString();
    _subtitle = new QLabel(name.isEmpty() ? AppStrings::servicesSubtitle()
                                          : AppStrings::welcome() + QLatin1Char(' ') + name);
    _subtitle->setObjectName(QStringLiteral("hubSubtitle"));
    texts->addWidget(title);
    texts->addWidget(_subtitle);
    header->addLayout(texts, 1);
    if (sessionReaches(*_rows, session, kAppSettingsPath)) {
        _appSettings = new QToolButton;
        _appSettings->setObjectName(QStringLiteral("hubAppSettings"));
        _appSettings->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        _appSettings->setToolTip(KitTexts::appSettings());
        connect(_appSettings, &QToolButton::clicked, this, [this] { _open(std::string(kAppSettingsPath)); });
        header->addWidget(_appSettings);
    }
    _logout = new QPushButton(AppStrings::logout());
    _logout->setObjectName(QStringLiteral("hubLogout"));
    _logout->setFlat(true);
    _logout->setProperty("role", QStringLiteral("text"));
    AppStyle::setTone(_logout, TextTone::error);
    connect(_logout, &QPushButton::clicked, this, [this] {
        if (_actions.logout) _actions.logout();
    });
    header->addWidget(_logout);
    column->addLayout(header);

    if (_content.noServices) {
        auto *none = new QLabel(AppStrings::noServices());
        none->setObjectName(QStringLiteral("hubNoServices"));
        none->setAlignment(Qt::AlignCenter);
        none->setWordWrap(true);
        column->addWidget(none);
    }
    for (const HubSection &section : _content.sections) {
        auto *heading = new QLabel(section.title);
        QFont bold = heading->font();
        bold.setBold(true);
        scaleFont(bold, 1.15);
        heading->setFont(bold);
        column->addWidget(heading);
        auto *grid = new QWidget;
        grid->setObjectName(QStringLiteral("hubTiles"));
        auto *flow = new QGridLayout(grid);
        flow->setContentsMargins(0, 0, 0, 0);
        flow->setSpacing(kTileGap);
        flow->setAlignment(Qt::AlignLeading | Qt::AlignTop);
        int index = 0;
        for (const HubTile &tile : section.tiles) {
            auto *button = new QToolButton;
            button->setObjectName(QStringLiteral("hubTile"));
            button->setProperty("route", QString::fromStdString(tile.route));
            button->setText(tile.label);
            button->setToolTip(tile.label);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            // The first tiles in the brand's fill, the others on the surface.
            button->setProperty("role", QStringLiteral("hubTile"));
            button->setProperty("primary", tile.primary);
            button->setFixedHeight(kTileHeight);
            // Copied for the click handler: tile refers into _content, which the next rebuild
            // replaces.
            const std::string route = tile.route;
            connect(button, &QToolButton::clicked, this, [this, route] { _open(route); });
            // A first placement only; resizeEvent moves the tiles to the columns that fit. Six is
            // the most kMaxWidth holds: 6 × 150 + 5 × 10 = 950 of 1040, while a seventh would need
            // 1110.
            flow->addWidget(button, index / 6, index % 6);
            _tiles.push_back(button);
            _flows[flow].push_back(button);
            ++index;
        }
        column->addWidget(grid);
    }
    if (_content.fullMenuCount >= 0) {
        _fullMenu = new QPushButton(KitTexts::fullMenu() + QStringLiteral(" (%1)").arg(_content.fullMenuCount));
        _fullMenu->setObjectName(QStringLiteral("hubFullMenu"));
        _fullMenu->setFixedHeight(52);
        _fullMenu->setProperty("role", QStringLiteral("outlined"));
        connect(_fullMenu, &QPushButton::clicked, this, &HubPage::openDrawer);
        column->addWidget(_fullMenu);
    }
    column->addStretch();

    // Scrim and drawer stand outside the layout and are made last, the scrim first, so they stack
    // over the page with the drawer on top.
    _scrim = new QWidget(this);
    _scrim->setObjectName(QStringLiteral("drawerScrim"));
    auto *closer = new QToolButton(_scrim);
    closer->setObjectName(QStringLiteral("scrimClose"));
    closer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *scrimLayout = new QVBoxLayout(_scrim);
    scrimLayout->setContentsMargins(0, 0, 0, 0);
    scrimLayout->addWidget(closer);
    _scrim->hide();
    _drawer = new AppDrawer(*_rows, session, accountHost, "/hub", this);
    _drawer->hide();
    // Shared by the scrim's click and the drawer's own close request; both widgets have to be
    // hidden, or the scrim would go on covering the page.
    const auto close = [this] {
        _drawer->hide();
        _scrim->hide();
    };
    connect(closer, &QToolButton::clicked, this, close);
    connect(_drawer, &AppDrawer::closeRequested, this, close);
    connect(_drawer, &AppDrawer::goRequested, this, [this](const QString &route) { _open(route.toStdString()); });
    connect(_drawer, &AppDrawer::logoutRequested, this, [this] {
        if (_actions.logout) _actions.logout();
    });
}

QList<QToolButton *> HubPage::tilesFor(const std::string &route) const {
    QList<QToolButton *> found;
    for (QToolButton *tile : _tiles) {
        if (tile->property("route").toString().toStdString() == route) found.push_back(tile);
    }
    return found;
}

void HubPage::openDrawer() {
    _drawer->openOver(_scrim);
}

void HubPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const int tile = hubTileWidth(event->size().width());
    for (QToolButton *button : _tiles) button->setFixedWidth(tile);
    // The tiles wrap in reading order into as many rows as the width holds.
    const int room = std::min(event->size().width(), kMaxWidth) - 2 * kSideMargin;
    // At a width of 360 the tiles are 100 and the room 320, so (320 + 10 + 2) / 110 = 3 columns.
    // At 1200 they are 150 and the room 1040, so 1052 / 160 = 6. The added gap stands for the one
    // the last tile of a row does not need. At least one column is kept, as the index is divided
    // by it below.
    const int columns = std::max(1, (room + kTileGap + 2) / (tile + kTileGap));
    for (auto &[flow, buttons] : _flows) {
        // The grid's tiles are all taken out before the first is placed again, so no two share a
        // cell while they move; removeWidget leaves the button itself alive.
        for (QToolButton *button : buttons) flow->removeWidget(button);
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
            flow->addWidget(buttons[static_cast<std::size_t>(i)], i / columns, i % columns);
        }
    }
    if (_drawer->isVisible()) openDrawer();
}

void HubPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    QTimer::singleShot(0, this, &HubPage::_focusFirstTile);
}

void HubPage::_focusFirstTile() {
    // The keyboard starts on the first tile, so Enter opens the main service at once.
    QWidget *focused = QApplication::focusWidget();
    // Keeps the focus on a visible widget of this page that already has it; without this, showing
    // or rebuilding the page would pull it back to the tiles.
    if (focused && isAncestorOf(focused) && focused->isVisible()) return;
    for (QToolButton *tile : _tiles) {
        if (tile->isVisible()) {
            tile->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void HubPage::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A focused tile usually leaves Enter to its parents, which brings it here. With the focus
        // outside the page, or on something other than an enabled button, the key goes on to
        // QWidget.
        if (auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
            button && isAncestorOf(button) && button->isEnabled()) {
            button->click();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// A gate without a replace action does nothing; it is not pushed instead.
void HubPage::_open(const std::string &route) {
    if (hubTileReplaces(route)) {
        if (_actions.replace) _actions.replace(route);
    } else if (_actions.push) {
        _actions.push(route);
    }
}

}  // namespace kelu
