/*
 * Turns a print result into JSON and back. One table pairs the codes with their wire names, and
 * both look-ups walk it, so writer and reader share the same spelling. Writing goes through
 * printCodeName, reading through printCodeNamed. Reading is lenient about details: a value without
 * a boolean "ok" holds no outcome, while a failure with a strange code or odd arguments still
 * comes back as a failure.
 */
#include "restaurant/hub/rst_print_outcome.h"

#include <array>
#include <utility>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// The size is written out by hand: a row too many does not compile, but a row too few does and
// leaves a last entry with an empty name. The names travel between devices, so a renamed one reads
// as network_failed wherever the old table is still in use.
constexpr std::array<std::pair<PrintCode, std::string_view>, 29> kNames{{
    {PrintCode::ok, "ok"},
    {PrintCode::noPrinter, "no_printer"},
    {PrintCode::noTemplate, "no_template"},
    {PrintCode::htmlFailed, "html_failed"},
    {PrintCode::htmlTooLarge, "html_too_large"},
    {PrintCode::rasterFailed, "raster_failed"},
    {PrintCode::prepareFailed, "prepare_failed"},
    {PrintCode::tooLong, "too_long"},
    {PrintCode::previewDeclined, "preview_declined"},
    {PrintCode::systemFailed, "system_failed"},
    {PrintCode::badUsbAddress, "bad_usb_address"},
    {PrintCode::networkNoAddress, "network_no_address"},
    {PrintCode::networkBadPort, "network_bad_port"},
    {PrintCode::networkRefused, "network_refused"},
    {PrintCode::networkNotFound, "network_not_found"},
    {PrintCode::networkNoAnswer, "network_no_answer"},
    {PrintCode::networkUnreachable, "network_unreachable"},
    {PrintCode::networkDropped, "network_dropped"},
    {PrintCode::networkStalled, "network_stalled"},
    {PrintCode::networkUnconfirmed, "network_unconfirmed"},
    {PrintCode::networkFailed, "network_failed"},
    {PrintCode::usbNoAccess, "usb_no_access"},
    {PrintCode::usbFailed, "usb_failed"},
    {PrintCode::bluetoothNoPrinter, "bluetooth_no_printer"},
    {PrintCode::bluetoothNoPermission, "bluetooth_no_permission"},
    {PrintCode::bluetoothOff, "bluetooth_off"},
    {PrintCode::bluetoothConnectFailed, "bluetooth_connect_failed"},
    {PrintCode::bluetoothWriteFailed, "bluetooth_write_failed"},
    {PrintCode::bluetoothFailed, "bluetooth_failed"},
}};

}  // namespace

std::string_view printCodeName(PrintCode code) {
    for (const auto &[c, name] : kNames)
        if (c == code) return name;
    // A code without a row still goes out under a name the reader knows.
    return "network_failed";
}

// The match is exact, case included. "ok" has a row too, so a caller expecting a failure code must
// rule it out itself.
std::optional<PrintCode> printCodeNamed(std::string_view name) {
    for (const auto &[c, n] : kNames)
        if (n == name) return c;
    return std::nullopt;
}

Json rstPrintOutcomeJson(const PrintResult &result) {
    if (result.ok()) return Json{{"ok", true}};
    // "args" is written even when empty, "message" just when there is one.
    Json out{{"ok", false}, {"code", std::string(printCodeName(result.code))}, {"args", result.args}};
    if (result.message) out["message"] = *result.message;
    return out;
}

std::optional<PrintResult> rstPrintOutcomeOf(const Json &value) {
    if (!value.is_object()) return std::nullopt;
    const auto ok = value.find("ok");
    if (ok == value.end() || !ok->is_boolean()) return std::nullopt;
    if (ok->get<bool>()) return PrintResult::success();
    PrintResult out;
    const auto code = value.find("code");
    std::optional<PrintCode> named;
    if (code != value.end() && code->is_string()) named = printCodeNamed(code->get<std::string>());
    // A failure must not carry the success code: {"ok": false, "code": "ok"} becomes
    // networkFailed, as does a missing or unknown name.
    out.code = named && *named != PrintCode::ok ? *named : PrintCode::networkFailed;
    if (const auto args = value.find("args"); args != value.end() && args->is_array())
        for (const Json &arg : *args)
            if (arg.is_string()) out.args.push_back(arg.get<std::string>());
    // networkFailed without arguments gets a placeholder, so {"ok": false, "code": "x"} reads as
    // networkFailed with the one argument "?".
    if (out.code == PrintCode::networkFailed && out.args.empty()) out.args.push_back("?");
    if (const auto message = value.find("message"); message != value.end() && message->is_string())
        out.message = message->get<std::string>();
    return out;
}

}  // namespace kelu
