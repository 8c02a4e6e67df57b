/*
 * Checks that the service accessors fail while no bundle is installed, and that an
 * AppServicesScope makes them hand out its bundle's own objects until the scope ends. Scopes nest:
 * leaving an inner one brings back the bundle of the outer. Addresses are compared, not values, so
 * an accessor that returned a copy would fail the tests.
 */
#include "core/i18n/locale_controller.h"
#include "shell/app_services_provider.h"
#include "core/services/memory_secure_store.h"
#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "core/theme/theme_controller.h"
#include "support/wait_outcome.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace kelu {

namespace {

// The accessor must throw this type with this text. A normal return is reported by the line after
// the call, and a different exception leaves the helper and fails the calling test.
void expectNotOverridden(const std::function<void()> &read) {
    try {
        read();
        ADD_FAILURE() << "no failure without an installed bundle";
    } catch (const AppServicesNotInstalled &e) {
        EXPECT_STREQ(e.what(), "appServicesProvider not overridden");
    }
}

} // namespace

TEST(AppServicesProviderTest, EveryAccessorFailsWithoutAnInstalledBundle) {
    expectNotOverridden([] { appServicesProvider(); });
    expectNotOverridden([] { storageProvider(); });
    expectNotOverridden([] { themeControllerProvider(); });
    expectNotOverridden([] { localeControllerProvider(); });
}

TEST(AppServicesProviderTest, ScopeHandsOutTheBundlesOwnServicesUntilItEnds) {
    QTemporaryDir dir;
    auto storage = valueOf(
        StorageService::create(PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json"))),
                               std::make_unique<MemorySecureStore>()));
    const AppServices services = buildCoreServices(storage);
    ASSERT_TRUE(services.themeController);
    ASSERT_TRUE(services.localeController);
    {
        const AppServicesScope scope(services);
        EXPECT_EQ(&appServicesProvider(), &services);
        EXPECT_EQ(&storageProvider(), storage.get());
        EXPECT_EQ(&storageProvider(), &storageProvider());
        EXPECT_EQ(&themeControllerProvider(), services.themeController.get());
        EXPECT_EQ(&localeControllerProvider(), services.localeController.get());

        // An inner scope replaces the bundle only while it lasts.
        const AppServices other;
        {
            const AppServicesScope inner(other);
            EXPECT_EQ(&appServicesProvider(), &other);
            // The empty bundle has no storage, so the accessor throws rather than falling back to
            // the outer bundle's storage.
            EXPECT_THROW(storageProvider(), std::logic_error);
        }
        EXPECT_EQ(&appServicesProvider(), &services);
    }
    expectNotOverridden([] { storageProvider(); });
}

}  // namespace kelu
