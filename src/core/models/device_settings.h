// The settings of this device: automatic printing and sync, scan sound, cash drawer, theme,
// language and printer. Qt-free.
#pragma once

#include "base/json/json_utils.h"

#include <optional>
#include <string>

namespace kelu {

struct DeviceSettings {
    bool autoPrint = false;
    bool autoSync = true;
    bool scanSound = true;
    bool openDrawer = false;
    std::string theme = "light";
    std::string language = "ar";
    std::optional<std::string> printerName;

    // Strict: throws JsonTypeError when a present value has the wrong kind; absent keys and
    // nulls take the defaults above (so an empty map gives the default settings).
    static DeviceSettings fromJson(const Json &json);
    Json toJson() const;

    // A new record with the patch's values: a non-null value replaces a field, a null or absent
    // one keeps it, except "printer_name", which a present null clears. Unknown keys are ignored;
    // a value of the wrong kind throws JsonTypeError.
    DeviceSettings applyPatch(const Json &patch) const;

    bool dark() const { return theme == "dark"; }

    bool operator==(const DeviceSettings &) const = default;
};

}  // namespace kelu
