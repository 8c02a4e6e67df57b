// The sign-in pages: the account setup and the sign-in, before a session.
#include "core/services/storage_service.h"
#include "data/services/lan_enrollment.h"
#include "features/sign_in/account_setup_page.h"
#include "features/sign_in/intro_texts.h"
#include "features/sign_in/login_page.h"
#include "features/sign_in/sign_up_texts.h"
#include "presentation/navigation/device_mode.h"
#include "presentation/navigation/page_registry.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/session_controller.h"

namespace kelu::features::sign_in {

namespace {

// Marks this computer as a LAN terminal; the router then shows only the device screen.
QCoro::Task<void> enrolOffline(std::shared_ptr<StorageService> storage) {
    // The storage comes in by value, so the coroutine's own copy keeps it alive until the
    // enrolment has ended, even when the page that asked is gone.
    co_await LanEnrollment::enrollOffline(*storage);
}

// The mode is turned on after the enrolment has finished; if that throws, the mode stays as it
// was.
QCoro::Task<void> enrolAsLanTerminal(std::shared_ptr<StorageService> storage, DeviceMode *mode) {
    co_await LanEnrollment::enrollOffline(*storage);
    mode->set(true);
}

QWidget *accountSetupPage(const PageContext &context) {
    // Without device services there is nothing to build the page from, and the caller gets null.
    if (!context.device) return nullptr;
    const DeviceServices &device = *context.device;
    AccountSetupScreenSetup setup;
    setup.auth = device.auth.get();
    setup.client = device.apiClient;
    setup.locale = device.locale.get();
    setup.theme = device.theme.get();
    // The callbacks run long after this function has returned, so they take copies of the pointers
    // and not the local reference `device`.
    SessionController *session = device.sessionController;
    setup.accountConfigured = [session] { session->accountConfigured(); };
    std::shared_ptr<StorageService> storage = device.storage;
    DeviceMode *mode = device.deviceMode;
    setup.lanTerminal = [storage, mode] { return enrolAsLanTerminal(storage, mode); };
    setup.webOrigin = device.webOrigin;
    return new AccountSetupPage(std::move(setup));
}

QWidget *loginPage(const PageContext &context) {
    if (!context.device) return nullptr;
    const DeviceServices &device = *context.device;
    LoginScreenSetup setup;
    setup.session = device.sessionController;
    setup.locale = device.locale.get();
    setup.theme = device.theme.get();
    setup.client = device.apiClient;
    std::shared_ptr<StorageService> storage = device.storage;
    // The name is read once, while the page is built; the secrets notice below is taken only when
    // the page asks for it.
    setup.rememberedUsername = storage->rememberedUsername();
    setup.pairDevice = [storage] { return enrolOffline(storage); };
    setup.takeSecretsNotice = [storage] { return storage->takeSecretsNotice(); };
    DeviceMode *mode = device.deviceMode;
    // Here the mode is a callback apart from pairDevice, whereas the account setup page does both
    // steps in one task.
    setup.deviceModeOn = [mode] { mode->set(true); };
    setup.webOrigin = device.webOrigin;
    return new LoginPage(std::move(setup));
}

}  // namespace

// Passes the builders as function pointers; a page is made only when one of them is called with a
// context.
void registerPages(PageRegistry &registry) {
    registry.addTexts("IntroTexts", IntroTexts::table());
    registry.addTexts("SignUpTexts", SignUpTexts::table());
    registry.addPage(std::string(Routes::setup), RouteKind::accountSetup, &accountSetupPage);
    registry.addPage(std::string(Routes::login), RouteKind::login, &loginPage);
}

}  // namespace kelu::features::sign_in
