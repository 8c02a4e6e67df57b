// The device settings screen offscreen over the stand-ins: its two layouts, the printer section
// and the printer picker, the test print to the raw printer stand-in (read back by the ESC/POS
// viewer), and PNGs of the screen under build/screens/settings in both themes, where every text
// reads against its background.
#include "features/settings/device_settings_fixture.h"

#include "core/l10n/app_strings.h"
#include "core/l10n/text_table.h"
#include "core/theme/app_theme.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/navigation/page_stack.h"
#include "presentation/navigation/routes.h"
#include "features/settings/printer_picker.h"
#include "features/settings/printer_section.h"
#include "features/settings/settings_page.h"
#include "features/settings/settings_tiles.h"
#include "support/printing/escpos_viewer.h"
#include "support/pump_until.h"
#include "support/text_contrast.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace kelu {

namespace {

// Owns one settings page at a time, built over the fixture's services, and gives the tests ways to
// open it, find widgets in it and take pictures of it. Widgets are looked up again after a redraw,
// since the page may have built new ones.
class SettingsScreenTest : public DeviceSettingsFixture {
protected:
    // The page goes first, while the services it uses still exist. The language is put back to
    // Arabic because texts come from an app-wide table, where a change would carry over into the
    // next test.
    void TearDown() override {
        screen.reset();
        finish(locale->setLanguage(AppLanguage::ar));
        DeviceSettingsFixture::TearDown();
    }

    // Replaces any page already open and returns when its tasks have ended and loading is over, so
    // tests read a finished screen. The wait uses EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    SettingsPage &open(QSize size = QSize(1000, 700)) {
        screen = std::make_unique<SettingsPage>(controllerServices());
        screen->resize(size);
        screen->show();
        EXPECT_TRUE(pumpUntil([&] { return screen->tasks().running() == 0 && screen->controller().state() != LoadState::loading; }));
        settle();
        return *screen;
    }

    // Lets queued redraws run.
    void settle() {
        const int before = screen->rebuilds();
        QCoreApplication::processEvents();
        pumpUntil([&] { return screen->rebuilds() >= before; }, std::chrono::seconds(5));
        for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
    }

    // Searches below the page's current content. An empty name matches any widget of type T, which
    // the banner test relies on.
    template <typename T>
    T *find(const QString &name) const {
        return screen->content()->findChild<T *>(name);
    }

    // Draws the current section in two languages, two themes and two layouts, eight pictures per
    // name, and checks in each that the texts can be read. The sizes fall on both sides of the
    // layout rule: 1100 by 760 is wide, 460 by 900 narrow.
    void shoot(const QString &name) {
        const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/settings");
        QDir().mkpath(folder);
        const QSize size = screen->size();
        for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
            for (const bool dark : {false, true}) {
                finish(locale->setLanguage(language));
                (dark ? AppTheme::dark(language) : AppTheme::light(language)).applyTo(*qApp);
                const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
                // The texts and colours are read at each drawing: draw again in the new language.
                screen->select(screen->selected());
                for (const auto &[form, width, height] : {std::tuple{"wide", 1100, 760}, std::tuple{"narrow", 460, 900}}) {
                    SCOPED_TRACE(name.toStdString() + " " + language.code().toStdString() + " " + theme.toStdString() + " " + form);
                    screen->resize(width, height);
                    settle();
                    EXPECT_THAT(unreadableTexts(screen.get()), ::testing::IsEmpty());
                    screen->grab().save(QStringLiteral("%1/%2-%3-%4-%5.png").arg(folder, name, language.code(), QLatin1String(form), theme));
                }
            }
        }
        // The style sits on the application and outlives this page, so it returns to light. The
        // language is not put back here: the loop leaves it at English, and callers who need
        // Arabic must set it.
        AppTheme::light(TextTable::current()).applyTo(*qApp);
        screen->resize(size);
        settle();
    }

    std::unique_ptr<SettingsPage> screen;
};

TEST_F(SettingsScreenTest, WideShowsTheSelectedSectionAndNarrowShowsAllFive) {
    open(QSize(1000, 700));
    EXPECT_TRUE(screen->wide());
    EXPECT_NE(find<QWidget>(QStringLiteral("settingsNav")), nullptr);
    EXPECT_NE(find<QWidget>(QStringLiteral("storeSection")), nullptr);
    // The printer section is absent, not just hidden: findChild would return a hidden widget too.
    EXPECT_EQ(find<QWidget>(QStringLiteral("printerSection")), nullptr);

    screen->select(SettingsSection::printer);
    settle();
    EXPECT_NE(find<QWidget>(QStringLiteral("printerSection")), nullptr);

    // Tall, or under 720 wide: every section in one list; the selection is kept for later.
    for (const QSize size : {QSize(700, 1000), QSize(719, 400)}) {
        // 700 by 1000 is both too narrow and taller than wide. 719 by 400 is wider than tall, so
        // there only the width, one below 720, makes the layout narrow.
        screen->resize(size);
        settle();
        EXPECT_FALSE(screen->wide());
        for (const char *name : {"storeSection", "printerSection", "syncSection", "appearanceSection", "sessionSection"}) {
            EXPECT_NE(find<QWidget>(QLatin1String(name)), nullptr) << name;
        }
    }
    // Back in the wide layout the printer section returns without another select(), so the narrow
    // layout must not reset the selection.
    screen->resize(1000, 700);
    settle();
    EXPECT_EQ(screen->selected(), SettingsSection::printer);
    EXPECT_NE(find<QWidget>(QStringLiteral("printerSection")), nullptr);
}

TEST_F(SettingsScreenTest, OfflineTheBannerComesFirst) {
    offline("GET");
    open(QSize(700, 1000));
    ASSERT_TRUE(screen->controller().showFallback());
    auto *banner = find<FallbackBanner>(QString());
    ASSERT_NE(banner, nullptr);
    auto *layout = screen->content()->layout();
    ASSERT_GT(layout->count(), 0);
    EXPECT_EQ(layout->itemAt(0)->widget(), banner);
    // The store data are missing: every value reads "—".
    const QList<QLabel *> values = find<QWidget>(QStringLiteral("storeSection"))->findChildren<QLabel *>(QStringLiteral("readOnlyValue"));
    ASSERT_EQ(values.size(), 4);
    for (QLabel *value : values) EXPECT_EQ(value->text(), QStringLiteral("—"));
}

TEST_F(SettingsScreenTest, StoreValuesReadAsTheConfigurationGivesThem) {
    struct Case {
        Json rate;
        std::string symbol;
        std::string vat;
        QString rateText;
        QString currencyText;
        QString vatText;
    };
    // A whole rate has no decimals, 7.5 keeps its one, and a null rate gives a dash. The currency
    // shows a symbol in brackets only when there is one: ILS with ₪ becomes ILS (₪), ILS without
    // stays ILS.
    const std::vector<Case> cases = {
        {16, "₪", "", QStringLiteral("16%"), QStringLiteral("ILS (₪)"), QStringLiteral("—")},
        {Json(), "", "5123", QStringLiteral("—"), QStringLiteral("ILS"), QStringLiteral("5123")},
        {7.5, "", "", QStringLiteral("7.5%"), QStringLiteral("ILS"), QStringLiteral("—")},
    };
    for (const Case &c : cases) {
        StoreConfig config;
        config.companyName = "Corner Shop";
        config.currency = "ILS";
        config.currencySymbol = c.symbol;
        config.vatNumber = c.vat;
        config.taxRate = c.rate;
        // taxRateText gives an empty text for a missing rate; the dash is added where the value is
        // shown, so the test adds it too before comparing.
        QString shown = taxRateText(config);
        EXPECT_EQ(shown.isEmpty() ? QStringLiteral("—") : shown, c.rateText);
        EXPECT_EQ(QString::fromStdString(config.currencyDisplay()), c.currencyText);
        finish(storage->saveStoreConfig(config));
        // A new page for each case, as the configuration saved just above is read when the page
        // loads.
        open();
        const QList<QLabel *> values = find<QWidget>(QStringLiteral("storeSection"))->findChildren<QLabel *>(QStringLiteral("readOnlyValue"));
        ASSERT_EQ(values.size(), 4);
        // U+2066 and U+2069 are invisible marks that isolate left-to-right text inside
        // right-to-left text. They are removed because the comparison would otherwise fail on
        // characters nobody sees.
        const auto plain = [](QString text) { return text.remove(QChar(0x2066)).remove(QChar(0x2069)); };
        EXPECT_EQ(plain(values[1]->text()), c.vatText);
        EXPECT_EQ(plain(values[2]->text()), c.rateText);
        EXPECT_EQ(plain(values[3]->text()), c.currencyText);
    }
}

TEST_F(SettingsScreenTest, ThePickerSavesANetworkPrinterAndTheTestPrintReachesIt) {
    open();
    screen->select(SettingsSection::printer);
    settle();
    // No printer yet: the status says so and the test button is off; the test print says so too.
    auto *status = find<SettingsTile>(QStringLiteral("printerStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->subtitleLabel()->text(), AppStrings::printerDisconnected());
    EXPECT_EQ(status->findChild<QLabel *>(QStringLiteral("statusDotLabel"))->text(), AppStrings::printerDisconnected());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("testPrint"))->isEnabled());
    // Called directly, since a click on the disabled button would do nothing. The page must still
    // report the missing printer without opening a connection.
    screen->runTestPrint();
    ASSERT_TRUE(pumpUntil([&] { return Snackbar::showingOn(screen.get()) != nullptr; }));
    EXPECT_EQ(Snackbar::showingOn(screen.get())->message(), QStringLiteral("لم تُحدَّد طابعة"));
    EXPECT_EQ(Snackbar::showingOn(screen.get())->kind(), SnackKind::error);
    EXPECT_EQ(printer.connections(), 0);

    // The picker: the network segment shows the form at once, without a scan.
    {
        // The picker lives on the stack with the page as parent, so its block must end before the
        // page is destroyed; otherwise the page would delete an object that was not made with new.
        PrinterPicker picker(screen->controller(), screen.get());
        picker.setType(PrinterKind::network);
        EXPECT_FALSE(picker.loading());
        EXPECT_TRUE(picker.hostField()->isVisibleTo(&picker));
        EXPECT_EQ(picker.portField()->text(), QStringLiteral("9100"));
        // Blanks only: nothing is saved and the sheet stays.
        picker.hostField()->setText(QStringLiteral("   "));
        picker.saveNetwork();
        QCoreApplication::processEvents();
        EXPECT_FALSE(screen->controller().hasPrinter());
        EXPECT_EQ(picker.result(), 0);

        // The spy is set up before saving so that an acceptance during the call is counted. wait()
        // only notices signals that come after it starts, so the count is checked first.
        QSignalSpy accepted(&picker, &QDialog::accepted);
        picker.hostField()->setText(QStringLiteral(" 127.0.0.1 "));
        picker.portField()->setText(QString::number(printer.port()));
        picker.saveNetwork();
        ASSERT_TRUE(accepted.count() > 0 || accepted.wait(60000));
    }
    // The blanks around the host are gone, host and port are stored together as the address, and
    // the host alone serves as the name.
    EXPECT_EQ(storage->printerAddress(), printer.address());
    EXPECT_EQ(storage->printerName(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(storage->printerType(), QStringLiteral("network"));

    settle();
    status = find<SettingsTile>(QStringLiteral("printerStatus"));
    EXPECT_EQ(status->subtitleLabel()->text(), AppStrings::printerNetwork() + QStringLiteral(" · 127.0.0.1"));
    EXPECT_EQ(status->findChild<QLabel *>(QStringLiteral("statusDotLabel"))->text(), AppStrings::printerConnected());
    auto *test = find<QPushButton>(QStringLiteral("testPrint"));
    ASSERT_TRUE(test->isEnabled());

    // Reopening the picker starts from the stored address.
    {
        PrinterPicker again(screen->controller(), screen.get());
        EXPECT_EQ(again.type(), PrinterKind::network);
        EXPECT_EQ(again.hostField()->text(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(again.portField()->text(), QString::number(printer.port()));
    }

    test->click();
    ASSERT_TRUE(printer.waitForJobs(1));
    const QByteArray job = printer.jobs().front();
    const testing::EscPosView view = testing::viewEscPos(std::vector<std::uint8_t>(job.begin(), job.end()));
    EXPECT_TRUE(view.error.isEmpty()) << view.error.toStdString();
    // The page may be printed as a picture or as text lines, so either kind of content will do;
    // the cut is required in both cases.
    EXPECT_GT(view.rasterRows + int(view.lines.size()), 0);
    EXPECT_GE(view.cuts, 1);
    QDir().mkpath(QStringLiteral(KELU_BUILD_DIR "/screens/settings"));
    testing::saveEscPosPng(std::vector<std::uint8_t>(job.begin(), job.end()),
                           QStringLiteral(KELU_BUILD_DIR "/screens/settings/test-page.png"));
    // Waits for a success message in particular, because the error from the earlier attempt may
    // still be showing.
    ASSERT_TRUE(pumpUntil([&] {
        Snackbar *snack = Snackbar::showingOn(screen.get());
        return snack && snack->kind() == SnackKind::success;
    }));
    EXPECT_EQ(Snackbar::showingOn(screen.get())->message(), AppStrings::testPrintSuccess());
}

TEST_F(SettingsScreenTest, TheNetworkFormReadsItsPortOrFallsBackTo9100) {
    struct Case {
        QString host;
        QString port;
        std::optional<std::pair<QString, int>> saved;
    };
    // Blanks around either field are trimmed, so " 9101 " is read as 9101. Text that is not a
    // number, an empty field, and 70000, which is above the highest port 65535, all give 9100. An
    // unusable port does not stop the save; a host of blanks does, and gives nullopt.
    const std::vector<Case> cases = {
        {"192.168.1.50", "9100", std::pair{QStringLiteral("192.168.1.50"), 9100}},
        {" 10.0.0.7 ", " 9101 ", std::pair{QStringLiteral("10.0.0.7"), 9101}},
        {"10.0.0.7", "abc", std::pair{QStringLiteral("10.0.0.7"), 9100}},
        {"10.0.0.7", "", std::pair{QStringLiteral("10.0.0.7"), 9100}},
        {"10.0.0.7", "70000", std::pair{QStringLiteral("10.0.0.7"), 9100}},
        {"   ", "9100", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(networkPrinterInput(c.host, c.port), c.saved) << c.host.toStdString() << " " << c.port.toStdString();
    }
}

TEST_F(SettingsScreenTest, ThePickerListsDevicesAndMarksOnlyTheStoredOneOfItsType) {
    paired = {{QString(), QStringLiteral("66:55:44:33:22:11")}, {QStringLiteral("Kitchen"), QStringLiteral("AA:BB")}};
    // The address is that of the first Bluetooth device, but stored as a USB printer: the address
    // matches and the type does not, so the check mark must depend on both.
    finish(storage->savePrinter(QStringLiteral("66:55:44:33:22:11"), QStringLiteral("x"), QStringLiteral("usb")));
    open();
    PrinterPicker picker(screen->controller(), screen.get());
    picker.setType(PrinterKind::bluetooth);
    ASSERT_TRUE(pumpUntil([&] { return !picker.loading(); }));
    ASSERT_EQ(picker.list()->count(), 2);
    // No name: the address is the title too; another type's address gets no check mark.
    EXPECT_TRUE(picker.list()->item(0)->text().startsWith(QStringLiteral("66:55:44:33:22:11\n")));
    EXPECT_FALSE(picker.list()->item(0)->data(Qt::UserRole).toBool());

    QSignalSpy accepted(&picker, &QDialog::accepted);
    picker.choose(1);
    ASSERT_TRUE(accepted.count() > 0 || accepted.wait(60000));
    EXPECT_EQ(storage->printerAddress(), QStringLiteral("AA:BB"));
    EXPECT_EQ(storage->printerType(), QStringLiteral("bluetooth"));

    // An empty USB scan shows the scan's own message.
    picker.setType(PrinterKind::usb);
    // The same picker is used again after being accepted; changing the type starts a new scan,
    // which finds no USB printer.
    ASSERT_TRUE(pumpUntil([&] { return !picker.loading(); }));
    EXPECT_EQ(picker.emptyMessage()->text(), QStringLiteral("لا توجد طابعة USB متصلة — تأكّد من التوصيل"));
}

TEST_F(SettingsScreenTest, SteppersStopAtTheirLimitsAndShowShortValues) {
    EXPECT_EQ(stepperText(3), QStringLiteral("3"));
    EXPECT_EQ(stepperText(2.5), QStringLiteral("2.5"));
    // Left margin 0 and right margin 12 are the two ends of the range, and 50 is the lowest scale,
    // so each stepper has one button that must be off.
    finish(storage->savePrinterMargins(0, 12));
    finish(storage->savePrinterContentScale(50));
    open();
    screen->select(SettingsSection::printer);
    settle();
    auto *right = find<StepperField>(QStringLiteral("marginRight"));
    auto *left = find<StepperField>(QStringLiteral("marginLeft"));
    auto *scale = find<StepperField>(QStringLiteral("contentScale"));
    ASSERT_TRUE(right && left && scale);
    EXPECT_FALSE(right->plus()->isEnabled());
    EXPECT_TRUE(right->minus()->isEnabled());
    EXPECT_FALSE(left->minus()->isEnabled());
    EXPECT_FALSE(scale->minus()->isEnabled());
    EXPECT_TRUE(scale->plus()->isEnabled());

    left->plus()->click();
    // The click starts the save and does not wait for it, so storage is polled. One step adds 0.5,
    // which a double holds exactly, so comparing with == works.
    ASSERT_TRUE(pumpUntil([&] { return storage->printerMarginLeft() == 0.5; }));
    settle();
    EXPECT_EQ(find<StepperField>(QStringLiteral("marginLeft"))->valueLabel()->text(), QStringLiteral("0.5"));
    EXPECT_EQ(storage->printerMarginRight(), 12);
}

TEST_F(SettingsScreenTest, ALongPressOnThePrinterTitleShowsTheDeveloperCard) {
    open();
    screen->select(SettingsSection::printer);
    settle();
    EXPECT_EQ(find<QWidget>(QStringLiteral("devOptionsCard")), nullptr);
    // The handler is called directly, so no press has to be timed. The first call shows the card
    // and the second hides it again.
    find<SettingsCard>(QStringLiteral("printerCard"))->longPressTitle();
    settle();
    ASSERT_NE(find<QWidget>(QStringLiteral("devOptionsCard")), nullptr);
    find<SettingsCard>(QStringLiteral("printerCard"))->longPressTitle();
    settle();
    EXPECT_EQ(find<QWidget>(QStringLiteral("devOptionsCard")), nullptr);
    // While the preview is on the card stays.
    finish(screen->controller().setDevPreview(true));
    settle();
    // The card was hidden just before, so turning the preview on is enough to bring it up without
    // a long press.
    EXPECT_NE(find<QWidget>(QStringLiteral("devOptionsCard")), nullptr);
}

// The back button goes back the way the screen was opened: the till's settings window closes
// and leaves the till on top of its stack (the stack around the till is not the settings' to
// pop), a screen over a page of its stack goes back to that page, and a screen alone in its
// stack opens the hub.
TEST_F(SettingsScreenTest, TheBackButtonGoesBackTheWayTheScreenWasOpened) {
    // An ASSERT inside a lambda leaves just the lambda, so a missing button is reported here and
    // the test goes on.
    const auto clickBack = [](QWidget *in) {
        auto *back = in->findChild<QPushButton *>(QStringLiteral("settingsBack"));
        ASSERT_NE(back, nullptr);
        QTest::mouseClick(back, Qt::LeftButton);
    };
    PageStack stack;
    auto *hub = new QWidget;
    auto *till = new QWidget;
    stack.push(hub);
    stack.push(till);
    stack.resize(800, 600);
    stack.show();

    // The till's settings, a window of its own over the till.
    TaskLauncher launcher(&stack, QStringLiteral("test"));
    bool closed = false;
    // The callback runs when the task ends, which happens when the window closes, so closed stands
    // for the whole visit.
    launcher.start(openSettingsPage(till, controllerServices()), [&closed] { closed = true; });
    QWidget *window = nullptr;
    // The page is not handed back to the caller, so it is looked for among the top-level windows
    // by its object name.
    ASSERT_TRUE(pumpUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QStringLiteral("settingsPage") && top->isVisible()) window = top;
        return window != nullptr;
    }));
    clickBack(window);
    ASSERT_TRUE(pumpUntil([&] { return closed; }));
    EXPECT_EQ(stack.top(), till);
    EXPECT_EQ(stack.count(), 2);

    // Over a page of its stack, and alone in it.
    std::vector<std::string> opened;
    // Records the route in place of going there, so the test can tell a step back in the stack
    // from a request for the hub.
    const auto go = [&opened](const std::string &route) { opened.push_back(route); };
    auto *over = new SettingsPage(controllerServices(), true, go);
    stack.push(over);
    clickBack(over);
    ASSERT_TRUE(pumpUntil([&] { return stack.top() == till; }));
    EXPECT_TRUE(opened.empty());
    auto *alone = new SettingsPage(controllerServices(), true, go);
    stack.replaceAll(alone);
    clickBack(alone);
    // The page is still on top afterwards because go only notes the route and changes nothing on
    // the stack.
    EXPECT_EQ(opened, std::vector<std::string>{std::string(Routes::hub)});
    EXPECT_EQ(stack.top(), alone);
}

TEST_F(SettingsScreenTest, PicturesOfEachSection) {
    StoreConfig config;
    config.companyName = "Corner Shop";
    config.currency = "ILS";
    config.currencySymbol = "₪";
    config.vatNumber = "512345678";
    config.taxRate = 17;
    finish(storage->saveStoreConfig(config));
    finish(storage->savePrinter(QStringLiteral("192.168.1.50:9100"), QStringLiteral("192.168.1.50"), QStringLiteral("network")));
    open(QSize(1100, 760));
    // Five sections with eight pictures each make forty.
    for (const auto &[section, name] : {std::pair{SettingsSection::store, "device-store"},
                                        std::pair{SettingsSection::printer, "device-printer"},
                                        std::pair{SettingsSection::sync, "device-sync"},
                                        std::pair{SettingsSection::appearance, "device-appearance"},
                                        std::pair{SettingsSection::session, "device-session"}}) {
        screen->select(section);
        settle();
        shoot(QLatin1String(name));
    }
    // shoot() leaves the app in English, and the picture below is named for Arabic, so the
    // language is set before the picker is built.
    finish(locale->setLanguage(AppLanguage::ar));
    PrinterPicker picker(screen->controller(), screen.get());
    picker.resize(480, 420);
    picker.show();
    QCoreApplication::processEvents();
    picker.grab().save(QStringLiteral(KELU_BUILD_DIR "/screens/settings/printer-picker-ar.png"));
}

}  // namespace

}  // namespace kelu
