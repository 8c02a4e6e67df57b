#include "restaurant/print/rst_receipt_printing.h"
#include "restaurant/hub/rst_print_outcome.h"

#include "support/raw_printer_stand_in.h"
#include "support/wait_outcome.h"

#include "data/services/printing/bluetooth_printer_service.h"
#include "data/services/printing/network_printer_service.h"
#include "data/services/printing/usb_printer_service.h"

#include <gtest/gtest.h>

namespace kelu {

TEST(RstReceiptPrinting, TheReceiptPrintersAddressGivesHostAndPort) {
    struct Case {
        const char *type;
        const char *address;
        const char *host;
        int port;
    };
    // The port is split off at the last colon, so "fe80::1:9102" gives fe80::1 and 9102. With
    // nothing before the colon, ":9101" stays whole as the host and the port is 9100; "printer:x"
    // keeps its host but falls back to 9100. A Bluetooth address is not split at all, or its last
    // pair would be cut off.
    for (const Case &c : {Case{"network", "10.0.0.5:9101", "10.0.0.5", 9101}, Case{"network", "10.0.0.5", "10.0.0.5", 9100},
                          Case{"network", ":9101", ":9101", 9100}, Case{"network", "printer:x", "printer", 9100},
                          Case{"network", "fe80::1:9102", "fe80::1", 9102},
                          Case{"bluetooth", "AA:BB:CC:DD:EE:FF", "AA:BB:CC:DD:EE:FF", 9100}}) {
        const RstPrinterTarget target = RstReceiptPrinting::receiptTarget(QString::fromLatin1(c.type), QString::fromLatin1(c.address));
        EXPECT_EQ(target.host, c.host) << c.address;
        EXPECT_EQ(target.port, c.port) << c.address;
        EXPECT_EQ(target.type, c.type);
        EXPECT_EQ(target.copies, 1);
        EXPECT_EQ(target.beep, 3);
    }
}

TEST(RstReceiptPrinting, TheTransportNeverThrowsAndTellsWhatBecameOfThePrint) {
    NetworkPrinterService network;
    BluetoothPrinterService bluetooth;
    UsbPrinterService usb;
    const RstPrinters printers{network, bluetooth, usb};
    const EscPosBytes bytes{0x1b, 0x40, 'h', 'i', '\n'};

    testing::RawPrinterStandIn printer;
    RstPrinterTarget target = RstReceiptPrinting::receiptTarget(QStringLiteral("network"), printer.address());
    EXPECT_TRUE(valueOf(RstReceiptPrinting::transport(printers, target, bytes)).ok());
    // Asserted rather than expected, because jobs()[0] on the next line needs a job to be there.
    ASSERT_TRUE(printer.waitForJobs(1));
    EXPECT_EQ(printer.jobs()[0], QByteArray("\x1b@hi\n"));

    target = RstReceiptPrinting::receiptTarget(QStringLiteral("usb"), QStringLiteral("5"));
    const PrintResult usbResult = valueOf(RstReceiptPrinting::transport(printers, target, bytes));
    EXPECT_EQ(usbResult.code, PrintCode::badUsbAddress);
    EXPECT_EQ(usbResult.message, "USB printer is not configured");

    target = RstReceiptPrinting::receiptTarget(QStringLiteral("system"), QStringLiteral("Office"));
    const PrintResult other = valueOf(RstReceiptPrinting::transport(printers, target, bytes));
    EXPECT_EQ(other.code, PrintCode::prepareFailed);
    EXPECT_EQ(other.message, "unknown printer type system");

    // Nobody listens on this port, so the connection is refused rather than left to time out.
    target = RstReceiptPrinting::receiptTarget(QStringLiteral("network"),
                                               QStringLiteral("127.0.0.1:%1").arg(testing::RawPrinterStandIn::closedPort()));
    EXPECT_EQ(valueOf(RstReceiptPrinting::transport(printers, target, bytes)).code, PrintCode::networkRefused);
}

TEST(RstPrintOutcome, TravelsInAResultAndBackAsItWas) {
    for (const PrintResult &result :
         {PrintResult::success(), PrintResult::failure(PrintCode::networkRefused),
          PrintResult::failure(PrintCode::prepareFailed, "no bill"),
          PrintResult::answered(PrintCode::badUsbAddress, "USB printer is not configured"),
          PrintResult::failure(PrintCode::bluetoothFailed, "socket closed")}) {
        const nlohmann::ordered_json wire = rstPrintOutcomeJson(result);
        // An empty optional never equals a result, so this also fails when the JSON cannot be read
        // back.
        EXPECT_EQ(rstPrintOutcomeOf(wire), result) << wire.dump();
    }
    // JSON that carries no outcome gives an empty optional, which keeps "no print was reported"
    // apart from "the print failed".
    EXPECT_FALSE(rstPrintOutcomeOf(nlohmann::ordered_json()));
    EXPECT_FALSE(rstPrintOutcomeOf(nlohmann::ordered_json{{"bill_uuid", "b"}}));
    // A code this program does not know is still a failure, never a success.
    const std::optional<PrintResult> unknown = rstPrintOutcomeOf(nlohmann::ordered_json{{"ok", false}, {"code", "on_fire"}});
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(unknown->ok());
}

}  // namespace kelu
