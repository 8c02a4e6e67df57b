/*
 * Maps the link's phase and two flags to a page, and a role name to a kind of work, in plain
 * functions that keep no state.
 */
#include "features/rst_devices/device_shell_page.h"

#include "restaurant/rst_call_results.h"

namespace kelu {

DeviceShellPage deviceShellScreen(LanLinkPhase phase, bool linked, bool manual) {
    const bool online = phase == LanLinkPhase::online;
    // Being linked counts in these three phases alone: a linked device that is revoked goes on to
    // the tests below.
    if (linked && (online || phase == LanLinkPhase::searching || phase == LanLinkPhase::syncingConfig))
        return online ? DeviceShellPage::work : DeviceShellPage::workOffline;
    if (manual && !online) return DeviceShellPage::manualEntry;
    switch (phase) {
    case LanLinkPhase::needsCode:
        return DeviceShellPage::codeEntry;
    case LanLinkPhase::revoked:
        return DeviceShellPage::revoked;
    case LanLinkPhase::updateRequired:
        return DeviceShellPage::updateRequired;
    case LanLinkPhase::syncingConfig:
        return DeviceShellPage::syncing;
    case LanLinkPhase::searching:
    case LanLinkPhase::online:
        break;
    }
    // Also the answer for online while linked is still false.
    return DeviceShellPage::searching;
}

DeviceWork deviceWorkOf(const QString &role) {
    switch (rstDeviceRoleOf(role)) {
    case RstDeviceRole::kds: return DeviceWork::kitchen;
    case RstDeviceRole::queueDisplay: return DeviceWork::queue;
    default: return DeviceWork::floor;
    }
}

}  // namespace kelu
