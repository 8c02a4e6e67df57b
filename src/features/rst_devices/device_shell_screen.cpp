/*
 * Decides the device's screen from its link's phase and two flags, and the kind of work from its
 * role; both functions depend on their arguments alone.
 */
#include "features/rst_devices/device_shell_screen.h"

#include "restaurant/rst_call_results.h"

namespace kelu {

DeviceShellScreen deviceShellScreen(LanLinkPhase phase, bool linked, bool manual) {
    const bool online = phase == LanLinkPhase::online;
    if (linked && (online || phase == LanLinkPhase::searching || phase == LanLinkPhase::syncingConfig))
        return online ? DeviceShellScreen::work : DeviceShellScreen::workOffline;
    // Stands ahead of the switch, so typing the address by hand hides even the revoked and update
    // messages.
    if (manual && !online) return DeviceShellScreen::manualEntry;
    switch (phase) {
    case LanLinkPhase::needsCode:
        return DeviceShellScreen::codeEntry;
    case LanLinkPhase::revoked:
        return DeviceShellScreen::revoked;
    case LanLinkPhase::updateRequired:
        return DeviceShellScreen::updateRequired;
    case LanLinkPhase::syncingConfig:
        return DeviceShellScreen::syncing;
    // Online gets here only when the device is not linked, since the first test has taken the
    // linked case.
    case LanLinkPhase::searching:
    case LanLinkPhase::online:
        break;
    }
    return DeviceShellScreen::searching;
}

DeviceWork deviceWorkOf(const QString &role) {
    switch (rstDeviceRoleOf(role)) {
    case RstDeviceRole::kds: return DeviceWork::kitchen;
    case RstDeviceRole::queueDisplay: return DeviceWork::queue;
    default: return DeviceWork::floor;
    }
}

}  // namespace kelu
