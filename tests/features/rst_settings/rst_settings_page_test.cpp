// The restaurant settings against the demo tenant and the hub's real configuration: a manager
// changes the service charge and an order type, adds a kitchen station with a network printer
// and routes a group to it (an order then prints there), adds an area and places its tables on
// the map (the floor then shows it); the map's conflict and its save in flight; a created
// station without id; a creation whose answer was lost; a setup and a map that could not be read,
// and their retries.
#include "rst_settings_fixture.h"

#include "../../restaurant/rst_recording_gateway.h"

#include "support/raw_printer_stand_in.h"
#include "support/tenant_api_root.h"

#include "features/rst_settings/rst_section_read.h"
#include "features/rst_settings/rst_settings_strings.h"
#include "restaurant/rst_error_text.h"
#include "rst_kit/rst_big_button.h"
#include "rst_kit/rst_load_failure.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <set>

namespace kelu {

namespace {

const Json *areaOf(const Json &config, std::int64_t id) {
    for (const Json &area : config["areas"])
        if (area.value("id", Json()) == id && !area.value("deleted", false)) return &area;
    return nullptr;
}

// Whether a records tab's add button and its cards' edit and delete buttons are on: {true} when
// all are, {false} when none is.
std::set<bool> changesOn(const RstRecordsSection *tab) {
    std::set<bool> on{tab->addButton()->isEnabled()};
    for (const QToolButton *each : tab->findChildren<QToolButton *>())
        if (each->objectName().endsWith(QLatin1String("Edit")) || each->objectName().endsWith(QLatin1String("Delete")))
            on.insert(each->isEnabled());
    return on;
}

}  // namespace

TEST_F(RstSettingsTest, TheServiceChargeAndAnOrderTypeReachTheHubAndTheTabSurvivesReloads) {
    RstSettingsPage *screen = openSettings();
    ASSERT_NE(screen, nullptr);
    auto *general = qobject_cast<RstGeneralSection *>(screen->section());
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->edits().scValue, "10");
    typeInto(general->chargeValue(), QStringLiteral("12.50"));
    QTest::mouseClick(general->orderTypeChip(QStringLiteral("COUNTER")), Qt::LeftButton);
    QTest::mouseClick(general->chargeTypeChip(QStringLiteral("TAKEAWAY")), Qt::LeftButton);
    const int pullsBefore = demo.restaurant->bootstrapRequests;
    QTest::mouseClick(general->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(general->saving());
    EXPECT_FALSE(general->saveButton()->isEnabled());
    ASSERT_TRUE(eventually([&] { return !general->saving(); }));
    EXPECT_TRUE(messageShown(screen, RstSettingsStrings::current()[QStringLiteral("saved")]));
    const Json body = cloud().bodies[QStringLiteral("PUT /rst/settings")].back();
    EXPECT_EQ(body["values"]["rst.service_charge"].dump(),
              R"({"mode":"PERCENT","value":"12.5","order_types":["DINE_IN","TAKEAWAY"]})");
    EXPECT_EQ(body["values"]["rst.order_types"], Json::array({"DINE_IN", "TAKEAWAY", "DELIVERY"}));
    // The configuration pull brought both to the hub.
    EXPECT_GT(demo.restaurant->bootstrapRequests, pullsBefore);
    EXPECT_EQ(hubSetting("service_charge")["value"], "12.5");
    EXPECT_EQ(hubSetting("order_types"), Json::array({"DINE_IN", "TAKEAWAY", "DELIVERY"}));
    EXPECT_EQ(general->edits().scValue, "12.5") << "read again from the reloaded setup";

    // Deselecting the last order type does nothing; the tab stays chosen across a reload.
    for (const char *type : {"TAKEAWAY", "DELIVERY", "DINE_IN"})
        QTest::mouseClick(general->orderTypeChip(QString::fromLatin1(type)), Qt::LeftButton);
    EXPECT_EQ(general->edits().orderTypes, std::vector<std::string>{"DINE_IN"});
    screen->selectTab(2);
    QTest::mouseClick(screen->refreshButton(), Qt::LeftButton);
    EXPECT_TRUE(screen->loading());
    EXPECT_FALSE(screen->refreshButton()->isEnabled());
    ASSERT_TRUE(eventually([&] { return !screen->loading(); }));
    EXPECT_EQ(screen->tab(), 2);
    EXPECT_NE(qobject_cast<RstStationsSection *>(screen->section()), nullptr);
}

// The tenant refusing the setup when the screen opens: its words and a retry beside the tabs,
// and no section; a tab chosen meanwhile is the one the retry, the tenant answering again, shows.
TEST_F(RstSettingsTest, ASetupThatCouldNotBeReadSaysSoAndItsRetryReadsIt) {
    openFloor();
    cloud().verdict = [](const StandInRequest &request) -> std::optional<StandInReply> {
        if (request.path.endsWith(QLatin1String("/rst/setup")))
            return StandInReply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Setup closed for now"));
        return std::nullopt;
    };
    runMenu("rst_settings");
    RstSettingsPage *screen = nullptr;
    ASSERT_TRUE(eventually([&] { return (screen = top<RstSettingsPage>()) && screen->failureView()->isVisibleTo(screen); }));
    EXPECT_EQ(screen->setup(), nullptr);
    EXPECT_EQ(screen->section(), nullptr);
    EXPECT_EQ(screen->failureLabel()->text(), QStringLiteral("Setup closed for now"));
    EXPECT_TRUE(screen->refreshButton()->isEnabled());
    EXPECT_TRUE(screen->findChild<QWidget *>(QStringLiteral("rstSettingsTabs"))->isVisibleTo(screen));
    screen->selectTab(3);
    EXPECT_EQ(screen->section(), nullptr) << "nothing to show the tab with yet";

    cloud().verdict = {};
    QAbstractButton *retry = screen->retryButton();
    ASSERT_TRUE(retry->isVisibleTo(screen));
    QTest::mouseClick(retry, Qt::LeftButton);
    EXPECT_TRUE(screen->loading());
    EXPECT_FALSE(screen->refreshButton()->isEnabled());
    ASSERT_TRUE(eventually([&] { return screen->section() && screen->section()->isVisibleTo(screen); }));
    EXPECT_FALSE(screen->failureView()->isVisibleTo(screen));
    EXPECT_NE(qobject_cast<RstQrSection *>(screen->section()), nullptr);
    EXPECT_TRUE(screen->refreshButton()->isEnabled());
    EXPECT_EQ(callsOf(QStringLiteral("GET /rst/setup")), 2);
}

TEST_F(RstSettingsTest, ANewStationWithANetworkPrinterGetsTheSaladsAndTheirOrderPrintsThere) {
    testing::RawPrinterStandIn printer;
    RstSettingsPage *screen = openSettings();
    waitForMenu();
    auto *stations = showTabSection<RstStationsSection>(screen, 2);
    ASSERT_NE(stations, nullptr);
    ASSERT_TRUE(eventually([&] { return stations->groupsLoaded(); }));
    QTest::mouseClick(stations->addButton(), Qt::LeftButton);
    RstStationDialog *dialog = nullptr;
    ASSERT_TRUE(eventually([&] { return (dialog = stations->openDialog()) != nullptr && dialog->isVisible(); }));
    // A name without a code keeps the dialog open.
    typeInto(dialog->nameField(), QStringLiteral("السلطات"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClicks(dialog->codeField(), QStringLiteral("sal ad/"));
    EXPECT_EQ(dialog->codeField()->text(), QStringLiteral("SALAD"));
    dialog->outputBox()->setCurrentIndex(dialog->outputBox()->findData(QStringLiteral("KDS")));
    EXPECT_FALSE(dialog->printerShown());
    dialog->outputBox()->setCurrentIndex(dialog->outputBox()->findData(QStringLiteral("PRINTER")));
    EXPECT_TRUE(dialog->printerShown());
    EXPECT_FALSE(dialog->codepageShown());
    typeInto(dialog->hostField(), printer.host());
    typeInto(dialog->portField(), QString::number(printer.port()));
    typeInto(dialog->copiesField(), QStringLiteral("9"));
    ASSERT_NE(dialog->groupChip(3), nullptr) << "the menu's groups from the till's catalog";
    QTest::mouseClick(dialog->groupChip(3), Qt::LeftButton);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return callsOf(QStringLiteral("PUT /rst/stations/100/routing")) == 1 && !stations->busy(); }));
    EXPECT_EQ(cloud().created[QStringLiteral("/rst/stations")], 1);
    const Json sent = cloud().bodies[QStringLiteral("POST /rst/stations")].back();
    EXPECT_EQ(sent["code"], "SALAD");
    EXPECT_EQ(sent["printer_json"]["copies"], 5);
    EXPECT_EQ(sent["printer_json"]["host"], "127.0.0.1");
    EXPECT_EQ(cloud().bodies[QStringLiteral("PUT /rst/stations/100/routing")].back().dump(), R"({"group_ids":[3],"item_ids":[]})");
    ASSERT_TRUE(eventually([&] { return stations->cardOf(100) != nullptr; }));

    // The hub routes the salads to the new station, whose printer gets the order.
    EXPECT_EQ(valueOf(hub().configRepository().stationIdFor(3, QStringLiteral("23"))), 100);
    EXPECT_EQ(valueOf(hub().configRepository().stationIdFor(4, QStringLiteral("29"))), 2) << "the drinks stay at the bar";
    const Json session = send("OPEN_SESSION", Json{{"table_id", 106}, {"guest_count", 2}});
    send("CREATE_ORDER", Json{{"session_uuid", session["uuid"]},
                              {"send", true},
                              {"items", Json::array({{{"product_id", "23"}, {"qty", 1}}})}});
    ASSERT_TRUE(printer.waitForJobs(1));
    EXPECT_FALSE(printer.jobs().front().isEmpty());
}

// The demo's kitchen carries its readiness tracking as a plain true: its form shows the tracking
// the hub applies, and a change of its printer alone sends the tracking back as it was.
TEST_F(RstSettingsTest, EditingAStationsPrinterKeepsItsReadinessTracking) {
    RstSettingsPage *screen = openSettings();
    auto *stations = showTabSection<RstStationsSection>(screen, 2);
    ASSERT_NE(stations, nullptr);
    ASSERT_TRUE(eventually([&] { return stations->groupsLoaded() && stations->cardOf(1) != nullptr; }));
    const auto trackingBadge = [&] {
        for (auto *label : stations->cardOf(1)->findChildren<QLabel *>())
            for (const char *language : {"ar", "en"})
                if (label->text() == RstSettingsStrings::of(QLatin1String(language))[QStringLiteral("tracking.KDS")]) return true;
        return false;
    };
    EXPECT_TRUE(trackingBadge());
    QTest::mouseClick(stations->cardOf(1)->findChild<QToolButton *>(QStringLiteral("rstStationEdit")), Qt::LeftButton);
    RstStationDialog *dialog = nullptr;
    ASSERT_TRUE(eventually([&] { return (dialog = stations->openDialog()) != nullptr && dialog->isVisible(); }));
    EXPECT_EQ(dialog->trackingBox()->currentData().toString(), QStringLiteral("KDS"));
    typeInto(dialog->hostField(), QStringLiteral("192.168.1.60"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return callsOf(QStringLiteral("PUT /rst/stations/1/routing")) == 1 && !stations->busy(); }));
    const Json sent = cloud().bodies[QStringLiteral("PUT /rst/stations/1")].back();
    EXPECT_EQ(sent["track_ready"], Json(true));
    EXPECT_EQ(sent["printer_json"]["host"], "192.168.1.60");
    ASSERT_TRUE(eventually([&] { return stations->cardOf(1) != nullptr && trackingBadge(); }));

    // Chosen otherwise, the tracking goes as its text.
    QTest::mouseClick(stations->cardOf(1)->findChild<QToolButton *>(QStringLiteral("rstStationEdit")), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return (dialog = stations->openDialog()) != nullptr && dialog->isVisible(); }));
    dialog->trackingBox()->setCurrentIndex(dialog->trackingBox()->findData(QStringLiteral("MANUAL")));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return callsOf(QStringLiteral("PUT /rst/stations/1/routing")) == 2 && !stations->busy(); }));
    EXPECT_EQ(cloud().bodies[QStringLiteral("PUT /rst/stations/1")].back()["track_ready"], "MANUAL");
}

TEST_F(RstSettingsTest, AnAreaIsAddedItsTablesPlacedOnTheMapAndTheFloorShowsIt) {
    RstSettingsPage *screen = openSettings();
    auto *areas = showTabSection<RstAreasSection>(screen, 1);
    ASSERT_NE(areas, nullptr);
    QTest::mouseClick(areas->addButton(), Qt::LeftButton);
    RstAreaDialog *dialog = nullptr;
    ASSERT_TRUE(eventually([&] { return (dialog = areas->openDialog()) != nullptr && dialog->isVisible(); }));
    EXPECT_EQ(dialog->sortField()->text(), QStringLiteral("2")) << "the number of listed areas";
    EXPECT_EQ(dialog->activeSwitch(), nullptr);
    typeInto(dialog->nameField(), QStringLiteral("   "));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible()) << "a blank name cannot be saved";
    typeInto(dialog->nameField(), QStringLiteral("السطح"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return areas->cardOf(100) != nullptr && !areas->busy(); }));
    EXPECT_EQ(cloud().bodies[QStringLiteral("POST /rst/areas")].back().dump(), R"({"name":"السطح","sort":2,"is_active":true})");

    QTest::mouseClick(areas->cardOf(100)->findChild<QPushButton *>(QStringLiteral("rstAreaMap")), Qt::LeftButton);
    RstFloorEditorPage *editor = nullptr;
    // It opens over the tabs, on the settings screen's own stack.
    ASSERT_TRUE(eventually([&] { return (editor = screen->findChild<RstFloorEditorPage *>()) != nullptr && editor->isVisible(); }));
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    for (int n = 0; n < 3; ++n) QTest::mouseClick(editor->addButton(), Qt::LeftButton);
    ASSERT_EQ(editor->model().tables().size(), 3u);
    EXPECT_EQ(editor->model().tables()[2].number, "T3");
    // Drag the first table by 57 px to the right: it lands on the grid.
    RstFloorCanvas *canvas = editor->canvas();
    const QPoint from = canvas->tableRect(0).center().toPoint();
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(57, 0)), canvas->mapToGlobal(QPointF(from + QPoint(57, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(57, 0));
    const double x = editor->model().tables()[0].x;
    EXPECT_EQ(x, 40 + RstFloorEditorModel::snap(57 / canvas->zoom()));
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    QPointer<RstFloorEditorPage> closing = editor;
    ASSERT_TRUE(eventually([&] { return !closing || !closing->isVisible(); }));
    const Json *saved = areaOf(cloudConfig(), 100);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ((*saved)["layout_version"], 2);
    ASSERT_EQ((*saved)["tables"].size(), 3u);
    ASSERT_TRUE(eventually([&] { return areas->findChild<QLabel *>(QStringLiteral("rstAreaLine")) != nullptr; }));

    // Back on the floor, the new area and its tables are there.
    rstSettingsClose(screen);
    ASSERT_TRUE(eventually([&] { return top<RstSettingsPage>() == nullptr; }));
    ASSERT_TRUE(eventually([&] {
        const std::optional<RstFloor> &floor = floorScreen()->floor();
        if (!floor) return false;
        int tables = 0;
        for (const RstFloorTable &t : floor->tables) tables += t.areaId == 100;
        const bool area = std::any_of(floor->areas.begin(), floor->areas.end(), [](const RstFloorArea &a) { return a.id == 100; });
        return area && tables == 3;
    }));
}

TEST_F(RstSettingsTest, AStaleMapIsReloadedWithTheConflictAndTakesNoEditsWhileSaving) {
    openFloor();
    floorScreen()->selectArea(2);
    runMenu("map");
    RstFloorEditorPage *editor = nullptr;
    ASSERT_TRUE(eventually([&] { return (editor = top<RstFloorEditorPage>()) != nullptr && editor->model().tables().size() == 8; }));
    EXPECT_EQ(editor->model().width(), 760);
    // Another device saves the terrace meanwhile.
    for (Json &area : cloudConfig()["areas"])
        if (area["id"] == 2) area["layout_version"] = 5;
    StandInFault slow;
    slow.delayMs = 1500;
    demo.restaurant->fault = faultOnRequest(kApi + QStringLiteral("/rst/areas/2/layout"), 1, slow);
    QTest::mouseClick(editor->addButton(), Qt::LeftButton);
    ASSERT_EQ(editor->model().tables().size(), 9u);
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(editor->saving());
    // While the save runs nothing can change what it sends.
    QTest::mouseClick(editor->addButton(), Qt::LeftButton);
    editor->addTable();
    const QPoint at = editor->canvas()->tableRect(0).center().toPoint();
    const double before = editor->model().tables()[0].x;
    QTest::mousePress(editor->canvas(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(editor->canvas(), Qt::LeftButton, {}, at + QPoint(40, 0));
    EXPECT_EQ(editor->model().tables().size(), 9u);
    EXPECT_EQ(editor->model().tables()[0].x, before);
    EXPECT_EQ(editor->openDialog(), nullptr);
    ASSERT_TRUE(eventually([&] { return !editor->saving(); }));
    EXPECT_TRUE(messageShown(editor, LanStrings::of(currentLanguageCode())[QStringLiteral("map_conflict")]));
    EXPECT_EQ(top<RstFloorEditorPage>(), editor) << "the editor stays with the latest layout";
    EXPECT_EQ(editor->model().version(), 5);
    EXPECT_EQ(editor->model().tables().size(), 8u);
    EXPECT_FALSE(editor->model().dirty());
    EXPECT_FALSE(editor->saveButton()->isEnabled());
}

// The map editor opened from the floor while the hub's floor could not be read: not an empty map
// that could be saved over the terrace's, but what failed under the bar with a retry, and no table
// may be added; the retry, the hub back, shows the terrace's eight tables.
TEST_F(RstSettingsTest, AMapThatCouldNotBeReadSaysSoTakesNoTableAndItsRetryReadsIt) {
    openFloor();
    RstRecordingGateway reachable(hub().gateway());
    reachable.failingFloorReads = 1000;
    RstSettingsDeps deps;
    deps.readFloor = [&reachable]() -> QCoro::Task<Json> {
        QCoro::Task<Json> reading = reachable.floor();
        Json floor = co_await std::move(reading);
        co_return floor;
    };
    RstFloorEditorPage *editor = RstFloorEditorPage::forArea(deps, 2);
    stack()->push(editor);
    auto *failure = editor->findChild<RstLoadFailure *>(QStringLiteral("rstMapFailure"));
    ASSERT_NE(failure, nullptr);
    ASSERT_TRUE(eventually([&] { return failure->isVisibleTo(editor); }));
    EXPECT_FALSE(editor->canvas()->isVisibleTo(editor));
    EXPECT_FALSE(editor->addButton()->isEnabled());
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    editor->addTable();
    EXPECT_TRUE(editor->model().tables().empty());
    EXPECT_FALSE(editor->model().dirty());
    EXPECT_EQ(failure->textLabel()->text(), rstErrorText(RstError::hubUnavailable));

    reachable.failingFloorReads = 0;
    QTest::mouseClick(failure->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return editor->model().tables().size() == 8 && editor->canvas()->isVisibleTo(editor); }));
    EXPECT_FALSE(failure->isVisibleTo(editor));
    EXPECT_TRUE(editor->addButton()->isEnabled());
    EXPECT_FALSE(editor->model().dirty());
}

TEST_F(RstSettingsTest, AMapSaveWhoseConnectionDropsSaysTheEditorIsOfflineAndKeepsTheEdit) {
    openFloor();
    floorScreen()->selectArea(2);
    runMenu("map");
    RstFloorEditorPage *editor = nullptr;
    ASSERT_TRUE(eventually([&] { return (editor = top<RstFloorEditorPage>()) != nullptr && editor->model().tables().size() == 8; }));
    // Every try of the save loses its connection (the client's own retry too).
    const QString layout = kApi + QStringLiteral("/rst/areas/2/layout");
    demo.restaurant->fault = [layout](const StandInRequest &request) -> std::optional<StandInFault> {
        if (request.path != layout) return std::nullopt;
        StandInFault dropped;
        dropped.reply = StandInReply::dropped();
        return dropped;
    };
    QTest::mouseClick(editor->addButton(), Qt::LeftButton);
    QPointer<RstFloorEditorPage> kept = editor;
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return !kept || !kept->saving(); }));
    ASSERT_TRUE(kept) << "the editor closed as if the map were saved";
    EXPECT_TRUE(messageShown(editor, LanStrings::of(currentLanguageCode())[QStringLiteral("map_offline")]));
    EXPECT_EQ(top<RstFloorEditorPage>(), editor);
    EXPECT_EQ(editor->model().tables().size(), 9u) << "the unsaved table stays for the next try";
    EXPECT_TRUE(editor->model().dirty());
}

TEST_F(RstSettingsTest, ACreatedStationWithoutIdGetsNoRoutingAndTheSaveReportsAnError) {
    RstSettingsPage *screen = openSettings();
    cloud().omitStationId = true;
    auto *stations = showTabSection<RstStationsSection>(screen, 2);
    ASSERT_TRUE(eventually([&] { return stations->groupsLoaded(); }));
    RstStationEdit edit;
    edit.form.name = "Grill";
    edit.form.code = "GRILL";
    edit.groups = {2};
    stations->saveStation(std::nullopt, edit);
    ASSERT_TRUE(eventually([&] { return cloud().created[QStringLiteral("/rst/stations")] == 1 && !stations->busy(); }));
    EXPECT_TRUE(messageShown(screen, RstSettingsStrings::current()[QStringLiteral("err_generic")]));
    for (const QString &call : cloud().calls) EXPECT_FALSE(call.endsWith(QStringLiteral("/routing"))) << call.toStdString();
    ASSERT_TRUE(eventually([&] { return stations->cardOf(100) != nullptr; })) << "the configuration was pulled all the same";
}

TEST_F(RstSettingsTest, AnAreaWhoseAnswerWasLostIsMadeOnce) {
    RstSettingsPage *screen = openSettings();
    auto *areas = showTabSection<RstAreasSection>(screen, 1);
    demo.restaurant->fault = faultOnRequest(kApi + QStringLiteral("/rst/areas"), 1, committedThenDropped());
    areas->saveArea(std::nullopt, Json{{"name", "Garden"}, {"sort", 2}, {"is_active", true}});
    ASSERT_TRUE(eventually([&] { return callsOf(QStringLiteral("POST /rst/areas")) >= 1 && !areas->busy(); }));
    EXPECT_EQ(cloud().created[QStringLiteral("/rst/areas")], 1);
    // Every attempt carried the action's one key: a second attempt was answered from it.
    EXPECT_LE(cloud().repliesByKey.size(), 1u);
}

// A delete on the areas and the stations tabs asks first, naming the record, and a delete declined
// sends nothing; once confirmed, the tab takes no other change until its answer (so the tenant
// gets the delete while its add, edit and delete buttons are off), and takes them again over the
// cards the reload brings.
TEST_F(RstSettingsTest, ADeleteNamesItsRecordAndTheTabTakesNoOtherChangeUntilItsAnswer) {
    RstSettingsPage *screen = openSettings();
    struct Case {
        int tab;
        const char *kind;
        std::int64_t id;
        const char *name;
        const char *path;
    };
    for (const Case &c : {Case{1, "Area", 2, "التراس", "/rst/areas/"}, Case{2, "Station", 2, "البار", "/rst/stations/"}}) {
        SCOPED_TRACE(c.path);
        RstRecordsSection *tab = c.tab == 1 ? static_cast<RstRecordsSection *>(showTabSection<RstAreasSection>(screen, 1))
                                            : showTabSection<RstStationsSection>(screen, 2);
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(eventually([&] { return tab->cardOf(c.id) != nullptr && tab->cardOf(1) != nullptr; }));
        const QString pattern = kApi + QString::fromLatin1(c.path) + QStringLiteral("{id}");
        const StandInHandler served = api.handler("DELETE", pattern);
        ASSERT_TRUE(served);
        // What the tab offered when the delete reached the tenant.
        auto offered = std::make_shared<std::vector<std::set<bool>>>();
        api.route("DELETE", pattern, [served, offered, watched = QPointer<RstRecordsSection>(tab)](const StandInRequest &request) {
            if (watched) offered->push_back(changesOn(watched));
            return served(request);
        });
        const auto deleteOf = [&](std::int64_t id) {
            return tab->cardOf(id)->findChild<QToolButton *>(QStringLiteral("rst%1Delete").arg(QLatin1String(c.kind)));
        };
        QTest::mouseClick(deleteOf(c.id), Qt::LeftButton);
        ConfirmDialog *dialog = nullptr;
        ASSERT_TRUE(eventually([&] { return (dialog = shownTopLevel<ConfirmDialog>()) != nullptr; }));
        bool named = false;
        for (const QLabel *label : dialog->findChildren<QLabel *>()) named = named || label->text().contains(QString::fromUtf8(c.name));
        EXPECT_TRUE(named);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        ASSERT_TRUE(eventually([&] { return shownTopLevel<ConfirmDialog>() == nullptr; }));
        EXPECT_FALSE(tab->busy());
        EXPECT_EQ(changesOn(tab), std::set<bool>{true});

        QTest::mouseClick(deleteOf(c.id), Qt::LeftButton);
        confirm(true);
        ASSERT_TRUE(eventually([&] { return !offered->empty() && !tab->busy() && tab->cardOf(c.id) == nullptr; }));
        EXPECT_EQ(*offered, std::vector<std::set<bool>>{{false}}) << "one delete, sent while the tab took no other change";
        ASSERT_NE(tab->cardOf(1), nullptr);
        EXPECT_EQ(changesOn(tab), std::set<bool>{true});
    }
}

TEST_F(RstSettingsTest, QrAndDevicesChangeOneThingAtATime) {
    RstSettingsPage *screen = openSettings();
    auto *qr = showTabSection<RstQrSection>(screen, 3);
    ASSERT_TRUE(eventually([&] { return qr->loaded(); }));
    EXPECT_EQ(qr->maxField()->text(), QStringLiteral("500"));
    ASSERT_NE(qr->cardOf(101), nullptr);
    QTest::mouseClick(qr->enabledSwitch(), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return callsOf(QStringLiteral("PUT /rst/settings")) == 1 && !qr->busy(); }));
    EXPECT_EQ(cloud().bodies[QStringLiteral("PUT /rst/settings")].back().dump(), R"({"values":{"rst.qr":{"enabled":false}}})");
    EXPECT_EQ(hubSetting("qr_enabled"), false);
    // An unchanged max sends nothing; a cleared one sends null.
    qr->saveMax();
    EXPECT_EQ(callsOf(QStringLiteral("PUT /rst/settings")), 1);
    typeInto(qr->maxField(), QString());
    qr->saveMax();
    ASSERT_TRUE(eventually([&] { return callsOf(QStringLiteral("PUT /rst/settings")) == 2 && !qr->busy(); }));
    EXPECT_EQ(cloud().bodies[QStringLiteral("PUT /rst/settings")].back().dump(), R"({"values":{"rst.qr":{"max_order_total":null}}})");
    QTest::mouseClick(qr->cardOf(101)->findChild<QPushButton *>(QStringLiteral("rstQrPause")), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return cloud().paused.contains(101) && !qr->busy() && qr->cardOf(101); }));
    QTest::mouseClick(qr->cardOf(101)->findChild<QToolButton *>(QStringLiteral("rstQrRotate")), Qt::LeftButton);
    confirm(false);
    QTest::mouseClick(qr->cardOf(101)->findChild<QToolButton *>(QStringLiteral("rstQrRotate")), Qt::LeftButton);
    confirm(true);
    ASSERT_TRUE(eventually([&] { return cloud().rotations == 1 && !qr->busy(); }));
    EXPECT_EQ(callsOf(QStringLiteral("POST /rst/qr/tokens/101/rotate")), 1);

    auto *devices = showTabSection<RstDevicesSection>(screen, 4);
    ASSERT_TRUE(eventually([&] { return devices->loaded(); }));
    const QString kitchen = QStringLiteral("7d1c5a30-0000-4000-8000-00000000d001");
    ASSERT_NE(devices->cardOf(kitchen), nullptr);
    QTest::mouseClick(devices->cardOf(kitchen)->findChild<QPushButton *>(QStringLiteral("rstDeviceAction")), Qt::LeftButton);
    confirm(true);
    ASSERT_TRUE(eventually([&] { return callsOf(QStringLiteral("POST /rst/devices/") + kitchen + QStringLiteral("/revoke")) == 1 && !devices->busy(); }));
    ASSERT_TRUE(eventually([&] { return devices->cardOf(kitchen) != nullptr; }));
    QTest::mouseClick(devices->cardOf(kitchen)->findChild<QPushButton *>(QStringLiteral("rstDeviceAction")), Qt::LeftButton);
    confirm(true);
    ASSERT_TRUE(eventually([&] { return devices->loaded() && !devices->busy() && devices->cardOf(kitchen) == nullptr; }));
}

}  // namespace kelu

namespace kelu {

// A tab's own read that the cloud refuses says what could not be read, in the cloud's words, with
// a retry, in the place of its list (never an empty list's words, nor a choice of no price list);
// the retry reads again and the list comes.
TEST_F(RstSettingsTest, ATabWhoseOwnReadFailedSaysSoAndItsRetryBringsTheList) {
    RstSettingsPage *screen = openSettings();
    const QString refusal = QStringLiteral("The list is resting");
    struct Case {
        int tab;
        const char *path;
        const char *emptyKey;
        // A list of the tenant's own (its price lists), not of the restaurant's.
        bool tenants;
    };
    // The general tab is shown first: another tab comes before it, so that it is made anew.
    for (const Case &c : {Case{3, "/rst/qr/tokens", "no_tables", false}, Case{0, "/price-lists", nullptr, true},
                          Case{4, "/rst/devices", "no_devices", false}}) {
        SCOPED_TRACE(c.path);
        StandInFault refused;
        refused.reply = StandInReply::error(422, QStringLiteral("ERR_RESTING"), refusal);
        const QString path = kApi + QString::fromLatin1(c.path);
        if (c.tenants) refuseNextRead(path, *refused.reply);
        else demo.restaurant->fault = faultOnRequest(path, 1, refused);
        screen->selectTab(c.tab);
        RstSectionRead *read = nullptr;
        QWidget *section = screen->section();
        if (auto *qr = qobject_cast<RstQrSection *>(section)) read = qr->read();
        if (auto *devices = qobject_cast<RstDevicesSection *>(section)) read = devices->read();
        if (auto *general = qobject_cast<RstGeneralSection *>(section)) read = general->priceListsRead();
        ASSERT_NE(read, nullptr);
        ASSERT_TRUE(eventually([&] { return read->state() == RstSectionRead::State::failed; }));
        EXPECT_TRUE(read->failure()->isVisibleTo(section));
        EXPECT_EQ(read->failure()->textLabel()->text(), refusal);
        if (c.emptyKey) {
            const QString empty = RstSettingsStrings::current()[QString::fromLatin1(c.emptyKey)];
            for (const QLabel *label : section->findChildren<QLabel *>())
                EXPECT_FALSE(label->isVisibleTo(section) && label->text() == empty) << "the empty list's words";
        }
        if (auto *general = qobject_cast<RstGeneralSection *>(section)) {
            EXPECT_FALSE(general->priceListBox(QStringLiteral("DINE_IN"))->isVisibleTo(section)) << "a choice of no price list";
        }
        // The retry where a person sees it (the general tab's lists lie below the fold).
        QWidget *retry = read->failure()->retryButton();
        for (QWidget *up = retry->parentWidget(); up; up = up->parentWidget())
            if (auto *scroll = qobject_cast<QScrollArea *>(up)) scroll->ensureWidgetVisible(retry);
        // Pressed from the keyboard: the general tab's scrolling view takes a press of the mouse
        // for the start of a drag.
        QTest::keyClick(retry, Qt::Key_Space);
        ASSERT_TRUE(eventually([&] { return read->state() == RstSectionRead::State::shown; }))
            << read->failure()->textLabel()->text().toStdString();
        EXPECT_FALSE(read->failure()->isVisibleTo(section));
        if (auto *qr = qobject_cast<RstQrSection *>(section)) {
            EXPECT_NE(qr->cardOf(101), nullptr);
        }
        if (auto *devices = qobject_cast<RstDevicesSection *>(section)) {
            EXPECT_NE(devices->cardOf(QStringLiteral("7d1c5a30-0000-4000-8000-00000000d001")), nullptr);
        }
        if (auto *general = qobject_cast<RstGeneralSection *>(section)) {
            QComboBox *lists = general->priceListBox(QStringLiteral("DINE_IN"));
            EXPECT_TRUE(lists->isVisibleTo(section));
        }
    }
}

// The stations' item groups come from the tenant. Refused while this till keeps no groups, the
// refusal shows with a retry in the stations' place (never cards routed to no group), and the
// retry brings the cards with their groups' names; with the menu's groups kept, those stand in.
TEST_F(RstSettingsTest, StationsWhoseGroupsCouldNotBeReadSaySoUnlessTheTillKeepsGroups) {
    RstSettingsPage *screen = openSettings();
    waitForMenu();
    auto *tab = showTabSection<RstStationsSection>(screen, 2);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(eventually([&] { return tab->groupsLoaded() && tab->cardOf(1) != nullptr; }));
    const auto routesOf = [](QWidget *card) {
        const QLabel *routes = card->findChild<QLabel *>(QStringLiteral("rstStationRoutes"));
        return routes ? routes->text() : QString();
    };
    const QString routed = routesOf(tab->cardOf(1));
    ASSERT_FALSE(routed.endsWith(QStringLiteral("—"))) << "the kitchen is routed to groups";
    // The tenant gives the groups this till keeps (the stand-in answers no list of its own).
    const QString path = kApi + QStringLiteral("/item-groups");
    Json groups = Json::array();
    for (const RstItemGroup &group : tab->groups())
        groups.push_back({{"id", group.id},
                          {"name", group.name.ar.toStdString()},
                          {"name_en", group.name.en.toStdString()},
                          {"name_he", group.name.he.toStdString()}});
    api.route("GET", path, [groups](const StandInRequest &) { return StandInReply::ok(groups); });
    const QString refusal = QStringLiteral("The groups are resting");
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "the menu's groups kept" : "no groups kept");
        RstSettingsHost host = tab->host();
        if (!kept) host.deps.localGroups = []() -> QCoro::Task<Json> { co_return Json::array(); };
        refuseNextRead(path, StandInReply::error(422, QStringLiteral("ERR_RESTING"), refusal));
        RstStationsSection stations(host);
        stations.resize(900, 700);
        stations.show();
        ASSERT_TRUE(eventually([&] { return stations.groupsLoaded(); }));
        RstSectionRead *read = stations.groupsRead();
        ASSERT_NE(stations.cardOf(1), nullptr);
        if (kept) {
            EXPECT_EQ(read->state(), RstSectionRead::State::shown);
            EXPECT_TRUE(stations.cardOf(1)->isVisibleTo(&stations));
            EXPECT_EQ(routesOf(stations.cardOf(1)), routed);
            continue;
        }
        ASSERT_EQ(read->state(), RstSectionRead::State::failed);
        EXPECT_TRUE(read->failure()->isVisibleTo(&stations));
        EXPECT_EQ(read->failure()->textLabel()->text(), refusal);
        EXPECT_FALSE(stations.cardOf(1)->isVisibleTo(&stations)) << "a card routed to no group";
        QAbstractButton *retry = read->failure()->retryButton();
        for (QWidget *up = retry->parentWidget(); up; up = up->parentWidget())
            if (auto *scroll = qobject_cast<QScrollArea *>(up)) scroll->ensureWidgetVisible(retry);
        QTest::keyClick(retry, Qt::Key_Space);
        ASSERT_TRUE(eventually([&] { return read->state() == RstSectionRead::State::shown; }));
        EXPECT_FALSE(read->failure()->isVisibleTo(&stations));
        ASSERT_NE(stations.cardOf(1), nullptr);
        EXPECT_TRUE(stations.cardOf(1)->isVisibleTo(&stations));
        EXPECT_EQ(routesOf(stations.cardOf(1)), routed);
    }
}

}  // namespace kelu
