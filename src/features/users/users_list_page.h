// The back office's users ("/erp/users"): the tenant's system users, paged, searched, narrowed
// by the chips (all, active, inactive, and the cashiers apart from these) and by role. With the
// update right a row opens the user form and its menu activates or deactivates the user after
// a question; the list reloads after a save in the form and after a change of status.
#pragma once

#include "data/models/platform/role.h"
#include "data/models/platform/sys_user.h"
#include "presentation/kit/list_page.h"

#include <QVariant>

#include <memory>
#include <optional>

class QComboBox;
class QPushButton;

namespace kelu {

class PlatformApi;

namespace features::users {

// What a user's row shows by role.
QVariant userRow(const rest::SysUser &user, int role);
// The contact line: user name and mobile, those there, or the no-contact text.
QString userContactLine(const rest::SysUser &user);

class UsersListPage : public ListPage {
    Q_OBJECT
public:
    UsersListPage(std::shared_ptr<PlatformApi> api, std::optional<AppSession> session,
                  std::function<void(const std::string &)> push, QWidget *parent = nullptr);

    // The chips "all", "active", "inactive" and "cashier", and the role drop-down (null while
    // no roles came).
    QPushButton *chip(const QString &name) const;
    QComboBox *roleChoice() const { return _roleChoice; }
    bool rolesLoaded() const { return _rolesLoaded; }
    // The chips' state: the status filter and the cashier filter.
    std::optional<bool> statusFilter() const { return _status; }
    bool cashierFilter() const { return _cashier; }

private:
    struct Holder;
    UsersListPage(std::shared_ptr<PlatformApi> api, std::optional<AppSession> session,
                  std::function<void(const std::string &)> push, std::shared_ptr<Holder> holder, QWidget *parent);
    void _buildChips();
    void _applyChips();
    void _showRoles(std::vector<rest::Role> roles);

    std::shared_ptr<PlatformApi> _api;
    std::optional<bool> _status;
    bool _cashier = false;
    std::map<QString, QPushButton *> _chips;
    QComboBox *_roleChoice = nullptr;
    bool _rolesLoaded = false;
};

}  // namespace features::users

}  // namespace kelu
