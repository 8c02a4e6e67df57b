/*
 * Shows the system users as a paged list with filter chips and a role drop-down. usersDecl()
 * describes the page to ListPage: how a page of rows loads, how a row looks, what its menu does.
 * The chips and the drop-down keep no list of their own; they call setChoice(), and usersPage()
 * reads those choices back from the query and turns them into the API's filter. The declaration is
 * made before the page exists, so its actions reach the page through a shared Holder that the
 * constructor fills.
 */
#include "features/users/users_list_page.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_style.h"
#include "core/theme/app_tokens.h"
#include "core/utils/q_text.h"
#include "data/api/platform/platform_api.h"
#include "features/users/user_screen_texts.h"
#include "features/users/users_paths.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/person_row_delegate.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace kelu::features::users {

namespace {


// Turns the list's query into the API's filter, setting only what was chosen. "true|true" gives
// active users who are cashiers, "|true" cashiers of either status, "false|" inactive users, and
// an empty choice sets neither field. The format must stay in step with _applyChips().
QCoro::Task<Paginated<rest::SysUser>> usersPage(std::shared_ptr<PlatformApi> api, int page, ListQuery query) {
    UserListFilter filter;
    if (!query.search.isEmpty()) filter.q = query.search;
    // The chips: "status|cashier".
    const QStringList chips = query.choices["chips"].split(QLatin1Char('|'));
    // value() gives an empty string for a part that is not there, so an empty choice passes both
    // checks without an index error.
    if (!chips.value(0).isEmpty()) filter.active = chips.value(0) == QStringLiteral("true");
    // Set to true or left unset: with the cashier chip off, cashiers and other users are listed
    // together.
    if (chips.value(1) == QStringLiteral("true")) filter.posEnabled = true;
    if (const QString role = query.choices["role_id"]; !role.isEmpty()) filter.roleId = role.toLongLong();
    co_return co_await api->users(page, filter);
}

// Asks first, then flips the user's status on the server. The arguments are taken by value because
// the coroutine outlives its caller while the question is open; a refused question or a closed
// page ends as declined, and a failed call leaves as an exception.
QCoro::Task<ListActionEnd> toggleUser(QPointer<ListPage> page, std::shared_ptr<PlatformApi> api, rest::SysUser user) {
    if (!page) co_return ListActionEnd::declined;
    QString message = user.status ? UserScreenTexts::deactivateMessage() : UserScreenTexts::userActivateMessage();
    message.replace(QStringLiteral("{n}"), qText(user.name));
    QString title = user.status ? UserScreenTexts::deactivateTitle() : UserScreenTexts::userActivateTitle();
    ConfirmOptions options;
    options.confirmLabel = user.status ? UserScreenTexts::userDeactivate() : UserScreenTexts::userActivate();
    options.destructive = user.status;
    QWidget *context = page.data();
    const bool yes = co_await confirmAction(context, std::move(message), std::move(title), std::move(options));
    // The page may have been destroyed while the question was open, so it is looked at again
    // before the call goes out.
    if (!yes || !page) co_return ListActionEnd::declined;
    co_await api->toggleUser(user.id);
    co_return ListActionEnd::done;
}

// A failure to load the roles becomes an empty list, so the page only goes without its role
// drop-down.
QCoro::Task<std::vector<rest::Role>> rolesOrNone(std::shared_ptr<PlatformApi> api) {
    try {
        co_return co_await api->roles();
    } catch (...) {
        co_return std::vector<rest::Role>{};
    }
}

}  // namespace

// Joins the parts that are there: "cashier1" and no mobile gives just "cashier1", without a
// separator.
QString userContactLine(const rest::SysUser &user) {
    QStringList parts;
    if (user.username && !user.username->empty()) parts << qText(*user.username);
    if (user.mobile && !user.mobile->empty()) parts << qText(*user.mobile);
    return parts.isEmpty() ? UserScreenTexts::noContact() : parts.join(QStringLiteral(" • "));
}

// Answers the row delegate from the user alone, without calls or cached state. A role it does not
// know gets an invalid QVariant.
QVariant userRow(const rest::SysUser &user, int role) {
    switch (role) {
    case Qt::DisplayRole:
    case ListRole::title: return qText(user.name);
    case PersonRole::badge:
        // The super admin is tested first, since a user may carry both flags and only one badge is
        // returned.
        if (user.isSuperAdmin) return personChip(UserScreenTexts::generalManager(), AppColor::amber);
        if (user.isAdmin) return personChip(UserScreenTexts::manager(), AppColor::amber);
        return {};
    case PersonRole::lines:
        // The list has three entries in a fixed order; a missing role or last login leaves an
        // empty string in its place.
        return QStringList{userContactLine(user), user.role ? QStringLiteral("⛉ ") + qText(user.role->name) : QString(),
                           user.lastLogin ? UserScreenTexts::lastLogin().replace(QStringLiteral("{n}"), qText(*user.lastLogin)) : QString()};
    case PersonRole::chips: {
        // The status chip is always there; the cashier chip follows it only for users enabled for
        // it.
        QVariantList chips{user.status ? personChip(UserScreenTexts::userActive(), AppColor::success)
                                       : personChip(UserScreenTexts::userInactive(), AppColor::error)};
        if (user.posEnabled) chips << personChip(UserScreenTexts::cashier(), AppColor::info);
        return chips;
    }
    case PersonRole::avatar: return QVariant::fromValue(QColor(AppColor::primary));
    default: return {};
    }
}

// Carries the page's pointer to actions that were made before the page. It is a separate object
// because the base class needs the declaration while no member of the page exists yet.
struct UsersListPage::Holder {
    QPointer<ListPage> page;
};

namespace {

// Builds the whole declaration. The closures hold the API by shared pointer and the page through
// self, which is null until the constructor body runs and again once the page is destroyed.
ListPageDecl usersDecl(const std::shared_ptr<PlatformApi> &api, const std::shared_ptr<QPointer<ListPage>> &self, bool mayUpdate) {
    ListPageDecl decl;
    decl.page.title = UserScreenTexts::usersTitle();
    decl.page.objectName = QStringLiteral("usersScreen");
    decl.page.viewPermission = "users.users.view";
    decl.page.lockText = UserScreenTexts::noUsersRight();
    decl.page.emptyText = UserScreenTexts::noUsers();
    decl.searchHint = UserScreenTexts::searchUsers();
    decl.pageSize = PlatformApi::kUsersPerPage;
    decl.load = ListRows::pages<rest::SysUser>([api](int page, ListQuery query) { return usersPage(api, page, std::move(query)); });
    decl.rows = ListRows::roles<rest::SysUser>(&userRow);
    decl.delegate = [](QObject *parent) -> QAbstractItemDelegate * { return new PersonRowDelegate(parent); };
    // Only with the update right a row opens the form.
    decl.open = ListRows::opens<rest::SysUser>([mayUpdate](const rest::SysUser &user) { return mayUpdate ? Paths::userEdit(user.id) : std::string(); });
    decl.rowReload = ListReload::onResult;
    decl.menu = [api, self](const std::any &row) {
        // The row must hold a rest::SysUser, as load and rows do; another type would make any_cast
        // throw.
        const rest::SysUser &user = std::any_cast<const rest::SysUser &>(row);
        std::vector<ListAction> actions;
        ListAction edit;
        edit.label = UserScreenTexts::userEdit();
        edit.permission = "users.users.update";
        // Opening the form changes nothing yet, so the action itself asks for no reload; rowReload
        // covers the return from the form.
        edit.reloads = false;
        // Copied out, since the row is only borrowed for this call and the action runs later.
        const std::int64_t id = user.id;
        edit.run = [self, id](const std::any &) -> QCoro::Task<ListActionEnd> {
            if (ListPage *page = *self) page->openOver(Paths::userEdit(id));
            co_return ListActionEnd::done;
        };
        actions.push_back(std::move(edit));
        ListAction toggle;
        toggle.label = user.status ? UserScreenTexts::userDeactivate() : UserScreenTexts::userActivate();
        toggle.permission = "users.users.update";
        toggle.successText = UserScreenTexts::userStatusUpdated();
        toggle.run = [api, self](const std::any &chosen) -> QCoro::Task<ListActionEnd> {
            // Hands over toggleUser()'s task instead of being a coroutine itself: the page, the
            // API and the user are copied into that task, so nothing in it refers to this closure
            // or to the row.
            return toggleUser(*self, api, std::any_cast<const rest::SysUser &>(chosen));
        };
        actions.push_back(std::move(toggle));
        return actions;
    };
    ListCreate create;
    create.label = UserScreenTexts::userAdd();
    create.permission = "users.users.create";
    create.run = [](ListPage &page) { page.openOver("/erp/users/new"); };
    decl.create = std::move(create);
    return decl;
}

}  // namespace

// Makes the Holder first, so that the second constructor can use it in the base class's
// initialiser.
UsersListPage::UsersListPage(std::shared_ptr<PlatformApi> api, std::optional<AppSession> session,
                             std::function<void(const std::string &)> push, QWidget *parent)
    : UsersListPage(std::move(api), std::move(session), std::move(push), std::make_shared<Holder>(), parent) {}

// The shared pointer given to usersDecl() points at the Holder's page field but owns the whole
// Holder, which so lives as long as the actions do. The base is initialised before _api, so api is
// still full when usersDecl() reads it and is moved only afterwards.
UsersListPage::UsersListPage(std::shared_ptr<PlatformApi> api, std::optional<AppSession> session,
                             std::function<void(const std::string &)> push, std::shared_ptr<Holder> holder, QWidget *parent)
    : ListPage(usersDecl(api, std::shared_ptr<QPointer<ListPage>>(holder, &holder->page),
                         session && session->can("users.users.update")),
               session, std::move(push), parent),
      _api(std::move(api)) {
    // From here on the menu's actions can find the page.
    holder->page = this;
    if (!locked()) _buildChips();
    QPointer<UsersListPage> self = this;
    // The roles load whatever the rights.
    tasks()->start(rolesOrNone(_api), [self](std::vector<rest::Role> roles) {
        // The answer may come after the page is closed, hence the guarded pointer.
        if (self) self->_showRoles(std::move(roles));
    });
}

// Lays out the three status chips and, set apart, the cashier chip, which combines with them. A
// press changes _status or _cashier only; _applyChips() then draws the chips from those two.
void UsersListPage::_buildChips() {
    auto *row = new QHBoxLayout;
    row->setSpacing(AppSpace::s);
    const std::tuple<QString, QString, QColor> chips[] = {
        {QStringLiteral("all"), UserScreenTexts::all(), AppColor::primary},
        {QStringLiteral("active"), UserScreenTexts::userActive(), AppColor::success},
        {QStringLiteral("inactive"), UserScreenTexts::userInactive(), AppColor::error},
        {QStringLiteral("cashier"), UserScreenTexts::cashier(), AppColor::info},
    };
    for (const auto &[name, label, colour] : chips) {
        auto *chip = new QPushButton(label);
        chip->setObjectName(QStringLiteral("chip_") + name);
        chip->setCheckable(true);
        chip->setMinimumHeight(32);
        // Chosen: the tint and the border in the chip's colour, the words in the text colour (the
        // colour itself does not read on its tint in the light theme).
        AppStyle::mark(chip, "userChip", AppStyle::fillName(colour).value_or(QStringLiteral("primary")));
        if (name == QStringLiteral("cashier")) row->addSpacing(AppSpace::m);
        row->addWidget(chip);
        _chips[name] = chip;
        // A checkable button has already flipped itself when clicked arrives. _applyChips() sets
        // it right, so pressing "all" while it is on leaves it on.
        connect(chip, &QPushButton::clicked, this, [this, name] {
            if (name == QStringLiteral("all")) {
                _status.reset();
                _cashier = false;
            } else if (name == QStringLiteral("active")) {
                // A second press on the chosen status clears it.
                _status = _status == true ? std::nullopt : std::optional<bool>(true);
            } else if (name == QStringLiteral("inactive")) {
                // An unset status does not equal false, so the first press chooses inactive and
                // the next one clears it.
                _status = _status == false ? std::nullopt : std::optional<bool>(false);
            } else {
                _cashier = !_cashier;
            }
            _applyChips();
        });
    }
    row->addStretch(1);
    top()->addLayout(row);
    _applyChips();
}

// Brings the four chips and the list's choice in line with the two filters. setChecked() does not
// emit clicked, so this does not call itself again.
void UsersListPage::_applyChips() {
    _chips[QStringLiteral("all")]->setChecked(!_status && !_cashier);
    _chips[QStringLiteral("active")]->setChecked(_status == true);
    _chips[QStringLiteral("inactive")]->setChecked(_status == false);
    _chips[QStringLiteral("cashier")]->setChecked(_cashier);
    // Both filters travel as one choice, so a change reloads once, from page 1.
    const QString status = _status ? (*_status ? QStringLiteral("true") : QStringLiteral("false")) : QString();
    // No filter is sent as an empty string, not as "|", so it equals the state of a page where
    // nothing was chosen. Active with cashier gives "true|true", inactive alone "false|".
    setChoice("chips", status.isEmpty() && !_cashier ? QString() : status + QLatin1Char('|') + (_cashier ? QStringLiteral("true") : QString()));
}

// Marks the roles as loaded even when none came or the page is locked, so rolesLoaded() tells that
// the answer is in, not that the drop-down exists.
void UsersListPage::_showRoles(std::vector<rest::Role> roles) {
    _rolesLoaded = true;
    if (locked() || roles.empty()) return;
    _roleChoice = new QComboBox;
    _roleChoice->setObjectName(QStringLiteral("roleChoice"));
    _roleChoice->setToolTip(UserScreenTexts::role());
    // The empty data of the first entry means no role filter to usersPage().
    _roleChoice->addItem(UserScreenTexts::allRoles(), QString());
    for (const rest::Role &role : roles) {
        _roleChoice->addItem(UserScreenTexts::roleCount().replace(QStringLiteral("{n}"), qText(role.name)).replace(QStringLiteral("{c}"), QString::number(role.usersCount)),
                             QString::number(role.id));
    }
    // activated fires for a person's choice only, so filling the box does not reload the list.
    connect(_roleChoice, &QComboBox::activated, this, [this](int index) { setChoice("role_id", _roleChoice->itemData(index).toString()); });
    top()->addWidget(_roleChoice);
}

// Uses find() because operator[] would insert an empty entry; an unknown name, or a locked page
// without chips, gives null.
QPushButton *UsersListPage::chip(const QString &name) const {
    const auto found = _chips.find(name);
    return found == _chips.end() ? nullptr : found->second;
}

}  // namespace kelu::features::users
