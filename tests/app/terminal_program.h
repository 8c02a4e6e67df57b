// A LAN terminal as the program builds it, beside the hub in one test process.
#pragma once

#include "support/wait_outcome.h"

#include "core/l10n/text_table.h"
#include "core/services/memory_secure_store.h"
#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "restaurant/lan/lan_device_link.h"
#include "shell/build_app_services.h"
#include "shell/restaurant/device_shell_builder.h"
#include "shell/restaurant/restaurant_services.h"
#include "features/rst_devices/device_shell.h"

#include <QTemporaryDir>
#include <QUuid>
#include <QWidget>

#include <memory>
#include <vector>

namespace kelu {

// A LAN terminal as the program builds it, beside the hub in this process: its own database
// file, preferences and secrets, its restaurant services over the hub client and the device shell
// the device gate shows, in a window of its own.
struct TerminalProgram {
    explicit TerminalProgram(AppServicesSetup made) {
        storage = valueOf(StorageService::create(PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json"))),
                                                 std::make_unique<MemorySecureStore>()));
        finish(storage->savePrefString(QStringLiteral("device_uuid"), uuid));
        // The texts stay in the hub's language (the terminal's language controller switches them).
        finish(storage->saveUiLanguage(TextTable::current().code()));
        made.storage = storage;
        made.secrets = std::make_shared<MemorySecureStore>();
        // The database file goes into this terminal's folder: its location is read as it opens.
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        app = valueOf(buildAppServices(std::move(made)));
        qputenv("XDG_DATA_HOME", dataHome);
        RestaurantServicesOptions options;
        auto link = std::make_shared<LanDeviceLinkOptions>();
        link->backoffUnit = std::chrono::milliseconds(10);
        link->jitter = [] { return 1.0; };
        link->udp.port = 9;
        link->udp.listen = std::chrono::milliseconds(50);
        link->udp.targets = [] { return QStringList(); };
        options.link = link;
        services = RestaurantServices::buildRemote(app, options);
        window.reset(buildDeviceShell(*services, []() -> QCoro::Task<void> { co_return; }));
        window->resize(1100, 720);
        window->show();
    }
    ~TerminalProgram() {
        window.reset();
        services->stop();
        // Work still running in the stopped services may resume later, as the program keeps them.
        static auto *kept = new std::vector<std::unique_ptr<RestaurantServices>>();
        kept->push_back(std::move(services));
    }
    DeviceShell *shell() const { return qobject_cast<DeviceShell *>(window.get()); }
    template <typename T>
    T *find() const {
        return window->findChild<T *>();
    }

    QTemporaryDir dir;
    QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::shared_ptr<StorageService> storage;
    AppServices app;
    std::unique_ptr<RestaurantServices> services;
    std::unique_ptr<QWidget> window;
};

}  // namespace kelu
