/*
 * Reads the stored preference once, at construction, to seed the observable switch; any text other
 * than "1" starts it off.
 */
#include "presentation/navigation/device_mode.h"

#include "core/services/storage_service.h"

namespace kelu {

namespace {

bool enrolled(const StorageService &storage) {
    return storage.prefString(QStringLiteral("rst.lan.enrolled")) == QStringLiteral("1");
}

}  // namespace

DeviceMode::DeviceMode(const StorageService &storage, QObject *parent)
    : Observable<bool>(enrolled(storage), parent) {}

}  // namespace kelu
