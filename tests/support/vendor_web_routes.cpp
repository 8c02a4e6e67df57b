/*
 * Answers sign-up, account ID, password reset and update requests from one shared VendorWeb, so
 * what a test changes there shows in the next reply. A sign-up moves through three routes: the
 * post files it under a new UUID as false, verify turns it to true, and status reports an end only
 * after that. The handlers hold the shared pointer by value, which keeps the state alive as long
 * as they are.
 */
#include "support/vendor_web_routes.h"


namespace kelu {

void installVendorWebRoutes(TenantStandIn &api, std::shared_ptr<VendorWeb> vendor) {
    api.route("GET", QStringLiteral("/app-signup/options"), [vendor](const StandInRequest &) {
        return StandInReply::ok(vendor->options);
    });
    api.route("POST", QStringLiteral("/app-signup"), [vendor](const StandInRequest &request) {
        const Json form = request.json();
        const QString subdomain = QString::fromStdString(asString(jsonField(form, "subdomain")));
        // Refused before anything is stored, so lastSignupForm keeps the last accepted form.
        if (vendor->takenSubdomains.contains(subdomain)) {
            return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"),
                                       QStringLiteral("The account ID is taken"), Json::object(),
                                       Json{{"subdomain", Json::array({"taken"})}});
        }
        vendor->lastSignupForm = form;
        // Numbered by the sign-ups held so far: the first UUID ends in 1, the second in 2.
        // Removing an entry could make a number repeat.
        const QString uuid = QStringLiteral("5b0c7f8e-0000-4000-8000-00000000000") +
                             QString::number(vendor->signups.size() + 1);
        vendor->signups.insert(uuid, false);
        return StandInReply::ok(Json{{"uuid", uuid.toStdString()}});
    });
    api.route("POST", QStringLiteral("/app-signup/{uuid}/verify"), [vendor](const StandInRequest &request) {
        const QString uuid = request.param(QStringLiteral("uuid"));
        if (!vendor->signups.contains(uuid)) {
            return StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("No such sign-up"));
        }
        // A wrong code leaves the entry false, so the right one can still follow.
        if (asString(jsonField(request.json(), "code")) != vendor->mailedCode.toStdString()) {
            return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("Wrong code"));
        }
        vendor->signups[uuid] = true;
        return StandInReply::ok(Json::object());
    });
    api.route("POST", QStringLiteral("/app-signup/{uuid}/resend"), [vendor](const StandInRequest &) {
        ++vendor->resends;
        return StandInReply::ok(Json::object());
    });
    api.route("GET", QStringLiteral("/app-signup/{uuid}/status"), [vendor](const StandInRequest &request) {
        const QString uuid = request.param(QStringLiteral("uuid"));
        const bool verified = vendor->signups.value(uuid, false);
        // Polls made before verification count too. With statusPollsBeforeEnd at 2, the third poll
        // is the first that can report an end.
        const int asked = ++vendor->statusPolls[uuid];
        const bool ended = verified && asked > vendor->statusPollsBeforeEnd;
        return StandInReply::ok(Json{{"ready", ended && !vendor->provisioningFails},
                                     {"failed", ended && vendor->provisioningFails}});
    });
    api.route("GET", QStringLiteral("/signup/check-subdomain"), [vendor](const StandInRequest &request) {
        const QString subdomain = request.queryValue(QStringLiteral("subdomain"));
        return StandInReply::json(200, Json{{"available", !vendor->takenSubdomains.contains(subdomain)}});
    });
    api.route("POST", QStringLiteral("/app-auth/forgot"), [](const StandInRequest &) {
        // The message sits beside the envelope's own fields, so the body is built by hand.
        Json body = TenantStandIn::okEnvelope(Json::object());
        body["message"] = "If the address is known, a reset link is on its way.";
        return StandInReply::json(200, body);
    });
    api.route("GET", QStringLiteral("/app-releases/check"), [vendor](const StandInRequest &request) {
        // A missing or non-numeric build reads as 0, which is offered an update once latestBuild
        // is above 0.
        const int build = request.queryValue(QStringLiteral("build")).toInt();
        // A copy, so the shared extras stay unchanged; the fields set below win over extras of the
        // same name.
        Json data = vendor->updateExtra;
        data["installed"] = request.queryValue(QStringLiteral("version")).toStdString();
        data["latest"] = vendor->latestVersion.toStdString();
        data["update_available"] = build < vendor->latestBuild;
        return StandInReply::ok(data);
    });
}

}  // namespace kelu
