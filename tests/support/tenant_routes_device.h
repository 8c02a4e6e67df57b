// The device and POS endpoints of the tenant API stand-in: health, sign-in and the session,
// device registration, attach and release, the device settings and the POS sessions (shifts)
// and quick product definition. They keep their state in a DeviceTenant that the tests read and
// steer.
//
//     TenantStandIn api;
//     auto tenant = std::make_shared<DeviceTenant>();
//     installDeviceRoutes(api, tenant);
#pragma once

#include "support/tenant_stand_in.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace kelu {

struct DeviceTenant {
    // The first user that may sign in.
    QString username = QStringLiteral("cashier1");
    QString password = QStringLiteral("s3cret pass");
    // Further users, each with the name of its session and the cashier profile attach answers.
    struct User {
        QString username;
        QString password;
        QString name;
        Json cashier;
        // Keys of this user's session reply in place of the tenant's ("services", "features",
        // "permissions", "company", "user" merged into the user object).
        Json session = Json::object();
    };
    std::vector<User> otherUsers;
    // The account's services and the user's permissions in the session reply.
    Json services = Json::array({"pos"});
    Json permissions = Json::array({"pos.sell"});
    // The restaurant role of this device in the session reply; empty: no "pos" object at all.
    QString restaurantRole;
    // The user already has a session elsewhere: sign-in without force is refused.
    bool otherSessionActive = false;
    // The "sessions" list of the refusal while another session is active.
    Json otherSessions = Json::array();

    // Issued tokens (the tests may revoke any of them).
    QSet<QString> userTokens;
    QSet<QString> deviceTokens;
    int registrations = 0;
    Json lastRegistration;
    // The device uuid each issued device token was registered for.
    QHash<QString, QString> deviceUuids;

    // The cashier profile answered by attach.
    Json cashier = Json{{"id", 7},
                        {"name", "Salma"},
                        {"username", "cashier1"},
                        {"type", 1},
                        {"can_define_product", true},
                        {"cash_account_id", 12}};

    // The server's device settings; PUT merges the patch into them.
    Json deviceSettings = Json{{"auto_print", false}, {"auto_sync", true},
                               {"scan_sound", true},  {"open_drawer", false},
                               {"theme", "light"},    {"language", "ar"},
                               {"printer_name", nullptr}};
    // Every PUT body the settings endpoint accepted, in order.
    QList<Json> acceptedSettingsPatches;

    // The POS sessions, newest last. An open action is rejected while one is open when
    // rejectOpenWhileOpen is set.
    Json sessions = Json::array();
    bool rejectOpenWhileOpen = true;
    bool detailEndpoint = true;  // false: GET /pos/sessions/{id} answers 404
    // The cash accounts ({"id", "name"}) a shift opened by the till is named after; an account
    // not listed gives the shift the name "Main drawer".
    Json cashAccounts = Json::array();

    // Barcodes already in the catalog (quick product definition refuses them).
    QSet<QString> takenBarcodes;
    int nextItemId = 500;

    // The session object that sign-in and /auth/me answer (without the token): of the first
    // user, or of the named one.
    Json sessionJson() const;
    Json sessionJson(const QString &user) const;
    // Opens a session with the float, under the cash account (its id and name), and gives it.
    Json &openShift(double openingFloat, Json clientUuid, Json cashAccountId, Json cashAccountName);
    // Who holds each issued user token.
    QHash<QString, QString> tokenUsers;
};

void installDeviceRoutes(TenantStandIn &api, std::shared_ptr<DeviceTenant> tenant);

}  // namespace kelu
