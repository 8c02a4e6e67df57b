/*
 * Checks how the interface language is picked at start, switched while running and stored.
 * Building a controller takes the stored code or, with none stored, the system language, and
 * applies it to the texts, the language code and the layout direction without writing. Choosing
 * another language first switches that shared state, then listeners see it, and it is saved under
 * two settings in the preferences file. The tests use a real file in a temporary folder, so
 * opening the storage again shows what was truly persisted.
 */
#include "core/i18n/current_language_code.h"
#include "core/i18n/locale_controller.h"
#include "core/l10n/home_texts.h"
#include "core/l10n/text_table.h"
#include "core/models/device_settings.h"
#include "core/services/memory_secure_store.h"
#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "support/wait_outcome.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelu {

namespace {

// The tests change global state, so the fixture holds the earlier values as members. It is
// constructed anew for each test, which gives each one its own folder too.
class LocaleControllerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(_tmp.isValid()); }
    // The controller switches process-wide state; the other tests of the program find it as
    // they left it.
    void TearDown() override {
        TextTable::use(_texts);
        setCurrentLanguageCode(_code);
        QLocale::setDefault(_locale);
        QGuiApplication::setLayoutDirection(_direction);
    }

    QString prefsPath() const { return _tmp.path() + QStringLiteral("/prefs/preferences.json"); }

    // A storage service over a real preferences file; reopening reads what was persisted.
    std::shared_ptr<StorageService> openStorage() {
        // The folder is made here on each opening, but the preferences file is not: some tests
        // rely on it being absent until something is saved.
        QDir().mkpath(_tmp.path() + QStringLiteral("/prefs"));
        // The secure store is a new one in memory each time, so between two openings only the
        // preferences file carries anything over.
        return valueOf(StorageService::create(PreferenceStore::open(prefsPath()),
                                                     std::make_unique<MemorySecureStore>()));
    }

    // Saves the code before a controller exists, as if an earlier run had chosen it.
    std::shared_ptr<StorageService> storageWithUiLanguage(const QString &code) {
        auto storage = openStorage();
        valueOf(storage->saveUiLanguage(code));
        return storage;
    }

    QTemporaryDir _tmp;
    // These initializers run when the fixture is constructed, before the test body can build a
    // controller, so they hold the state to go back to. Moving them after a controller is built
    // would save the switched values instead.
    const AppLanguage _texts = TextTable::current();
    const QString _code = currentLanguageCode();
    const QLocale _locale;
    const Qt::LayoutDirection _direction = QGuiApplication::layoutDirection();
};

}  // namespace

TEST_F(LocaleControllerTest, WithNothingStoredTheSystemLanguageDecidesAmongTheOfferedOnes) {
    struct Case {
        const char *system;
        AppLanguage expected;
    };
    // Only the language part of the system locale counts: en_US and en_GB both give English,
    // although the exact code lookup would refuse "en_US". Languages that are not offered, Hebrew
    // among them, give Arabic.
    const Case cases[] = {{"en_US", AppLanguage::en}, {"en_GB", AppLanguage::en},
                          {"ar_SA", AppLanguage::ar}, {"fr_FR", AppLanguage::ar},
                          {"he_IL", AppLanguage::ar}, {"C", AppLanguage::ar}};
    auto storage = openStorage();
    for (const Case &c : cases) {
        // Each turn builds a new controller over the same storage. That works only because
        // building one stores nothing; otherwise the first choice would decide the later cases.
        LocaleController controller(*storage, QLocale(QString::fromLatin1(c.system)));
        EXPECT_EQ(controller.value(), c.expected) << c.system;
        EXPECT_EQ(currentLanguageCode(), controller.value().code()) << c.system;
        EXPECT_EQ(TextTable::current(), c.expected) << c.system;
    }
    EXPECT_FALSE(storage->uiLanguage().has_value()) << "building the controller writes nothing";
    EXPECT_FALSE(QFile::exists(prefsPath()));
}

TEST_F(LocaleControllerTest, TheStoredChoiceWinsAndAnUnofferedOneReadsAsArabicUntouched) {
    {
        auto storage = storageWithUiLanguage("en");
        // The system locale is Arabic here, so English can only come from the stored code.
        LocaleController controller(*storage, QLocale("ar_SA"));
        EXPECT_EQ(controller.value(), AppLanguage::en);
        EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    }
    for (const char *stored : {"he", "EN", ""}) {
        auto storage = storageWithUiLanguage(QString::fromLatin1(stored));
        // The system locale is English, so Arabic shows that a stored code which is not offered
        // does not fall through to the system language.
        LocaleController controller(*storage, QLocale("en_US"));
        EXPECT_EQ(controller.value(), AppLanguage::ar) << stored;
        EXPECT_EQ(HomeTexts::appName(), QStringLiteral("قيلو")) << stored;
        EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft) << stored;
        // The fallback is not written back, so the stored code survives the start.
        EXPECT_EQ(storage->uiLanguage(), QString::fromLatin1(stored)) << "left as stored";
    }
}

TEST_F(LocaleControllerTest, ChoosingTheCurrentLanguageWritesAndAnnouncesNothing) {
    auto storage = openStorage();
    LocaleController controller(*storage, QLocale("ar_EG"));
    int changes = 0;
    QObject::connect(&controller, &ObservableSignals::changed, [&] { ++changes; });
    // The system locale has already made Arabic the current language, so this call has nothing to
    // switch: no signal, no stored value and no file.
    valueOf(controller.setLanguage(AppLanguage::ar));
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(storage->uiLanguage().has_value());
    EXPECT_FALSE(QFile::exists(prefsPath()));
}

TEST_F(LocaleControllerTest, SwitchingToEnglishSwitchesEverythingBeforeListenersAndPersists) {
    auto storage = openStorage();
    LocaleController controller(*storage, QLocale("ar_EG"));
    ASSERT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);

    // A listener rebuilding on the change already sees the new texts, code and direction.
    int changes = 0;
    QString seenName, seenCode;
    // Starts as right to left so that the later check can pass only if the listener ran and saw
    // the new direction.
    Qt::LayoutDirection seenDirection = Qt::RightToLeft;
    QObject::connect(&controller, &ObservableSignals::changed, [&] {
        ++changes;
        seenName = HomeTexts::appName();
        seenCode = currentLanguageCode();
        seenDirection = QGuiApplication::layoutDirection();
    });

    valueOf(controller.setLanguage(AppLanguage::en));
    // Texts, code, direction and settings all change, yet listeners are told once.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seenName, "Kelu");
    EXPECT_EQ(seenCode, "en");
    EXPECT_EQ(seenDirection, Qt::LeftToRight);
    EXPECT_EQ(controller.locale().language(), QLocale::English);
    EXPECT_EQ(storage->uiLanguage(), QStringLiteral("en"));
    // The choice is kept in two places, the interface language and the language field of the
    // device settings, and both must agree.
    EXPECT_EQ(storage->deviceSettings().language, "en");

    // Persisted: a fresh start from the same file comes up in English.
    storage.reset();
    auto reopened = openStorage();
    EXPECT_EQ(reopened->uiLanguage(), QStringLiteral("en"));
    EXPECT_EQ(reopened->deviceSettings().language, "en");
    // The system locale is still Arabic, so English here has to come from the file.
    LocaleController restarted(*reopened, QLocale("ar_EG"));
    EXPECT_EQ(restarted.value(), AppLanguage::en);

    // Switching back overwrites both stored values; Arabic is saved as a choice and not expressed
    // by removing the entry.
    valueOf(restarted.setLanguage(AppLanguage::ar));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(currentLanguageCode(), "ar");
    EXPECT_EQ(reopened->uiLanguage(), QStringLiteral("ar"));
    EXPECT_EQ(reopened->deviceSettings().language, "ar");
}

TEST_F(LocaleControllerTest, AFailedWriteFailsTheSwitchButTheInterfaceStaysSwitched) {
    auto storage = openStorage();
    LocaleController controller(*storage, QLocale("ar_EG"));
    // A plain file takes the place of the preferences' folder: nothing can be written there.
    const QString folder = _tmp.path() + QStringLiteral("/prefs");
    // The folder has to go first, since a file cannot be created under the name of an existing
    // folder.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // The outcome carries the failure as an exception pointer instead of throwing it here, so the
    // test can look at the state afterwards.
    const auto outcome = waitOutcome(controller.setLanguage(AppLanguage::en));
    // Must stop the test on failure, because rethrowing a null exception pointer is undefined.
    ASSERT_TRUE(outcome.exception);
    EXPECT_THROW(std::rethrow_exception(outcome.exception), PreferenceStoreError);
    // The switch in memory comes before the write and is not rolled back, so the interface runs in
    // English while the caller learns that saving failed.
    EXPECT_EQ(controller.value(), AppLanguage::en);
    EXPECT_EQ(currentLanguageCode(), "en");
    EXPECT_EQ(TextTable::current(), AppLanguage::en);
    // The second write is not attempted after the first failed.
    EXPECT_EQ(storage->deviceSettings().language, "ar");
}

}  // namespace kelu
