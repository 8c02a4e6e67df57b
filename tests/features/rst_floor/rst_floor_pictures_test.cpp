// Pictures of table service for a person to look at, under build/screens/rst_floor: the floor of
// the demo restaurant in grid mode (the hall) and in layout mode (the terrace), the session
// screen of a table with a bill, each in Arabic and English, wide and narrow; and floor maps of
// 200 tables in both modes, in both themes.
#include "rst_floor_fixture.h"

#include "../../presentation/kit/picture_language.h"

#include "core/i18n/locale_controller.h"
#include "core/theme/app_theme.h"

#include <QDir>
#include <QVBoxLayout>

namespace kelu {

namespace {

// KELU_BUILD_DIR must be a string literal, since the compiler joins it to the path beside it.
// mkpath makes missing parents and also succeeds when the folder is there, so both tests can call
// this in either order.
QString pictureFolder() {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/rst_floor");
    QDir().mkpath(folder);
    return folder;
}

// One pass may post new events, such as a layout request or a repaint, so several passes let them
// run before a grab. It doesn't wait for data still on its way; the tests use eventually for that.
void settle() {
    for (int pass = 0; pass < 6; ++pass) QCoreApplication::processEvents();
}

// Every field comes from n alone, so two runs draw the same tables. With placed false no table
// gets a position, and the map is then expected to stay in grid mode.
std::vector<RstFloorTable> manyTables(bool placed) {
    const char *statuses[] = {"AVAILABLE", "OCCUPIED", "ORDERING", "WAITING_PAYMENT", "CHECKOUT", "CLEANING", "RESERVED",
                              "OUT_OF_SERVICE"};
    std::vector<RstFloorTable> out;
    for (int n = 1; n <= 200; ++n) {
        RstFloorTable t;
        t.id = n;
        t.number = QString::number(n);
        t.capacity = 2 + n % 5;
        // The remainder walks the eight statuses, 25 tables each: table 1 is OCCUPIED, table 7
        // OUT_OF_SERVICE, table 8 AVAILABLE. The status has to be set before the checks below,
        // which decide what else the table carries.
        t.status = rstTableStatusOf(QString::fromLatin1(statuses[n % 8]));
        t.shape = n % 3 == 0 ? RstTableShape::round : RstTableShape::rect;
        if (t.busy()) {
            t.sessionUuid = QStringLiteral("s%1").arg(n);
            t.guestCount = 2 + n % 3;
            t.total = 40.5 + n;
            t.hasReady = n % 5 == 0;
            t.inKitchen = n % 7 == 0;
        }
        if (t.status == RstTableStatus::reserved) {
            t.reservationUuid = QStringLiteral("r%1").arg(n);
            t.reservationName = QStringLiteral("Noor");
            t.reservedAt = QStringLiteral("2026-12-16T19:05:00");
        }
        if (placed) {
            // Twenty columns by ten rows, with 30 between cards both ways (140 - 110 and 120 -
            // 90). Table 21 starts the second row at x 30, y 150; table 200 ends at 2800 by 1200,
            // well past the 1280 by 800 host.
            t.x = 30 + 140 * ((n - 1) % 20);
            t.y = 30 + 120 * ((n - 1) / 20);
            t.w = 110;
            t.h = 90;
            t.rotation = n % 9 == 0 ? 20 : 0;
        }
        out.push_back(t);
    }
    return out;
}

}  // namespace

TEST_F(RstFloorTest, PicturesOfTheFloorAndTheSessionScreen) {
    openFloor();
    waitForMenu();
    // Table 5 with two orders, one of them sent, and an item discount on the bill.
    const Json session = send("OPEN_SESSION", Json{{"table_id", 105}, {"guest_count", 3}});
    const QString uuid = QString::fromStdString(session["uuid"].get<std::string>());
    // The second argument tells the sent order from the one left unsent. Each call adds two items,
    // hence the four awaited on the session screen below.
    order(uuid, true);
    const Json second = order(uuid, false);
    (void)second;
    send("OPEN_SESSION", Json{{"table_id", 108}, {"guest_count", 2}});
    send("MARK_TABLE_CLEAN", Json{{"table_id", 110}});
    const QString folder = pictureFolder();
    KeluApp &window = shell->window();
    LocaleController &locale = *shell->services().localeController;
    // Kept so that the last step can put the language back after both rounds have changed it.
    const AppLanguage before = locale.value();
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        finish(locale.setLanguage(language));
        // The floor shows what was sent: table 8's session too, the last one opened.
        ASSERT_TRUE(eventually([&] {
            if (!floorScreen() || !floorScreen()->floor()) return false;
            for (const RstFloorTable &table : floorScreen()->floor()->tables)
                if (table.id == 108) return table.sessionUuid.has_value();
            return false;
        }));
        for (const auto &[form, width, height] : {std::tuple{"wide", 1280, 800}, std::tuple{"narrow", 420, 760}}) {
            window.resize(width, height);
            settle();
            // The hall's twelve tables. The narrow round meets them too because the wide round
            // ends by going back to area 1.
            ASSERT_TRUE(eventually([&] { return floorScreen()->map()->tables().size() == 12u; }));
            settle();
            window.grab().save(QStringLiteral("%1/floor-grid-%2-%3.png").arg(folder, language.code(), QLatin1String(form)));
            floorScreen()->selectArea(2);
            settle();
            EXPECT_TRUE(floorScreen()->map()->layoutMode());
            window.grab().save(QStringLiteral("%1/floor-layout-%2-%3.png").arg(folder, language.code(), QLatin1String(form)));
            // Back to the hall, where the next width counts its tables and where the tap on table
            // 5 finds a card.
            floorScreen()->selectArea(1);
            settle();
        }
        // The loop above leaves the window at 420 by 760, so it is widened again before the tap.
        window.resize(1280, 800);
        settle();
        tapTable(QStringLiteral("5"));
        RstSessionPage *screen = sessionShown();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(eventually([&] { return itemsOf(*screen->detail()).size() == 4; }));
        for (const auto &[form, width, height] : {std::tuple{"wide", 1280, 800}, std::tuple{"narrow", 420, 760}}) {
            window.resize(width, height);
            settle();
            window.grab().save(QStringLiteral("%1/session-%2-%3.png").arg(folder, language.code(), QLatin1String(form)));
        }
        // The next language starts from the floor, so the session screen can't stay on top of it.
        RstScreenStack::closeScreen(screen);
        settle();
    }
    finish(locale.setLanguage(before));
}

// Eight pictures: two languages, two themes, two modes. The map stands alone in a bare host here,
// with made-up tables and no restaurant behind it.
TEST(RstFloorPictures, TwoHundredTablesInGridAndLayoutMode) {
    const QString folder = pictureFolder();
    PictureLanguage keep;
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            // Set before the theme is built and before RstStrings::current() is read below, so
            // that the words and the theme of a picture agree.
            PictureLanguage::use(language);
            const AppTheme theme = dark ? AppTheme::dark(language) : AppTheme::light(language);
            for (const bool placed : {false, true}) {
                QWidget host;
                theme.applyTo(&host);
                auto *layout = new QVBoxLayout(&host);
                layout->setContentsMargins(0, 0, 0, 0);
                auto *map = new RstFloorMap({});
                // The layout makes the map a child of host, which deletes it at the end of each
                // round; nothing else frees it.
                layout->addWidget(map);
                host.resize(1280, 800);
                host.show();
                map->setTables(manyTables(placed), QString(), QStringLiteral("₪"), RstStrings::current());
                settle();
                EXPECT_EQ(map->layoutMode(), placed);
                host.grab().save(QStringLiteral("%1/map-200-%2-%3-%4.png")
                                     .arg(folder, placed ? QStringLiteral("layout") : QStringLiteral("grid"), language.code(),
                                          dark ? QStringLiteral("dark") : QStringLiteral("light")));
            }
        }
    }
}

}  // namespace kelu
