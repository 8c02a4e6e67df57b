// Pictures of the restaurant settings for a person to look at, under build/screens/rst_settings:
// every tab and the floor-map editor of the terrace, in Arabic and English, wide and narrow, and
// the wide ones in the dark theme too; their texts must read on their backgrounds.
#include "rst_settings_fixture.h"

#include "core/i18n/locale_controller.h"
#include "core/theme/theme_controller.h"
#include "support/text_contrast.h"

#include <QDir>

namespace kelu {

namespace {

// QPixmap::save does not create folders, so the whole path is made before a picture is written. An
// existing folder is fine for mkpath, and pictures from an earlier run are overwritten by name.
QString settingsPictureFolder() {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/rst_settings");
    QDir().mkpath(folder);
    return folder;
}

// Handling a resize posts further layout and paint events, so one pass may leave the page half
// laid out. The number of passes is fixed: this does not wait for timers or answers that come
// later, which is what eventually() is for.
void settleSettings() {
    for (int pass = 0; pass < 8; ++pass) QCoreApplication::processEvents();
}

// The four section types that load data are asked for their own flag; another section counts as
// ready as soon as it exists. A null section fails each cast and gives false, so the caller keeps
// polling.
bool tabLoaded(RstSettingsSection *section) {
    if (auto *qr = qobject_cast<RstQrSection *>(section)) return qr->loaded();
    if (auto *devices = qobject_cast<RstDevicesSection *>(section)) return devices->loaded();
    if (auto *stations = qobject_cast<RstStationsSection *>(section)) return stations->groupsLoaded();
    if (auto *general = qobject_cast<RstGeneralSection *>(section)) return general->loaded();
    return section != nullptr;
}

}  // namespace

// Each of the four language and theme rounds opens a new settings page and closes it again. A
// light round saves 5 tabs x 2 widths + 1 dialog + 2 editor pictures = 13, a dark one 5 + 1 + 1 =
// 7, so the two languages give 40 files.
TEST_F(RstSettingsTest, PicturesOfEveryTabAndTheMapEditor) {
    openFloor();
    waitForMenu();
    const QString folder = settingsPictureFolder();
    KeluApp &window = shell->window();
    LocaleController &locale = *shell->services().localeController;
    ThemeController &theme = *shell->services().themeController;
    const AppLanguage before = locale.value();
    const char *names[] = {"general", "areas", "stations", "qr", "devices"};
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        finish(locale.setLanguage(language));
        for (const bool dark : {false, true}) {
            finish(theme.setMode(dark ? ThemeMode::Dark : ThemeMode::Light));
            ASSERT_TRUE(eventually([&] { return floorScreen() && floorScreen()->loaded(); }));
            runMenu("rst_settings");
            RstSettingsPage *screen = nullptr;
            // The lambda stores the page while it polls, so after the assertion the pointer is set
            // and its setup is there.
            ASSERT_TRUE(eventually([&] { return (screen = top<RstSettingsPage>()) && screen->setup(); }));
            const QString mode = dark ? QStringLiteral("dark") : QStringLiteral("light");
            for (int tab = 0; tab < 5; ++tab) {
                screen->selectTab(tab);
                ASSERT_TRUE(eventually([&] { return tabLoaded(screen->section()); }));
                for (const auto &[form, width, height] : {std::tuple{"wide", 1280, 800}, std::tuple{"narrow", 420, 760}}) {
                    if (dark && std::string(form) == "narrow") continue;
                    window.resize(width, height);
                    settleSettings();
                    EXPECT_EQ(screen->sideTabs(), std::string(form) == "wide");
                    window.grab().save(QStringLiteral("%1/%2-%3-%4-%5.png")
                                           .arg(folder, QLatin1String(names[tab]), language.code(), QLatin1String(form), mode));
                    // The picture is already saved at the normal height here; the taller window
                    // serves only the check of the texts, which runs in both themes.
                    if (std::string(form) == "wide") {
                        // Tall enough that no card is cut off by the scrolling view.
                        window.resize(width, 2400);
                        settleSettings();
                        EXPECT_EQ(unreadableTexts(screen), std::vector<std::string>{}) << names[tab];
                        window.resize(width, height);
                    }
                }
            }
            window.resize(1280, 800);
            // The number is the tab's position in the names above: 2 for stations, 1 for areas.
            auto *stations = showTabSection<RstStationsSection>(screen, 2);
            ASSERT_TRUE(eventually([&] { return stations->groupsLoaded(); }));
            stations->openEditor(stations->host().stations()[1]);
            ASSERT_TRUE(eventually([&] { return stations->openDialog() && stations->openDialog()->isVisible(); }));
            settleSettings();
            // The dialog is a window of its own, so a grab of the main window would not contain
            // it.
            stations->openDialog()->grab().save(QStringLiteral("%1/station-dialog-%2-%3.png").arg(folder, language.code(), mode));
            stations->openDialog()->reject();
            auto *areas = showTabSection<RstAreasSection>(screen, 1);
            areas->editMap(areas->host().areas()[1]);
            RstFloorEditorPage *editor = nullptr;
            ASSERT_TRUE(eventually([&] { return (editor = screen->findChild<RstFloorEditorPage *>()) && editor->isVisible(); }));
            for (const auto &[form, width, height] : {std::tuple{"wide", 1280, 800}, std::tuple{"narrow", 420, 760}}) {
                if (dark && std::string(form) == "narrow") continue;
                window.resize(width, height);
                settleSettings();
                window.grab().save(QStringLiteral("%1/map-editor-%2-%3-%4.png").arg(folder, language.code(), QLatin1String(form), mode));
            }
            window.resize(1280, 800);
            editor->back();
            // The search comes first on purpose: once the editor is deleted it finds nothing, and
            // the old pointer is not touched.
            ASSERT_TRUE(eventually([&] { return screen->findChild<RstFloorEditorPage *>() == nullptr || !editor->isVisible(); }));
            rstSettingsClose(screen);
            // The next round looks for the page by type, so the old one must be gone or it would
            // be taken for the new one.
            ASSERT_TRUE(eventually([&] { return top<RstSettingsPage>() == nullptr; }));
        }
    }
    finish(theme.setMode(ThemeMode::Light));
    finish(locale.setLanguage(before));
}

}  // namespace kelu
