/*
 * Checks how the theme controller starts from stored device settings and how it changes them. The
 * controller takes its mode from storage when it is built. A change through setMode shows in
 * mode() and in the changed signal first, and the stored settings follow. Each test has its own
 * temporary directory, and the storage opened in it reads and writes one preferences file there.
 */
#include "core/models/device_settings.h"
#include "core/services/memory_secure_store.h"
#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "core/theme/theme_controller.h"
#include "support/wait_outcome.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelu {

namespace {

class ThemeControllerTest : public ::testing::Test {
protected:
    std::shared_ptr<StorageService> openStorage() {
        // Every call opens the same file in the test's directory, so a later storage sees what an
        // earlier one wrote. The secure store is new and empty each time.
        return valueOf(StorageService::create(
            PreferenceStore::open(_dir.filePath(QStringLiteral("prefs.json"))),
            std::make_unique<MemorySecureStore>()));
    }
    std::shared_ptr<StorageService> storageWithTheme(const std::string &theme) {
        auto storage = openStorage();
        DeviceSettings settings;
        settings.theme = theme;
        // Waiting here matters: the settings must be written before a controller reads them. In
        // the table test each row overwrites the theme of the row before.
        valueOf(storage->saveDeviceSettings(settings));
        return storage;
    }

    QTemporaryDir _dir;
};

} // namespace

TEST_F(ThemeControllerTest, InitialModeIsDarkOnlyWhenTheStoredSettingsSayDark) {
    EXPECT_EQ(ThemeController(*openStorage()).mode(), ThemeMode::Light) << "nothing stored";
    struct Case {
        std::string stored;
        ThemeMode expected;
    };
    // The match is exact and case-sensitive, so "Dark" counts as unknown and gives light, as do
    // "system" and the empty text.
    for (const Case &c : {Case{"dark", ThemeMode::Dark}, Case{"light", ThemeMode::Light},
                          Case{"system", ThemeMode::Light}, Case{"Dark", ThemeMode::Light},
                          Case{"", ThemeMode::Light}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ThemeController(*storageWithTheme(c.stored)).mode(), c.expected);
    }
}

TEST_F(ThemeControllerTest, SetModeNotifiesAndStoresOnlyRealChanges) {
    auto storage = openStorage();
    ThemeController controller(*storage);
    QSignalSpy spy(&controller, &ObservableSignals::changed);

    // Light is already the starting mode, so this call must neither signal nor write.
    valueOf(controller.setMode(ThemeMode::Light));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(QFile::exists(_dir.filePath(QStringLiteral("prefs.json")))) << "nothing written";

    valueOf(controller.setMode(ThemeMode::Dark));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(controller.mode(), ThemeMode::Dark);
    EXPECT_EQ(storage->deviceSettings().theme, "dark");

    // The system mode is kept for the run and stored as light.
    valueOf(controller.setMode(ThemeMode::System));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(controller.mode(), ThemeMode::System);
    EXPECT_EQ(storage->deviceSettings().theme, "light");

    // A new run starts from what was stored.
    EXPECT_EQ(ThemeController(*storage).mode(), ThemeMode::Light);
}

TEST_F(ThemeControllerTest, ObserversSeeTheNewModeBeforeTheWriteCompletes) {
    auto storage = openStorage();
    ThemeController controller(*storage);
    std::optional<ThemeMode> seen;
    QObject::connect(&controller, &ObservableSignals::changed,
                     [&] { seen = controller.mode(); });
    // The task is held, not waited for, so the line after it looks at the state while the write
    // may still be under way.
    auto task = controller.setMode(ThemeMode::Dark);
    EXPECT_EQ(seen, ThemeMode::Dark);
    // The write is finished before the test ends, because the task still uses the controller and
    // storage declared above.
    valueOf(std::move(task));
}

}  // namespace kelu
