/*
 * Builds the frame around one back-office page and switches it between a menu bar and a slim bar
 * with a drawer. The Breakpoint reports the width to _layout, which shows one bar and hides the
 * other. Choices in the menus and the drawer meet in _go, and both logout entries meet in
 * confirmLogout; each consults LeaveGuard before calling the owner's ErpShellActions. The location
 * is fixed at construction and decides which entries are marked as current. Going back depends on
 * the PageStack around the shell, so the back buttons are refreshed on showing and on a layout
 * switch.
 */
#include "presentation/erp/erp_shell.h"

#include "core/l10n/app_strings.h"
#include "core/l10n/kit_texts.h"
#include "core/session/app_session.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_tokens.h"
#include "presentation/erp/app_drawer.h"
#include "presentation/erp/erp_menu.h"
#include "presentation/erp/erp_menu_bar.h"
#include "presentation/navigation/leave_guard.h"
#include "presentation/navigation/page_stack.h"
#include "presentation/kit/breakpoint.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/see_through_scroll.h"
#include "presentation/navigation/menu_access.h"
#include "presentation/kit/task_launcher.h"

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <map>

namespace kelu {

namespace {

// The row the page stands in. It asks the scroll area around it for the page's least height
// only: a page whose words wrap would otherwise ask for its preferred height at that width, and
// the whole page would scroll while it fits.
class PageBoxLayout : public QHBoxLayout {
public:
    using QHBoxLayout::QHBoxLayout;
    bool hasHeightForWidth() const override { return false; }
};

}  // namespace

// The drawer receives the members _accountHost and _location because the parameters have been
// moved from by then. This relies on the header declaring both before _drawer, since members are
// initialised in declaration order. `page` must not be null; it is reparented into the shell.
ErpShell::ErpShell(const BackOfficeRows &rows, const AppSession *session, std::string accountHost,
                   std::string location, QWidget *page, ErpShellActions actions, QWidget *parent)
    : QWidget(parent), _accountHost(std::move(accountHost)), _location(std::move(location)),
      _actions(std::move(actions)), _menuBar(new ErpMenuBar), _narrowBar(new QWidget),
      _leading(new QToolButton), _back(new QToolButton), _page(page), _pageBox(new QWidget),
      _drawer(new AppDrawer(rows, session, _accountHost, _location, this)), _scrim(new QWidget(this)) {
    setObjectName(QStringLiteral("erpShell"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _menuBar->setObjectName(QStringLiteral("erpMenuBar"));
    // Keeps the bar inside the window on platforms such as macOS, which would otherwise move it to
    // the system menu bar, away from the layout and the corner button.
    _menuBar->setNativeMenuBar(false);
    _menuBar->setFixedHeight(40);
    // The bar never widens the window: below 1000 px it gives way to the drawer.
    _menuBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    _buildMenuBar(rows, session);
    layout->addWidget(_menuBar);

    auto *narrow = new QHBoxLayout(_narrowBar);
    narrow->setContentsMargins(AppSpace::s, AppSpace::xxs, AppSpace::s, AppSpace::xxs);
    _leading->setObjectName(QStringLiteral("erpLeading"));
    _leading->setText(QStringLiteral("☰"));
    _leading->setToolTip(KitTexts::menuTooltip());
    _leading->setAccessibleName(KitTexts::menuTooltip());
    connect(_leading, &QToolButton::clicked, this, [this] {
        // The same button serves both purposes: the drawer opens only when there is no page to go
        // back to.
        if (!_popBack()) openDrawer();
    });
    // A page opened over another (from the hub) leads back to it from the wide bar too.
    _back->setObjectName(QStringLiteral("erpBack"));
    _back->setAutoRaise(true);
    _back->setToolTip(KitTexts::backTooltip());
    _back->setAccessibleName(KitTexts::backTooltip());
    _back->setText(layoutDirection() == Qt::RightToLeft ? QStringLiteral("→") : QStringLiteral("←"));
    _back->hide();
    connect(_back, &QToolButton::clicked, this, [this] { _popBack(); });
    // As a corner widget the button lives inside the menu bar and disappears with it in the narrow
    // layout, where _leading takes over.
    _menuBar->setCornerWidget(_back, Qt::TopLeftCorner);
    narrow->addWidget(_leading);
    auto *title = new QLabel(AppStrings::appName());
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    narrow->addWidget(title, 1);
    layout->addWidget(_narrowBar);

    auto *box = new PageBoxLayout(_pageBox);
    box->setContentsMargins(0, 0, 0, 0);
    page->setParent(_pageBox);
    // With 1600 px available the page stops at 1400 and each side gets 100.
    page->setMaximumWidth(kMaxPageWidth);
    // The page takes the whole width up to its maximum; past that, the two sides share the rest.
    box->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    box->addWidget(page, 1);
    box->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // A page taller than the window scrolls as a whole rather than asking the window to grow
    // (the kit's pages scroll inside themselves and never come to this).
    _pageScroll = seeThroughScroll(_pageBox, QStringLiteral("erpPageScroll"));
    layout->addWidget(_pageScroll, 1);

    _scrim->setObjectName(QStringLiteral("drawerScrim"));
    _scrim->installEventFilter(this);
    _scrim->hide();
    _drawer->hide();
    // An invisible-looking button stretched over the whole scrim, so a click anywhere outside the
    // drawer closes it.
    auto *closer = new QToolButton(_scrim);
    closer->setObjectName(QStringLiteral("scrimClose"));
    closer->setAutoRaise(true);
    closer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *scrimLayout = new QVBoxLayout(_scrim);
    scrimLayout->setContentsMargins(0, 0, 0, 0);
    scrimLayout->addWidget(closer);
    connect(closer, &QToolButton::clicked, this, &ErpShell::closeDrawer);
    connect(_drawer, &AppDrawer::closeRequested, this, &ErpShell::closeDrawer);
    connect(_drawer, &AppDrawer::goRequested, this, [this](const QString &route) { _go(route.toStdString()); });
    connect(_drawer, &AppDrawer::logoutRequested, this, &ErpShell::confirmLogout);
    // Comes last because _layout touches the bars, the drawer and the scrim, which must all exist
    // before it can run.
    _breakpoint = new Breakpoint(this, kMenuBarFrom, [this](bool wide) { _layout(wide); });
}

// Needs the breakpoint, which exists only once the constructor has reached its end.
bool ErpShell::wide() const { return _breakpoint->wide(); }

// Compares whole strings: a section listing "/erp/inventory/counts" is not active at
// "/erp/inventory/counts/7". An empty list is never active.
bool ErpShell::sectionActive(const std::vector<std::string> &routes, const std::string &location) {
    for (const std::string &route : routes) {
        if (route == location) return true;
    }
    return false;
}

void ErpShell::_addEntry(QMenu *menu, const QString &label, const std::string &route) {
    QAction *action = menu->addAction(label);
    // The route travels with the action as its data, on the current page's entry too.
    action->setData(QString::fromStdString(route));
    if (route == _location) {
        // The current page: teal, bold, checked and not choosable.
        action->setCheckable(true);
        action->setChecked(true);
        action->setEnabled(false);
        QFont font = action->font();
        font.setBold(true);
        action->setFont(font);
    } else {
        // The route is captured by value because the reference may be gone when the action fires.
        connect(action, &QAction::triggered, this, [this, route] { _go(route); });
    }
}

// Runs once, from the constructor, so the menus reflect the session and location of that moment. A
// null session leaves the name label blank.
void ErpShell::_buildMenuBar(const BackOfficeRows &rows, const AppSession *session) {
    QMenu *app = _menuBar->addMenu(AppStrings::appName());
    app->setObjectName(QStringLiteral("appMenu"));
    auto *account = new QWidgetAction(app);
    auto *accountBox = new QWidget;
    auto *accountLayout = new QVBoxLayout(accountBox);
    accountLayout->setContentsMargins(AppSpace::m, AppSpace::xs, AppSpace::m, AppSpace::xs);
    auto *name = new QLabel(session ? QString::fromStdString(session->user.name) : QString());
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    auto *host = new QLabel(QString::fromStdString(_accountHost));
    // A host name reads left to right even when the interface runs right to left.
    host->setLayoutDirection(Qt::LeftToRight);
    accountLayout->addWidget(name);
    accountLayout->addWidget(host);
    account->setDefaultWidget(accountBox);
    // The account block only informs; disabled, it cannot be chosen like an entry.
    account->setEnabled(false);
    app->addAction(account);
    app->addSeparator();
    _addEntry(app, AppStrings::servicesTitle(), "/hub");
    // The settings entry depends on what the session may reach, whereas the hub entry above is
    // added unconditionally.
    if (sessionReaches(rows, session, kAppSettingsPath)) {
        _addEntry(app, KitTexts::appSettings(), std::string(kAppSettingsPath));
    }
    app->addSeparator();
    QAction *logout = app->addAction(AppStrings::logout());
    logout->setObjectName(QStringLiteral("logoutAction"));
    connect(logout, &QAction::triggered, this, &ErpShell::confirmLogout);

    for (const ErpMenuSection &section : erpMenuSections(rows, session)) {
        QMenu *menu = _menuBar->addMenu(QString::fromStdString(section.title));
        std::vector<std::string> routes;
        // Submenus by group name, fresh for each section, so equal names in two sections stay
        // apart. A submenu is created at its group's first item; later items of the group join it
        // there, even when other items stand between them.
        std::map<std::string, QMenu *> groups;
        for (const ErpMenuItem &item : section.items) {
            routes.push_back(item.route);
            QMenu *target = menu;
            if (!item.group.empty()) {
                auto found = groups.find(item.group);
                if (found == groups.end()) {
                    found = groups.emplace(item.group, menu->addMenu(QString::fromStdString(item.group))).first;
                }
                target = found->second;
                // The submenu's own title turns bold too, so the current page can be traced while
                // the submenu is still closed.
                if (item.route == _location) {
                    QFont font = target->menuAction()->font();
                    font.setBold(true);
                    target->menuAction()->setFont(font);
                }
            }
            _addEntry(target, QString::fromStdString(item.label), item.route);
        }
        // `routes` also holds the items inside submenus, so a page in a group marks its section as
        // active.
        ErpMenuBar::setActive(menu, sectionActive(routes, _location));
    }
    // Titles centred in the 40 px bar, on the surface colour with the divider under it.

}

// Outside a page stack there is nothing to go back to. The top check makes a shell that is itself
// covered by another page answer no, so it cannot pop a page that is not its own.
bool ErpShell::canGoBack() const {
    const PageStack *stack = PageStack::around(this);
    return stack && stack->canPop() && stack->top() == stack->pageOf(this);
}

// True means going back was requested through popAsking, not that the page has already gone.
// canGoBack has shown that a stack exists, so the pointer is not tested again.
bool ErpShell::_popBack() {
    if (!canGoBack()) return false;
    PageStack::around(this)->popAsking();
    return true;
}

void ErpShell::_go(const std::string &route) {
    // Another page replaces every page of the window: theirs is the say first.
    LeaveGuard::thenLeave(window(), [self = QPointer<ErpShell>(this), route] {
        if (self && self->_actions.go) self->_actions.go(route);
    });
}

void ErpShell::_updateLeading() {
    // The leading button: back when there is a page under this one, else the drawer.
    const bool back = canGoBack();
    // The arrow points to where the reading direction begins: right in a right-to-left layout,
    // left otherwise.
    _leading->setText(back ? (layoutDirection() == Qt::RightToLeft ? QStringLiteral("→") : QStringLiteral("←"))
                           : QStringLiteral("☰"));
    const QString label = back ? KitTexts::backTooltip() : KitTexts::menuTooltip();
    _leading->setToolTip(label);
    _leading->setAccessibleName(label);
    _back->setVisible(back);
}

// The surrounding stack may have changed since construction, so the buttons are worked out again
// on each showing.
void ErpShell::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    _updateLeading();
}

void ErpShell::_layout(bool wide) {
    _menuBar->setVisible(wide);
    _narrowBar->setVisible(!wide);
    // The wide layout has the menu bar instead, and a drawer left open would stay over the page.
    if (wide) closeDrawer();
    _updateLeading();
}

// Does nothing in the wide layout, so callers need not check the width first.
void ErpShell::openDrawer() {
    if (wide()) return;
    _drawer->openOver(_scrim);
}

// The drawer and its scrim go together; a scrim left behind would cover the page and take its
// clicks. Calling this with the drawer closed changes nothing.
void ErpShell::closeDrawer() {
    _drawer->hide();
    _scrim->hide();
}

void ErpShell::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // An open drawer is laid over the scrim again for the new size. If the window has become wide,
    // openDrawer returns at once and closing is left to _layout.
    if (_drawer->isVisible()) openDrawer();
}

// The pages are asked before the logout question, so a user who decides to stay on a page never
// sees that question.
void ErpShell::confirmLogout() {
    LeaveGuard::thenLeave(window(), [self = QPointer<ErpShell>(this)] {
        if (self) self->_askLogout();
    });
}

void ErpShell::_askLogout() {
    // Only direct children are searched, so a launcher belonging to the page or another nested
    // widget is not picked up. The one created here is found again at the next logout.
    auto *launcher = findChild<TaskLauncher *>(QString(), Qt::FindDirectChildrenOnly);
    if (!launcher) launcher = new TaskLauncher(this, QStringLiteral("logout"));
    ConfirmOptions options;
    options.confirmLabel = KitTexts::logoutConfirm();
    launcher->start(confirmAction(this, KitTexts::logoutQuestion(), AppStrings::logout(), options),
                    [this](bool yes) {
                        // Any answer but yes leaves the session as it is.
                        if (yes && _actions.logout) _actions.logout();
                    });
}

}  // namespace kelu
