// The vendor's own web service on the stand-in's root origin: the sign-up options, the sign-up
// with its mailed code and the wait while the account is made, the account ID check, the
// password reset mail and the update check. Their state lives in a VendorWeb the tests steer.
#pragma once

#include "support/tenant_stand_in.h"

#include <QSet>
#include <QString>

#include <memory>

namespace kelu {

struct VendorWeb {
    Json options = Json{{"mode", "native"},
                        {"web_url", "https://kelu.app/signup"},
                        {"countries", Json::array({Json{{"code", "PS"}, {"name", "Palestine"},
                                                        {"currency", "ILS"}}})},
                        {"currencies", Json::array({Json{{"code", "ILS"}, {"name", "Shekel"}}})}};
    QSet<QString> takenSubdomains{QStringLiteral("demo")};
    QString mailedCode = QStringLiteral("424242");
    // Sign-ups by UUID: false while verifying, true once verified.
    QHash<QString, bool> signups;
    // The making of a verified account: the status answers "neither" this many times before its
    // end state, which is ready unless provisioningFails.
    int statusPollsBeforeEnd = 0;
    bool provisioningFails = false;
    // The status requests asked per UUID.
    QHash<QString, int> statusPolls;
    Json lastSignupForm;
    int resends = 0;

    // The update check: offered when the build sent is below latestBuild.
    int latestBuild = 0;
    QString latestVersion = QStringLiteral("2.0.0");
    Json updateExtra = Json{{"url", "https://kelu.app/download/kelu-setup.exe"}};
};

void installVendorWebRoutes(TenantStandIn &api, std::shared_ptr<VendorWeb> vendor);

}  // namespace kelu
