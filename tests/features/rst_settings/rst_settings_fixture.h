// The restaurant settings as a manager meets them: the program signed in as the demo
// restaurant's user at the hub till, the settings screen opened from the floor's menu over the
// demo tenant, each change pulled to the hub's real configuration store.
#pragma once

#include "../rst_floor/rst_floor_fixture.h"
#include "../../presentation/kit/shown_top_level.h"

#include "features/rst_settings/rst_areas_section.h"
#include "features/rst_settings/rst_devices_section.h"
#include "features/rst_settings/rst_floor_editor.h"
#include "features/rst_settings/rst_general_section.h"
#include "features/rst_settings/rst_qr_section.h"
#include "features/rst_settings/rst_settings_page.h"
#include "features/rst_settings/rst_stations_section.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/snackbar.h"
#include "restaurant/data/rst_config_repository.h"
#include "support/tenant_routes_rst_settings.h"
#include "core/i18n/current_language_code.h"
#include "core/l10n/lan_strings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace kelu {

class RstSettingsTest : public RstFloorTest {
protected:
    // Runs a floor menu entry by its name.
    void runMenu(const char *entry) {
        QMenu *menu = floorScreen()->buildMenu();
        QAction *action = menu->findChild<QAction *>(QString::fromLatin1(entry));
        ASSERT_NE(action, nullptr) << entry;
        action->trigger();
        delete menu;
    }
    RstSettingsPage *openSettings() {
        openFloor();
        runMenu("rst_settings");
        EXPECT_TRUE(eventually([&] { return top<RstSettingsPage>() && top<RstSettingsPage>()->setup(); }));
        return top<RstSettingsPage>();
    }
    template <typename T>
    T *showTabSection(RstSettingsPage *screen, int index) {
        screen->selectTab(index);
        return qobject_cast<T *>(screen->section());
    }
    RstSettingsCloud &cloud() const { return *demo.restaurant->settingsCloud; }
    Json &cloudConfig() const { return demo.restaurant->bootstrap; }
    int callsOf(const QString &call) const {
        return int(std::count(cloud().calls.begin(), cloud().calls.end(), call));
    }
    // The hub's stored setting.
    Json hubSetting(const char *key) {
        const std::optional<Json> value = valueOf(hub().configRepository().setting(QString::fromLatin1(key)));
        return value.value_or(Json());
    }
    // The next GET of a tenant path is refused with `refusal`; the ones after it are served.
    void refuseNextRead(const QString &path, const StandInReply &refusal) {
        const StandInHandler served = api.handler("GET", path);
        ASSERT_TRUE(served) << path.toStdString();
        auto refusals = std::make_shared<int>(1);
        api.route("GET", path, [served, refusals, refusal](const StandInRequest &request) {
            if (*refusals == 0) return served(request);
            --*refusals;
            return refusal;
        });
    }
    // Answers the confirmation on screen.
    void confirm(bool yes) {
        ConfirmDialog *dialog = nullptr;
        ASSERT_TRUE(eventually([&] { return (dialog = shownTopLevel<ConfirmDialog>()) != nullptr; }));
        QTest::mouseClick(yes ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
    }
    bool messageShown(QWidget *on, const QString &text) {
        return eventually([&] {
            Snackbar *bar = Snackbar::showingOn(on);
            return bar && bar->message() == text;
        });
    }
    static void typeInto(QLineEdit *field, const QString &text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        // QTest types only Latin keys; other texts go in as one edit.
        bool latin = true;
        for (QChar c : text) latin = latin && c.unicode() < 0x80;
        if (latin) QTest::keyClicks(field, text);
        else field->insert(text);
    }
};

}  // namespace kelu
