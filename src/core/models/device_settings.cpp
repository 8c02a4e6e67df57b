/*
 * Reads and writes the device settings as JSON, with one merge routine doing all the reading. A
 * full load is a patch laid over a default-built record, so the defaults live only in the struct's
 * initialisers.
 */
#include "core/models/device_settings.h"

#include "base/json/strict_json.h"

namespace kelu {

using namespace strict_json;

DeviceSettings DeviceSettings::fromJson(const Json &json) {
    requireObject(json, "device settings");
    return DeviceSettings{}.applyPatch(json);
}

DeviceSettings DeviceSettings::applyPatch(const Json &patch) const {
    requireObject(patch, "device settings patch");
    DeviceSettings next = *this;
    next.autoPrint = boolOr(patch, "auto_print", autoPrint);
    next.autoSync = boolOr(patch, "auto_sync", autoSync);
    next.scanSound = boolOr(patch, "scan_sound", scanSound);
    next.openDrawer = boolOr(patch, "open_drawer", openDrawer);
    next.theme = stringOr(patch, "theme", theme);
    next.language = stringOr(patch, "language", language);
    // Presence is tested first because null has a meaning here: {"printer_name": null} leaves no
    // printer, while {} keeps the current one.
    if (jsonHas(patch, "printer_name")) next.printerName = stringOrNull(patch, "printer_name");
    return next;
}

Json DeviceSettings::toJson() const {
    Json json = Json::object();
    json["auto_print"] = autoPrint;
    json["auto_sync"] = autoSync;
    json["scan_sound"] = scanSound;
    json["open_drawer"] = openDrawer;
    json["theme"] = theme;
    json["language"] = language;
    // An unset printer is written as null rather than left out, so applying this output to another
    // record clears its printer too.
    json["printer_name"] = printerName ? Json(*printerName) : Json();
    return json;
}

}  // namespace kelu
