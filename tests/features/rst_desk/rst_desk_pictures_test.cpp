// Pictures of the desk screens for a person to look at, under build/screens/rst_desk: the
// reservations, deliveries, QR inbox, reports and live monitor of the demo restaurant, each in
// Arabic and English, wide and narrow, light and dark; every text they show reads on its ground.
#include "rst_desk_fixture.h"

#include "../../presentation/kit/picture_language.h"
#include "support/demo_tenant_rst_desk.h"
#include "support/text_contrast.h"

#include "core/i18n/current_language_code.h"
#include "core/l10n/lan_strings.h"
#include "features/rst_desk/deliveries_page.h"
#include "features/rst_desk/reservation_form.h"
#include "features/rst_desk/qr_inbox_page.h"
#include "features/rst_desk/reservations_page.h"
#include "features/rst_desk/restaurant_reports_page.h"
#include "features/rst_desk/rst_live_page.h"
#include "restaurant/hub/rst_engine.h"
#include "restaurant/sync/rst_qr_puller.h"

#include <QDir>
#include <QLineEdit>
#include <QTimeEdit>

namespace kelu {

namespace {

// Gives the folder the pictures go into, creating it with missing parents on the first run. The
// result of mkpath is not looked at here: a folder that cannot be made shows up later, when saving
// a picture fails its expectation.
QString deskPictureFolder() {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/rst_desk");
    QDir().mkpath(folder);
    return folder;
}

}  // namespace

TEST_F(RstDeskTest, PicturesOfTheDeskScreens) {
    openFloor();
    waitForMenu();
    // The demo's evening: its reservations and QR requests, and two delivery orders on their way.
    addDemoRestaurantDesk(*demo.restaurant);
    // As the configuration pull hands them to the hub: the cloud's "BOOKED" waits for a confirmation.
    Json book = demo.restaurant->reservations;
    // The book is a value of its own, so turning "BOOKED" into "PENDING" here leaves the demo
    // tenant's reservations as they were.
    for (Json &reservation : book)
        if (reservation["status"] == "BOOKED") reservation["status"] = "PENDING";
    finish(hub().engine().applyCloudReservations(book));
    (void)valueOf(hub().qrPuller().pullOnce());
    // The pull's own result is dropped above; what counts is that the hub's gateway lists both
    // requests before a screen is built, or the inbox could be pictured empty.
    ASSERT_TRUE(eventually([&] { return valueOf(hub().gateway().pendingQrRequests()).size() == 2; }));
    // Two delivery orders in different states: Huda's stays as it was created and sent, Karim's is
    // moved on to "CONFIRMED".
    for (const char *name : {"Huda", "Karim"}) {
        const Json made = send("CREATE_ORDER", Json{{"order_type", "DELIVERY"},
                                                    {"send", true},
                                                    {"customer_name", name},
                                                    {"customer_mobile", "0529998877"},
                                                    {"items", Json::array({{{"product_id", "2"}, {"qty", 2}}})}});
        // The name is a plain char pointer; wrapping it in std::string compares the text instead
        // of the addresses.
        if (std::string(name) == "Karim")
            send("UPDATE_DELIVERY_STATUS", Json{{"order_uuid", made["order_uuid"]}, {"status", "CONFIRMED"}});
    }

    const QString folder = deskPictureFolder();
    PictureLanguage scope;
    // The loop sets the language code separately from PictureLanguage, so the old code is kept
    // here and put back after the last picture.
    const QString before = currentLanguageCode();
    struct Shot {
        const char *name;
        std::function<QWidget *(RstDeskDeps)> make;
    };
    // The name becomes part of the picture's file name. Each maker returns a bare new widget, and
    // the loop takes ownership of it.
    const std::vector<Shot> shots = {
        {"reservations", [](RstDeskDeps d) { return new ReservationsPage(std::move(d)); }},
        {"deliveries", [](RstDeskDeps d) { return new DeliveriesPage(std::move(d)); }},
        {"incoming", [](RstDeskDeps d) { return new QrInboxPage(std::move(d)); }},
        {"reports", [](RstDeskDeps d) { return new RestaurantReportsPage(std::move(d)); }},
        {"live", [](RstDeskDeps d) { return new RstLivePage(std::move(d)); }},
    };
    // Two languages by two themes by five screens by two sizes make 40 pictures; the reservation
    // form adds one for each language and theme, so 44 in all.
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            PictureLanguage::use(language, dark);
            setCurrentLanguageCode(language.code());
            for (const Shot &shot : shots) {
                for (const auto &[form, width, height] : {std::tuple{"wide", 1280, 800}, std::tuple{"narrow", 420, 760}}) {
                    // The deps are moved into the screen, so each picture needs fresh ones. They
                    // still share one recording gateway, which the fixture makes on first use.
                    RstDeskDeps deps = recordedDeps();
                    deps.currency = [] { return QStringLiteral("₪"); };
                    // Deleted at the end of each round, so this screen must not also go into the
                    // fixture's owned list, which TearDown deletes.
                    std::unique_ptr<QWidget> screen(shot.make(std::move(deps)));
                    screen->resize(width, height);
                    screen->show();
                    // Each screen's first read, then its layout settled.
                    const auto settled = [&] {
                        // QWidget has no loads(), so the screen is tried as each page type in
                        // turn. A new page in the table needs a line here too, or the wait ends in
                        // the false below and fails with the shot's name.
                        if (auto *s = qobject_cast<ReservationsPage *>(screen.get())) return s->loads() > 0;
                        if (auto *s = qobject_cast<DeliveriesPage *>(screen.get())) return s->loads() > 0;
                        if (auto *s = qobject_cast<QrInboxPage *>(screen.get())) return s->loads() > 0;
                        if (auto *s = qobject_cast<RestaurantReportsPage *>(screen.get())) return s->loads() > 0;
                        if (auto *s = qobject_cast<RstLivePage *>(screen.get())) return s->loads() > 0;
                        return false;
                    };
                    ASSERT_TRUE(eventually(settled)) << shot.name;
                    // Handling layout events can post further ones, so several rounds run before
                    // the grab.
                    for (int pass = 0; pass < 6; ++pass) QCoreApplication::processEvents();
                    const QString file = QStringLiteral("%1/%2-%3-%4-%5.png")
                                             .arg(folder, QLatin1String(shot.name), language.code(), QLatin1String(form),
                                                  PictureLanguage::themeName(dark));
                    EXPECT_TRUE(screen->grab().save(file)) << file.toStdString();
                    // Compared with an empty list rather than tested for emptiness, so a failure
                    // prints the texts that do not read.
                    EXPECT_EQ(unreadableTexts(screen.get()), std::vector<std::string>()) << file.toStdString();
                }
            }
            // The new reservation's form, as the reservations screen opens it.
            QWidget host;
            host.resize(1280, 800);
            // Declared after its host and therefore destroyed before it: a parent still holding a
            // child on the stack would try to delete it.
            ReservationForm form(&host, LanStrings::of(language), {{1, QStringLiteral("1")}, {2, QStringLiteral("2")}});
            form.show();
            for (int pass = 0; pass < 6; ++pass) QCoreApplication::processEvents();
            // The time reads as it is typed, hours first, in every language.
            EXPECT_EQ(form.findChild<QTimeEdit *>(QStringLiteral("rsvTime"))->findChild<QLineEdit *>()->displayText(), QStringLiteral("20:00"));
            const QString file = QStringLiteral("%1/reservation-form-%2-%3.png").arg(folder, language.code(), PictureLanguage::themeName(dark));
            EXPECT_TRUE(form.grab().save(file)) << file.toStdString();
            EXPECT_EQ(unreadableTexts(&form), std::vector<std::string>()) << file.toStdString();
        }
    }
    setCurrentLanguageCode(before);
}

}  // namespace kelu
