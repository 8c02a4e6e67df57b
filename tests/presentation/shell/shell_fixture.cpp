#include "shell_fixture.h"

#include "support/pump_until.h"
#include "support/shared_secure_store.h"

#include "restaurant/lan/lan_device_link.h"

#include "core/i18n/locale_controller.h"
#include "core/session/app_session.h"
#include "core/utils/validators.h"
#include "data/db/database_location.h"
#include "shell/app_router.h"
#include "shell/kelu_app.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTest>

#include <tuple>
#include <vector>

namespace kelu {

namespace {

// An unset variable comes back as nullopt and a set but empty one as an empty array, so restoreEnv
// can tell whether to unset the name or write the old bytes back.
std::optional<QByteArray> swapEnv(const char *name, const QString &value) {
    std::optional<QByteArray> old;
    if (qEnvironmentVariableIsSet(name)) old = qgetenv(name);
    qputenv(name, value.toUtf8());
    return old;
}

void restoreEnv(const char *name, const std::optional<QByteArray> &old) {
    if (old) {
        qputenv(name, *old);
    } else {
        qunsetenv(name);
    }
}

}  // namespace

void ShellFixture::SetUp() {
    TenantFixture::SetUp();
    ASSERT_TRUE(profile.isValid());
    tenant = std::make_shared<DeviceTenant>();
    installDeviceRoutes(api, tenant);
    // Both swaps come before the preferences path is worked out below: QStandardPaths reads the
    // XDG variables when asked, so an earlier call would give a path outside the profile.
    _oldData = swapEnv("XDG_DATA_HOME", dataHome());
    _oldConfig = swapEnv("XDG_CONFIG_HOME", profile.filePath(QStringLiteral("config")));
    _ownedSecure = std::make_unique<MemorySecureStore>();
    // A plain pointer beside the owner: it stays good when TearDown moves the unique_ptr, since
    // the store itself does not move.
    secure = _ownedSecure.get();
    const QString prefs =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/preferences.json";
    storage = valueOf(StorageService::create(PreferenceStore::open(prefs),
                                             std::make_unique<SharedSecureStore>(secure)));
}

void ShellFixture::TearDown() {
    shell.reset();
    // The program keeps its stopped restaurant services to the end of the process (work in them
    // may still resume, such as a configuration pull storing the devices' keys): the secrets they
    // write to stay as long.
    static auto *kept = new std::vector<std::unique_ptr<MemorySecureStore>>();
    kept->push_back(std::move(_ownedSecure));
    restoreEnv("XDG_DATA_HOME", _oldData);
    restoreEnv("XDG_CONFIG_HOME", _oldConfig);
}

AppServicesSetup ShellFixture::setup() {
    AppServicesSetup result;
    result.storage = storage;
    ApiClientOptions options;
    options.extraRoots = {api.caCertificate()};
    options.withSystemRoots = false;
    options.timeouts = testTimeouts();
    result.apiClient = std::move(options);
    // The start-up's update check goes to the stand-in too.
    result.updateOrigin = api.origin();
    result.webOrigin = api.origin();
    // The restaurant's secrets beside the storage's, and a LAN terminal's search for its hub only
    // on the loopback.
    result.secrets = std::make_shared<SharedSecureStore>(secure);
    auto link = std::make_shared<LanDeviceLinkOptions>();
    link->udp.targets = [] { return QStringList{QStringLiteral("127.0.0.1")}; };
    link->udp.listen = std::chrono::milliseconds(200);
    result.restaurantLink = link;
    const QString base = api.baseUrl();
    // The address is captured by value because the function outlives this call. An ill-formed
    // subdomain still gives nullopt, as there is no account address for it.
    result.baseUrlFor = [base](const QString &subdomain) -> std::optional<QString> {
        if (!Validators::isValidSubdomain(subdomain)) return std::nullopt;
        return base;
    };
    return result;
}

void ShellFixture::start() {
    shell = valueOf(AppShell::start(setup()));
    shell->window().resize(1100, 720);
    shell->window().show();
}

bool ShellFixture::waitForRoute(const std::string &path) {
    // qWaitFor runs the event loop while it polls, so navigation can go on, and it returns as soon
    // as the path matches; the 30 s are only the upper bound.
    return QTest::qWaitFor([&] { return shell->router().location() == path; }, 30000);
}

void ShellFixture::seedAccount() {
    finish(storage->saveAccount(api.baseUrl(), QStringLiteral("shop")));
}

void ShellFixture::seedCashierSession() {
    seedAccount();
    const QString token = QStringLiteral("user-token-seeded");
    tenant->userTokens.insert(token);
    finish(storage->saveCashierToken(token));
    finish(storage->saveAppSession(AppSession::fromJson(tenant->sessionJson())));
}

QString ShellFixture::databasePath() const {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') +
           QLatin1String(DatabaseLocation::kFileName);
}

void ShellFixture::shoot(const QString &name, int narrowWidth, const QString &area, const std::function<bool()> &ready) {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/") + area;
    QDir().mkpath(folder);
    KeluApp &window = shell->window();
    LocaleController &locale = *shell->services().localeController;
    const AppLanguage before = locale.value();
    const QSize size = window.size();
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        finish(locale.setLanguage(language));
        for (const auto &[form, width, height] :
             {std::tuple{"wide", 1280, 800}, std::tuple{"narrow", narrowWidth, 760}}) {
            window.resize(width, height);
            if (ready) {
                // An expectation, not an assertion: a page that never loads fails the test but is
                // still pictured, and the language and size are still put back at the end.
                EXPECT_TRUE(pumpUntil(ready)) << name.toStdString() << " never became ready";
            }
            // Layouts that change with the width ask again after each pass: let them settle.
            for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
            // One arg call fills all four places in a single pass, so a percent sign in the name
            // is not taken for a place marker.
            window.grab().save(QStringLiteral("%1/%2-%3-%4.png")
                                   .arg(folder, name, language.code(), QLatin1String(form)));
        }
    }
    finish(locale.setLanguage(before));
    window.resize(size);
}

}  // namespace kelu
