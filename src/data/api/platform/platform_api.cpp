/*
 * Builds the requests for users, roles, settings, branches, approvals and staff PINs, and reads
 * each reply into a model, or into plain Json or a bool where no model is needed. Users, branches
 * and approvals go through constant collection objects that supply path, verb and reading; the
 * other endpoints call V2Api directly. What a method adds is the layout of its query or body. The
 * tasks use V2Api by reference, so the PlatformApi or another owner must keep it alive until they
 * finish.
 */
#include "data/api/platform/platform_api.h"

#include "data/api/endpoint_support.h"
#include "data/api/rest_collection.h"
#include "data/v2/v2_api.h"

namespace kelu {

using namespace endpoint;

namespace {

// No leading "/" here, since RestCollection adds it; paths handed straight to V2Api carry their
// own.
const RestCollectionOf<rest::SysUser> kUsers(QStringLiteral("platform/users"));
const RestCollectionOf<rest::Branch> kBranches(QStringLiteral("branches"));
const RestCollectionOf<rest::Approval> kApprovals(QStringLiteral("approvals"));

}  // namespace

PlatformApi::PlatformApi(std::shared_ptr<V2Api> api) : _api(std::move(api)) {}

// Users and roles.

QCoro::Task<Paginated<rest::SysUser>> PlatformApi::users(int page, UserListFilter filter) {
    // With posEnabled true, no other filter and page 2, the query is pos_enabled=1, page=2 and
    // per_page=30.
    Json query = Json::object();
    query["q"] = text(filter.q);
    query["role_id"] = number(filter.roleId);
    query["pos_enabled"] = flag(filter.posEnabled);
    query["status"] = flag(filter.active);
    query["page"] = page;
    query["per_page"] = kUsersPerPage;
    co_return co_await kUsers.page(*_api, std::move(query));
}

QCoro::Task<rest::SysUser> PlatformApi::user(std::int64_t id) {
    co_return co_await kUsers.get(*_api, id);
}

QCoro::Task<rest::SysUser> PlatformApi::createUser(Json body, QString idempotencyKey) {
    co_return co_await kUsers.save(*_api, std::move(body), std::nullopt, std::move(idempotencyKey));
}

QCoro::Task<rest::SysUser> PlatformApi::updateUser(std::int64_t id, Json body, QString idempotencyKey) {
    // Passing the id makes this a PUT on the record; createUser's nullopt makes it a POST on the
    // collection.
    co_return co_await kUsers.save(*_api, std::move(body), id, std::move(idempotencyKey));
}

QCoro::Task<bool> PlatformApi::toggleUser(std::int64_t id) {
    // Read as raw data because only "status" is wanted. The request carries no target value, so
    // the new state is known only from this reply; true is the fallback handed to asBool.
    const Json data = co_await kUsers.actData(*_api, id, QStringLiteral("toggle"));
    co_return asBool(jsonField(data, "status"), true);
}

QCoro::Task<std::vector<rest::UserRef>> PlatformApi::usersLookup() {
    const Json query = {{"pos_only", 1}};
    co_return many<rest::UserRef>(
        co_await _api->get(QStringLiteral("/platform/users/lookup"), query));
}

QCoro::Task<std::vector<rest::Role>> PlatformApi::roles() {
    co_return many<rest::Role>(co_await _api->get(QStringLiteral("/platform/roles")));
}

QCoro::Task<rest::PermissionCatalog> PlatformApi::permissionCatalog() {
    co_return one<rest::PermissionCatalog>(
        co_await _api->get(QStringLiteral("/platform/permissions")));
}

// Settings and branches.

QCoro::Task<rest::SettingsBundle> PlatformApi::settings() {
    co_return one<rest::SettingsBundle>(co_await _api->get(QStringLiteral("/settings")));
}

QCoro::Task<Json> PlatformApi::updateSettings(Json values) {
    // The changes go one level down: {"a": 1} is sent as {"values": {"a": 1}}.
    const Json body = {{"values", std::move(values)}};
    const Json data = co_await _api->put(QStringLiteral("/settings"), body);
    co_return asMap(data);
}

QCoro::Task<std::vector<rest::Branch>> PlatformApi::branches() {
    co_return co_await kBranches.list(*_api);
}

QCoro::Task<rest::Branch> PlatformApi::saveBranch(Json body, std::optional<std::int64_t> id) {
    // No key is passed on, so each create goes out under a new one.
    co_return co_await kBranches.save(*_api, std::move(body), id);
}

QCoro::Task<rest::Branch> PlatformApi::setDefaultBranch(std::int64_t id) {
    co_return co_await kBranches.act(*_api, id, QStringLiteral("default"));
}

// Approvals.

QCoro::Task<Paginated<rest::Approval>> PlatformApi::approvals(int page, QString status) {
    Json query = Json::object();
    query["status"] = text(status);
    query["page"] = page;
    query["per_page"] = kApprovalsPerPage;
    co_return co_await kApprovals.page(*_api, std::move(query));
}

QCoro::Task<rest::Approval> PlatformApi::_decide(std::int64_t id, QString action, QString note, QString idempotencyKey) {
    // Stays unset for an empty note, so that actData posts no body rather than an empty "note".
    std::optional<Json> body;
    if (!note.isEmpty()) {
        const Json withNote = {{"note", note.toStdString()}};
        body = withNote;
    }
    co_return co_await kApprovals.act(*_api, id, std::move(action), std::move(body), std::move(idempotencyKey));
}

QCoro::Task<rest::Approval> PlatformApi::approve(std::int64_t id, QString note, QString idempotencyKey) {
    co_return co_await _decide(id, QStringLiteral("approve"), std::move(note), std::move(idempotencyKey));
}

QCoro::Task<rest::Approval> PlatformApi::reject(std::int64_t id, QString note, QString idempotencyKey) {
    co_return co_await _decide(id, QStringLiteral("reject"), std::move(note), std::move(idempotencyKey));
}

QCoro::Task<bool> PlatformApi::setStaffPin(std::int64_t userId, std::optional<QString> pin) {
    const QString path = QStringLiteral("/rst/staff/") + QString::number(userId) +
                         QStringLiteral("/pin");
    // The "pin" key is sent even when no PIN is given, as that request is the removal. For user 7
    // the path is "/rst/staff/7/pin".
    const Json body = {{"pin", text(pin)}};
    const Json data = co_await _api->put(path, body);
    co_return asBool(jsonField(data, "has_pin"));
}

}  // namespace kelu
