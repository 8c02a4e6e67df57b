// DeviceMode: the program-wide switch that marks this computer as a restaurant LAN terminal.
// Its first value is the preference "rst.lan.enrolled" being "1"; while it is on, the router
// shows only the LAN terminal screen.
#pragma once

#include "core/utils/observable.h"

namespace kelu {

class StorageService;

class DeviceMode : public Observable<bool> {
public:
    explicit DeviceMode(const StorageService &storage, QObject *parent = nullptr);
    void set(bool on) { setValue(on); }
};

}  // namespace kelu
