#include "data/api/platform/platform_api.h"

#include "data/api/endpoint_support.h"
#include "data/v2/v2_api.h"

namespace kelu {

using namespace endpoint;

namespace {

const QString kUsers = QStringLiteral("platform/users");
const QString kBranches = QStringLiteral("branches");
const QString kApprovals = QStringLiteral("approvals");

}  // namespace

PlatformApi::PlatformApi(std::shared_ptr<V2Api> api) : _api(std::move(api)) {}

// Users and roles.

QCoro::Task<Paginated<rest::SysUser>> PlatformApi::users(int page, UserListFilter filter) {
    Json query = Json::object();
    query["q"] = text(filter.q);
    query["role_id"] = number(filter.roleId);
    query["pos_enabled"] = flag(filter.posEnabled);
    query["status"] = flag(filter.active);
    query["page"] = page;
    query["per_page"] = kUsersPerPage;
    const Json envelope = co_await _api->getEnvelope(QLatin1Char('/') + kUsers, std::move(query));
    co_return Paginated<rest::SysUser>::fromBody(envelope, rest::SysUser::fromJson);
}

QCoro::Task<rest::SysUser> PlatformApi::user(std::int64_t id) {
    co_return one<rest::SysUser>(co_await _api->get(idPath(kUsers, id)));
}

QCoro::Task<rest::SysUser> PlatformApi::createUser(Json body) {
    co_return one<rest::SysUser>(co_await _api->post(QLatin1Char('/') + kUsers, std::move(body)));
}

QCoro::Task<rest::SysUser> PlatformApi::updateUser(std::int64_t id, Json body) {
    co_return one<rest::SysUser>(co_await _api->put(idPath(kUsers, id), std::move(body)));
}

QCoro::Task<bool> PlatformApi::toggleUser(std::int64_t id) {
    const Json data = co_await _api->post(idPath(kUsers, id, QStringLiteral("toggle")));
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
    const Json body = {{"values", std::move(values)}};
    const Json data = co_await _api->put(QStringLiteral("/settings"), body);
    co_return asMap(data);
}

QCoro::Task<std::vector<rest::Branch>> PlatformApi::branches() {
    co_return many<rest::Branch>(co_await _api->get(QLatin1Char('/') + kBranches));
}

QCoro::Task<rest::Branch> PlatformApi::saveBranch(Json body, std::optional<std::int64_t> id) {
    if (id) co_return one<rest::Branch>(co_await _api->put(idPath(kBranches, *id), std::move(body)));
    co_return one<rest::Branch>(co_await _api->post(QLatin1Char('/') + kBranches, std::move(body)));
}

QCoro::Task<rest::Branch> PlatformApi::setDefaultBranch(std::int64_t id) {
    co_return one<rest::Branch>(
        co_await _api->post(idPath(kBranches, id, QStringLiteral("default"))));
}

// Approvals.

QCoro::Task<Paginated<rest::Approval>> PlatformApi::approvals(int page, QString status) {
    Json query = Json::object();
    query["status"] = text(status);
    query["page"] = page;
    query["per_page"] = kApprovalsPerPage;
    const Json envelope =
        co_await _api->getEnvelope(QLatin1Char('/') + kApprovals, std::move(query));
    co_return Paginated<rest::Approval>::fromBody(envelope, rest::Approval::fromJson);
}

QCoro::Task<rest::Approval> PlatformApi::_decide(std::int64_t id, QString action, QString note) {
    std::optional<Json> body;
    if (!note.isEmpty()) {
        const Json withNote = {{"note", note.toStdString()}};
        body = withNote;
    }
    co_return one<rest::Approval>(co_await _api->post(idPath(kApprovals, id, action), body));
}

QCoro::Task<rest::Approval> PlatformApi::approve(std::int64_t id, QString note) {
    co_return co_await _decide(id, QStringLiteral("approve"), std::move(note));
}

QCoro::Task<rest::Approval> PlatformApi::reject(std::int64_t id, QString note) {
    co_return co_await _decide(id, QStringLiteral("reject"), std::move(note));
}

QCoro::Task<bool> PlatformApi::setStaffPin(std::int64_t userId, std::optional<QString> pin) {
    const QString path = QStringLiteral("/rst/staff/") + QString::number(userId) +
                         QStringLiteral("/pin");
    const Json body = {{"pin", text(pin)}};
    const Json data = co_await _api->put(path, body);
    co_return asBool(jsonField(data, "has_pin"));
}

}  // namespace kelu
