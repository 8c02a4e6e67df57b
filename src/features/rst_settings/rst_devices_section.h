// The devices tab of the restaurant settings: the devices the cloud holds as paired with the hub
// (GET /rst/devices), each with its role, how it was paired and when it was last seen; an active
// device can be revoked, a revoked one's record deleted. A device's uuid goes into the path
// percent-encoded, and a device without one is refused before anything is sent.
#pragma once

#include "features/rst_settings/rst_settings_section.h"
#include "restaurant/rst_call_results.h"

#include <optional>

class QVBoxLayout;

namespace kelu {

class RstSectionRead;

class RstDevicesSection : public RstSettingsSection {
    Q_OBJECT
public:
    explicit RstDevicesSection(RstSettingsHost host, QWidget *parent = nullptr);

    bool busy() const { return _busy; }
    // Whether the devices' read has answered (the list, or what failed with a retry).
    bool loaded() const;
    RstSectionRead *read() const { return _read; }
    const std::optional<std::vector<RstPairedDevice>> &devices() const { return _devices; }
    QWidget *cardOf(const QString &uuid) const;
    void reload();
    void revoke(const RstPairedDevice &device);
    void remove(const RstPairedDevice &device);

    // The last-seen text: local "yyyy-MM-dd HH:mm", "—" when absent or unreadable.
    static QString when(const QString &value);
    // The path of a device's call ("/rst/devices/<uuid>" + tail), none for a device without uuid.
    static std::optional<QString> devicePath(const RstPairedDevice &device, const QString &tail);

protected:
    void hostChanged(bool) override {}

private:
    QCoro::Task<void> _change(RstPairedDevice device, bool revoking);
    void _show();
    void _setBusy(bool on);

    std::optional<std::vector<RstPairedDevice>> _devices;
    bool _busy = false;
    QVBoxLayout *_list = nullptr;
    RstSectionRead *_read = nullptr;
};

}  // namespace kelu
