// USB printers through a system tree of our own: the printer class devices of sysfs and their
// device nodes, here plain files in a temporary folder.
#include "data/services/printing/usb_lp_client.h"
#include "data/services/printing/usb_printer_service.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include "support/printing/print_message_of.h"

#include <gtest/gtest.h>

namespace kelu {

using namespace kelu;

namespace {

// Lays a small copy of the sysfs and /dev layout into a temporary folder, so the USB printing
// service runs without hardware. A test plants the printers it needs, hands sys() and dev() to a
// UsbLpClient, waits for the service's coroutine and reads the node files back to see where the
// bytes went. A node can be withheld and created later, which plays the part of access given while
// a job waits. The folder is deleted with the tree, so the tree is declared before the service
// that uses it.
class UsbTree {
public:
    // Opening a node file does not create missing folders, so dev/usb has to exist first; the sys
    // folder appears with the first addPrinter.
    UsbTree() { QDir(_dir.path()).mkpath(QStringLiteral("dev/usb")); }

    QString sys() const { return _dir.filePath(QStringLiteral("sys")); }
    QString dev() const { return _dir.filePath(QStringLiteral("dev")); }
    QString node(int n) const { return dev() + QStringLiteral("/usb/lp") + QString::number(n); }

    // A printer class device "lp<n>" of a USB device with these sysfs ids.
    void addPrinter(int n, const QString &vendorHex, const QString &productHex, const QString &product,
                    bool withNode = true) {
        const QString device = sys() + QStringLiteral("/devices/usb1/1-%1").arg(n);
        QDir().mkpath(device + QStringLiteral("/1-%1:1.0").arg(n));
        write(device + QStringLiteral("/idVendor"), vendorHex);
        write(device + QStringLiteral("/idProduct"), productHex);
        // A null name leaves the attribute file out altogether, whereas an empty non-null one
        // would write an empty file.
        if (!product.isNull()) write(device + QStringLiteral("/product"), product);
        const QString classDir = sys() + QStringLiteral("/class/usbmisc/lp") + QString::number(n);
        QDir().mkpath(classDir);
        // The link leads to the interface folder, while the ids lie one level up in the device
        // folder, so a reader must climb from the link's target.
        QFile::link(device + QStringLiteral("/1-%1:1.0").arg(n), classDir + QStringLiteral("/device"));
        if (withNode) createNode(n);
    }
    void createNode(int n) const { write(node(n), QString()); }

    // ASSERT_TRUE returns from this helper alone: the test is marked failed but carries on after a
    // file that could not be opened.
    static void write(const QString &path, const QString &text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8() + (text.isEmpty() ? "" : "\n"));
    }
    // A node that is missing and one that took no bytes both read as empty.
    static QByteArray read(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir _dir;
};

// The number of polls keeps its default; only the pauses are shortened.
UsbPrinterService::Timing fast() {
    UsbPrinterService::Timing timing;
    timing.poll = std::chrono::milliseconds(10);
    timing.scan = std::chrono::milliseconds(30);
    return timing;
}

}  // namespace

TEST(UsbPrinterService, printsToTheDeviceNodeOfThePrinter) {
    UsbTree tree;
    tree.addPrinter(0, QStringLiteral("0483"), QStringLiteral("5720"), QStringLiteral("POS80"));
    tree.addPrinter(1, QStringLiteral("0fe6"), QStringLiteral("811e"), QStringLiteral("Other"));
    UsbPrinterService service(std::make_shared<UsbLpClient>(tree.sys(), tree.dev()), fast());
    // The ids are passed in decimal while sysfs spells them in hex: 0x0483 is 1155 and 0x5720 is
    // 22304, so the job belongs to lp0.
    const QByteArray job("\x1b@receipt\x1dV\x01", 12);
    const PrintResult result = QCoro::waitFor(service.printBytes(job, 1155, 22304));
    EXPECT_EQ(result, PrintResult::success());
    EXPECT_EQ(UsbTree::read(tree.node(0)), job);
    EXPECT_TRUE(UsbTree::read(tree.node(1)).isEmpty());
}

TEST(UsbPrinterService, waitsForAccessAndGivesUpAfterTheLastPoll) {
    UsbTree tree;
    tree.addPrinter(0, QStringLiteral("0483"), QStringLiteral("5720"), QStringLiteral("POS80"), false);
    UsbPrinterService service(std::make_shared<UsbLpClient>(tree.sys(), tree.dev()), fast());

    QElapsedTimer clock;
    clock.start();
    const PrintResult refused = QCoro::waitFor(service.printBytes(QByteArray("x"), 1155, 22304));
    EXPECT_EQ(messageOf(refused), std::string("لم يُمنح إذن USB — اقبل النافذة المنبثقة ثم أعد المحاولة"));
    // With 10 ms between polls, giving up no earlier than 160 ms shows that at least sixteen
    // pauses were waited out.
    EXPECT_GE(clock.elapsed(), 16 * 10);

    // Access given while the service polls: the job goes through. Polls for up to a minute, to
    // outlast a late timer on a loaded machine (the wait ends as soon as the node is there).
    UsbPrinterService::Timing patient = fast();
    patient.polls = 6000;
    UsbPrinterService waiting(std::make_shared<UsbLpClient>(tree.sys(), tree.dev()), patient);
    // The timer fires from this thread's event loop, which waitFor keeps running; the node appears
    // after about five polls.
    QTimer::singleShot(50, [&] { tree.createNode(0); });
    const PrintResult granted = QCoro::waitFor(waiting.printBytes(QByteArray("late"), 1155, 22304));
    EXPECT_EQ(granted, PrintResult::success());
    EXPECT_EQ(UsbTree::read(tree.node(0)), QByteArray("late"));
}

TEST(UsbPrinterService, aPrinterThatIsNotAttachedIsAnError) {
    UsbTree tree;
    UsbPrinterService service(std::make_shared<UsbLpClient>(tree.sys(), tree.dev()), fast());
    const PrintResult result = QCoro::waitFor(service.printBytes(QByteArray("x"), 1, 2));
    EXPECT_FALSE(result.ok());
    // No node ever appears: access is never there.
    EXPECT_EQ(messageOf(result), std::string("لم يُمنح إذن USB — اقبل النافذة المنبثقة ثم أعد المحاولة"));
}

TEST(UsbPrinterService, writeFailureIsAUsbError) {
    UsbTree tree;
    // Without a node file in the way, mkpath can make a folder of that very name.
    tree.addPrinter(0, QStringLiteral("0483"), QStringLiteral("5720"), QStringLiteral("POS80"), false);
    // The node is a folder: it exists and looks writable but cannot take bytes.
    QDir().mkpath(tree.node(0));
    UsbPrinterService service(std::make_shared<UsbLpClient>(tree.sys(), tree.dev()), fast());
    const PrintResult result = QCoro::waitFor(service.printBytes(QByteArray("x"), 1155, 22304));
    ASSERT_FALSE(result.ok());
    // rfind from position 0 tests for a prefix, leaving the system's own error text after it open.
    EXPECT_EQ(messageOf(result).rfind("خطأ في طباعة USB: ", 0), 0u) << messageOf(result);
}

TEST(UsbPrinterService, scanListsPrintersWithUsableIds) {
    UsbTree tree;
    tree.addPrinter(0, QStringLiteral("0483"), QStringLiteral("5720"), QStringLiteral("POS80"));
    tree.addPrinter(1, QStringLiteral("0000"), QStringLiteral("0000"), QStringLiteral("Ghost"));
    // "zz" is no hex number and reads as 0, yet the vendor id is enough to keep the printer; lp1,
    // with both ids 0, is dropped.
    tree.addPrinter(2, QStringLiteral("0fe6"), QStringLiteral("zz"), QString());
    UsbPrinterService service(std::make_shared<UsbLpClient>(tree.sys(), tree.dev()), fast());
    const std::vector<UsbPrinterDevice> devices = QCoro::waitFor(service.listDevices());
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].name, QStringLiteral("POS80"));
    EXPECT_EQ(devices[0].address(), QStringLiteral("1155:22304"));
    EXPECT_EQ(devices[1].vendorId, 0x0fe6);
    EXPECT_EQ(devices[1].productId, 0);
    // With no product file the name is built from the decimal ids, 0x0fe6 being 4070.
    EXPECT_EQ(devices[1].name, QStringLiteral("USB 4070:0"));
}

TEST(UsbPrinterService, scanWithoutADeviceTreeFails) {
    UsbPrinterService service(std::make_shared<UsbLpClient>(QStringLiteral("/nonexistent-sys"), QStringLiteral("/nonexistent-dev")), fast());
    // The lambda is a coroutine, and its captures live in the closure rather than in the
    // coroutine's frame, so it is kept in a named variable until waitFor returns.
    auto scan = [&]() -> QCoro::Task<bool> {
        try {
            QCoro::Task<std::vector<UsbPrinterDevice>> listing = service.listDevices();
            co_await listing;
        } catch (const std::runtime_error &) {
            co_return true;
        }
        co_return false;
    };
    EXPECT_TRUE(QCoro::waitFor(scan()));
}

}  // namespace kelu
