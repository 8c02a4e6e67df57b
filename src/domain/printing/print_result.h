// The outcome of every print: ok when the bytes reached the printer (or a system print job was
// accepted), else the code of the failure; the screens show its text from the printing texts
// (printMessage). A code marked (e) carries the underlying error's text as its one argument.
#pragma once

#include "base/outcome/outcome.h"

namespace kelu {

enum class PrintCode {
    ok,
    // The print service
    noPrinter,          // no printer address is set
    noTemplate,         // no print template has been downloaded
    htmlFailed,         // (e) the HTML template could not be rendered
    htmlTooLarge,       // the filled HTML template is larger than allowed
    rasterFailed,       // (e) the receipt could not be rasterised
    prepareFailed,      // (e) the receipt could not be prepared
    tooLong,            // (e) the printout has more rows of dots than the argument allows
    previewDeclined,    // the preview was declined
    systemFailed,       // the system print job was refused
    badUsbAddress,      // the stored USB printer address does not parse
    // The network transport
    networkNoAddress,   // a blank host
    networkBadPort,     // (e) the port is not one of 1..65535
    networkRefused,     // the printer refused the connection
    networkNotFound,    // the printer's host name could not be resolved
    networkNoAnswer,    // the printer did not answer the connection in time
    networkUnreachable, // the printer could not be reached (any other error before the connection)
    networkDropped,     // the printer reset or closed the connection before it had taken the job
    networkStalled,     // the printer stopped taking data with some still to take
    networkUnconfirmed, // the printer took every byte but did not close the connection: it may have printed
    networkFailed,      // (e) any other error
    // The USB transport
    usbNoAccess,        // access not given within the polls
    usbFailed,          // (e) any error
    // The Bluetooth transport
    bluetoothNoPrinter,      // an empty address
    bluetoothNoPermission,   // the permissions were refused
    bluetoothOff,            // the adapter is off
    bluetoothConnectFailed,  // the connection was refused
    bluetoothWriteFailed,    // the write was refused
    bluetoothFailed,         // (e) any error
};

using PrintResult = CodedOutcome<PrintCode>;

}  // namespace kelu
