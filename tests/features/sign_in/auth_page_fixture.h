// The fixture of the screens before a session, built directly (no router): the tenant stand-in
// with the device routes and the vendor's web service, the storage, AuthService, and the
// language and theme controllers over that storage.
#pragma once

#include "data/services/device_services_fixture.h"
#include "support/vendor_web_routes.h"

#include "core/i18n/locale_controller.h"
#include "core/theme/theme_controller.h"
#include "shell/app_services.h"

namespace kelu {

class AuthScreenFixture : public DeviceServicesFixture {
protected:
    void SetUp() override {
        DeviceServicesFixture::SetUp();
        vendor = std::make_shared<VendorWeb>();
        installVendorWebRoutes(api, vendor);
        core = buildCoreServices(storage);
        finish(core.localeController->setLanguage(AppLanguage::en));
    }

    LocaleController &locale() { return *core.localeController; }
    ThemeController &theme() { return *core.themeController; }

    std::shared_ptr<VendorWeb> vendor;
    AppServices core;
};

}  // namespace kelu
