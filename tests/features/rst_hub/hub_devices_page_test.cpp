// The hub's devices screen over a real database file: a list that could not be read (its table
// renamed away) says so with a retry instead of showing no devices; the retry, the table back,
// shows that no device is paired, and a device written afterwards is listed without a reload.
#include "../../data/db/db_test_support.h"

#include "features/rst_hub/hub_devices_page.h"
#include "rst_kit/rst_load_failure.h"

#include "core/l10n/lan_strings.h"
#include "core/l10n/text_table.h"
#include "data/db/app_database.h"
#include "data/db/tables/restaurant/staff_device_tables.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace kelu {

namespace {

class HubDevicesScreenTest : public DbTest {
protected:
    void rename(const char *from, const char *to) {
        const QString sql = QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QLatin1String(from), QLatin1String(to));
        await(db().run([sql](DbConnection &c) { c.execute(sql); }));
    }
};

}  // namespace

TEST_F(HubDevicesScreenTest, AListThatCouldNotBeReadSaysSoAndItsRetryReadsItThenFollowsTheTable) {
    const LanStrings &strings = LanStrings::of(TextTable::current());
    // The schema first, then the devices' table away.
    await(db().run([](DbConnection &c) { return AppDatabase::rstDevices().select(c).size(); }));
    rename("rst_devices", "rst_devices_away");
    HubDevicesServices services;
    services.database = &db();
    services.ownDeviceUuid = QStringLiteral("own-till");
    HubDevicesPage screen(services);
    screen.resize(800, 600);
    screen.show();
    auto *failure = qobject_cast<RstLoadFailure *>(screen.failureView());
    ASSERT_NE(failure, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return failure->isVisibleTo(&screen); }, 30000));
    EXPECT_EQ(failure->findChild<QLabel *>(QStringLiteral("hubDevicesFailureTitle"))->text(), strings[QStringLiteral("devices_load_failed")]);
    EXPECT_FALSE(failure->textLabel()->text().isEmpty());
    QLabel *empty = screen.findChild<QLabel *>(QStringLiteral("hubDevicesEmpty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->isVisibleTo(&screen));
    EXPECT_TRUE(screen.hubOffBanner()->isVisibleTo(&screen)) << "the banners stay above a failed list";

    rename("rst_devices_away", "rst_devices");
    QTest::mouseClick(failure->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return empty->isVisibleTo(&screen); }, 30000));
    EXPECT_EQ(empty->text(), strings[QStringLiteral("no_devices")]);
    EXPECT_FALSE(failure->isVisibleTo(&screen));
    EXPECT_TRUE(screen.rows().empty());

    // A device paired now is listed; this till's own row never is.
    await(db().run([](DbConnection &c) {
        AppDatabase::rstDevices().insert(c, RstDevicesCompanion::insert(QStringLiteral("own-till"), {}));
        AppDatabase::rstDevices().insert(
            c, RstDevicesCompanion::insert(QStringLiteral("b2f0c0de-0000-4000-8000-000000000001"),
                                           {.name = QStringLiteral("Bar tablet"), .deviceRole = QStringLiteral("waiter")}));
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.rows().size() == 1 && screen.rows()[0]->isVisibleTo(&screen); }, 30000));
    EXPECT_FALSE(empty->isVisibleTo(&screen));
    EXPECT_EQ(screen.rows()[0]->findChild<QLabel *>(QStringLiteral("hubDeviceName"))->text(), QStringLiteral("Bar tablet"));
}

}  // namespace kelu
