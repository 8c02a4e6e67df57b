/*
 * Turns the outcome of a print into text for the screens. A code is first matched to its entry in
 * PrintTexts, and that text then goes to outcomeText together with the arguments the result
 * carries. Success and a code without an entry share one path: both leave the match with an empty
 * string. Nothing is stored between calls, so a message is looked up anew whenever it is asked
 * for.
 */
#include "data/services/printing/print_message.h"

#include "core/l10n/outcome_text.h"
#include "core/l10n/print_texts.h"

namespace kelu {

namespace {

// The switch has no default case, so a compiler that checks switches over enums can point out a
// PrintCode added without a text.
QString textOf(PrintCode code) {
    switch (code) {
    // Success has no text of its own: it leaves the switch and takes the empty return at the end.
    case PrintCode::ok: break;
    case PrintCode::noPrinter: return PrintTexts::printNoPrinter();
    case PrintCode::noTemplate: return PrintTexts::printNoTemplate();
    case PrintCode::htmlFailed: return PrintTexts::printHtmlFailed();
    case PrintCode::htmlTooLarge: return PrintTexts::printHtmlTooLarge();
    case PrintCode::rasterFailed: return PrintTexts::printRasterFailed();
    case PrintCode::prepareFailed: return PrintTexts::printPrepareFailed();
    case PrintCode::tooLong: return PrintTexts::printTooLong();
    case PrintCode::previewDeclined: return PrintTexts::printPreviewDeclined();
    case PrintCode::systemFailed: return PrintTexts::printSystemFailed();
    case PrintCode::badUsbAddress: return PrintTexts::printBadUsbAddress();
    case PrintCode::networkNoAddress: return PrintTexts::printNetworkNoAddress();
    case PrintCode::networkBadPort: return PrintTexts::printNetworkBadPort();
    case PrintCode::networkRefused: return PrintTexts::printNetworkRefused();
    case PrintCode::networkNotFound: return PrintTexts::printNetworkNotFound();
    case PrintCode::networkNoAnswer: return PrintTexts::printNetworkNoAnswer();
    case PrintCode::networkUnreachable: return PrintTexts::printNetworkUnreachable();
    case PrintCode::networkDropped: return PrintTexts::printNetworkDropped();
    case PrintCode::networkStalled: return PrintTexts::printNetworkStalled();
    case PrintCode::networkUnconfirmed: return PrintTexts::printNetworkUnconfirmed();
    case PrintCode::networkFailed: return PrintTexts::printNetworkFailed();
    case PrintCode::usbNoAccess: return PrintTexts::printUsbNoAccess();
    case PrintCode::usbFailed: return PrintTexts::printUsbFailed();
    case PrintCode::bluetoothNoPrinter: return PrintTexts::printBtNoPrinter();
    case PrintCode::bluetoothNoPermission: return PrintTexts::printBtNoPermission();
    case PrintCode::bluetoothOff: return PrintTexts::printBtOff();
    case PrintCode::bluetoothConnectFailed: return PrintTexts::printBtConnectFailed();
    case PrintCode::bluetoothWriteFailed: return PrintTexts::printBtWriteFailed();
    case PrintCode::bluetoothFailed: return PrintTexts::printBtFailed();
    }
    // Also reached by a value that matches no case, which therefore reads just like success.
    return {};
}

}  // namespace

// The arguments are passed on for success too, where the text they accompany is empty.
QString printMessage(const PrintResult &result) { return outcomeText(textOf(result.code), result.args); }

}  // namespace kelu
