// The desk screens as staff meet them: the program signed in at the hub till of the demo
// restaurant, its floor over the hub's real engine, and the demo tenant. A screen is opened by the
// name the floor opens it under, or built directly over a gateway of the test's own
// (RstRecordingGateway: the hub's gateway with the commands sent recorded, and failures to stage).
#pragma once

#include "../rst_floor/rst_floor_fixture.h"
#include "../../restaurant/rst_recording_gateway.h"

#include "../../presentation/kit/shown_top_level.h"

#include "features/rst_desk/rst_desk_deps.h"
#include "presentation/kit/snackbar.h"
#include "rst_kit/rst_choice_sheet.h"
#include "shell/app_services.h"
#include "core/services/storage_service.h"

#include <QAbstractButton>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace kelu {

class RstDeskTest : public RstFloorTest {
protected:
    void TearDown() override {
        for (QWidget *w : owned) delete w;
        owned.clear();
        approving.reset();
        recorder.reset();
        RstFloorTest::TearDown();
    }

    // The screen the floor opens under the name, on top of the floor's stack once it has read.
    template <typename T>
    T *openNamed(const char *name) {
        QWidget *page = floorScreen()->deps().page(QString::fromLatin1(name));
        T *screen = qobject_cast<T *>(page);
        EXPECT_NE(screen, nullptr) << name;
        if (!screen) return nullptr;
        stack()->push(page);
        EXPECT_TRUE(eventually([&] { return screen->loads() > 0; }));
        return screen;
    }

    // The desk's parts over the recorder (made on first use) and the program's cloud client.
    RstDeskDeps recordedDeps() {
        if (!recorder) {
            recorder = std::make_unique<RstRecordingGateway>(hub().gateway());
            approving = std::make_unique<ApprovingGateway>(*recorder);
        }
        RstDeskDeps deps;
        deps.gateway = approving.get();
        RestaurantServices *rst = &hub();
        deps.actor = [rst] { return rst->currentActor(); };
        deps.api = shell->services().apiClient;
        std::shared_ptr<StorageService> storage = shell->services().storage;
        deps.baseUrl = [storage] { return storage->baseUrl(); };
        return deps;
    }
    // A screen of its own window, shown at the size.
    template <typename T>
    T *shownAlone(RstDeskDeps deps, QSize size = QSize(900, 700)) {
        auto *screen = new T(std::move(deps));
        owned.push_back(screen);
        screen->resize(size);
        screen->show();
        EXPECT_TRUE(eventually([&] { return screen->loads() > 0; }));
        return screen;
    }

    static void press(QWidget *button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    // The button of that name on the card whose "uuid" property is the uuid.
    template <typename Screen>
    static QAbstractButton *cardButton(Screen *screen, const QString &uuid, const char *name) {
        for (QWidget *card : screen->cards())
            if (card->property("uuid").toString() == uuid) return card->findChild<QAbstractButton *>(QString::fromLatin1(name));
        return nullptr;
    }
    // The sheet of choices once it shows.
    static RstChoiceSheet *choiceSheet() {
        RstChoiceSheet *sheet = nullptr;
        (void)eventually([&] { return (sheet = shownTopLevel<RstChoiceSheet>()) != nullptr; });
        return sheet;
    }
    QString snackText(QWidget *on) {
        Snackbar *bar = nullptr;
        (void)eventually([&] { return (bar = Snackbar::showingOn(on)) != nullptr; });
        return bar ? bar->message() : QString();
    }

    RstCloudReports &cloud() { return demo.restaurant->reports; }

    std::unique_ptr<RstRecordingGateway> recorder;
    std::unique_ptr<ApprovingGateway> approving;
    std::vector<QWidget *> owned;
};

}  // namespace kelu
