// PlatformApi: the administration module of the tenant API over V2Api: system users with
// their role, scopes, permission overrides and POS rights; roles; the permission catalog; the
// tenant's server settings with their schema; branches; the approvals inbox; and the PIN with
// which a user signs in on restaurant devices.
//
// Stateless: each call is one request. Failures are V2Api's ApiException, passed on
// unchanged; a reply of the wrong shape reads as defaults. Boolean filters go out as 1 or 0.
#pragma once

#include "base/json/json_utils.h"
#include "core/utils/paginated.h"
#include "data/models/platform/approval.h"
#include "data/models/platform/branch.h"
#include "data/models/platform/permission_catalog.h"
#include "data/models/platform/role.h"
#include "data/models/platform/settings_bundle.h"
#include "data/models/platform/sys_user.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kelu {

class V2Api;

// The filters of the user list; each left out when absent.
struct UserListFilter {
    std::optional<QString> q;
    std::optional<std::int64_t> roleId;
    std::optional<bool> posEnabled;
    std::optional<bool> active;
};

class PlatformApi {
public:
    static constexpr int kUsersPerPage = 30;
    static constexpr int kApprovalsPerPage = 30;

    explicit PlatformApi(std::shared_ptr<V2Api> api);

    // Users and roles.
    QCoro::Task<Paginated<rest::SysUser>> users(int page, UserListFilter filter = {});
    QCoro::Task<rest::SysUser> user(std::int64_t id);
    // body: the user form's object (POS rights as flat "pos_" keys), sent unchanged.
    // idempotencyKey: the form's submission key; empty: a new key for this call.
    QCoro::Task<rest::SysUser> createUser(Json body, QString idempotencyKey = {});
    QCoro::Task<rest::SysUser> updateUser(std::int64_t id, Json body, QString idempotencyKey = {});
    // The user's new active flag.
    QCoro::Task<bool> toggleUser(std::int64_t id);
    // The users who may work at the POS.
    QCoro::Task<std::vector<rest::UserRef>> usersLookup();
    QCoro::Task<std::vector<rest::Role>> roles();
    QCoro::Task<rest::PermissionCatalog> permissionCatalog();

    // Settings and branches.
    QCoro::Task<rest::SettingsBundle> settings();
    // values: the changed settings only, key -> new value. The reply's data as an object.
    QCoro::Task<Json> updateSettings(Json values);
    QCoro::Task<std::vector<rest::Branch>> branches();
    // No id: create; an id: replace.
    QCoro::Task<rest::Branch> saveBranch(Json body, std::optional<std::int64_t> id = {});
    QCoro::Task<rest::Branch> setDefaultBranch(std::int64_t id);

    // Approvals. status: "pending", "approved" or "rejected".
    QCoro::Task<Paginated<rest::Approval>> approvals(int page, QString status);
    // An empty note sends no body. idempotencyKey: the decision's, sent again on its retries
    // (empty: a new key for this call).
    QCoro::Task<rest::Approval> approve(std::int64_t id, QString note = {}, QString idempotencyKey = {});
    QCoro::Task<rest::Approval> reject(std::int64_t id, QString note = {}, QString idempotencyKey = {});

    // Sets the user's restaurant PIN, or removes it with none; whether a PIN is set now.
    QCoro::Task<bool> setStaffPin(std::int64_t userId, std::optional<QString> pin);

private:
    QCoro::Task<rest::Approval> _decide(std::int64_t id, QString action, QString note, QString idempotencyKey);

    std::shared_ptr<V2Api> _api;
};

}  // namespace kelu
