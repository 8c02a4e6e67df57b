#include "support/tenant_routes_settings.h"
#include "support/tenant_api_root.h"

namespace kelu {

void installSettingsRoutes(TenantStandIn &api, std::shared_ptr<SettingsTenant> tenant) {
    auto keep = [tenant](auto handler) {
        return [tenant, handler](const StandInRequest &request) { return handler(request); };
    };
    SettingsTenant *t = tenant.get();

    api.route("GET", kApi + "/settings", keep([t](const StandInRequest &) {
        if (t->settingsFailure) return *t->settingsFailure;
        return StandInReply::ok(t->settings);
    }));
    api.route("PUT", kApi + "/settings", keep([t](const StandInRequest &request) {
        const Json body = request.json();
        t->settingsPuts.append(body);
        if (t->settingsFailure) return *t->settingsFailure;
        const Json &values = jsonField(body, "values");
        if (!values.is_object()) {
            return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("values required"));
        }
        for (const auto &[key, value] : values.items()) t->settings["values"][key] = value;
        return StandInReply::ok(t->settings["values"]);
    }));

    api.route("GET", kApi + "/branches", keep([t](const StandInRequest &) {
        if (t->listsFailure) return *t->listsFailure;
        return StandInReply::ok(t->branches);
    }));
    api.route("POST", kApi + "/branches", keep([t](const StandInRequest &request) {
        Json branch = request.json();
        t->branchBodies.append(branch);
        branch["id"] = 100 + int(t->branches.size());
        t->branches.push_back(branch);
        return StandInReply::ok(branch, 201);
    }));
    api.route("PUT", kApi + "/branches/{id}", keep([t](const StandInRequest &request) {
        Json body = request.json();
        t->branchBodies.append(body);
        for (Json &branch : t->branches) {
            if (QString::number(branch.value("id", 0)) == request.param(QStringLiteral("id"))) {
                for (const auto &[key, value] : body.items()) branch[key] = value;
                return StandInReply::ok(branch);
            }
        }
        return StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"));
    }));
    api.route("POST", kApi + "/branches/{id}/default", keep([t](const StandInRequest &request) {
        Json chosen;
        for (Json &branch : t->branches) {
            const bool match = QString::number(branch.value("id", 0)) == request.param(QStringLiteral("id"));
            branch["is_default"] = match;
            if (match) chosen = branch;
        }
        if (chosen.is_null()) return StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"));
        return StandInReply::ok(chosen);
    }));

    api.route("GET", kApi + "/price-lists", keep([t](const StandInRequest &) {
        if (t->listsFailure) return *t->listsFailure;
        return StandInReply::ok(t->priceLists);
    }));
    api.route("GET", kApi + "/warehouses", keep([t](const StandInRequest &) {
        if (t->listsFailure) return *t->listsFailure;
        return StandInReply::ok(t->warehouses);
    }));

    api.route("GET", kApi + "/auth/account-deletion",
              keep([t](const StandInRequest &) { return StandInReply::ok(t->deletionInfo); }));
    api.route("POST", kApi + "/auth/account-deletion", keep([t](const StandInRequest &request) {
        const Json body = request.json();
        t->deletionBodies.append(body);
        if (asString(jsonField(body, "password")) != t->password.toStdString()) {
            return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("كلمة المرور غير صحيحة"));
        }
        return StandInReply::ok(t->deletionReply);
    }));
}

}  // namespace kelu
