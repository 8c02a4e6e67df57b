// Bluetooth printers over the RFCOMM client, with a socket pair standing in for the printer's
// serial connection.
#include "data/services/printing/bluetooth_printer_service.h"
#include "data/services/printing/rfcomm_printer_client.h"

#include <QCoro/QCoroTask>
#include "support/printing/print_message_of.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

namespace kelu {

using namespace kelu;

namespace {

// The printer's end of each connection the client opens.
struct FakeAdapter {
    // The lambdas read both switches at call time, so a test can flip them after the client has
    // been built.
    bool on = true;
    bool refuse = false;
    // Holds successful connections, in the order they were opened, while connectedTo also records
    // refused attempts. Once an attempt is refused, the same index may no longer mean the same
    // connection in both.
    std::vector<int> printerEnds;
    std::vector<QString> connectedTo;

    // The returned functions capture this, so the adapter has to outlive any client that calls
    // them. The tests declare it first, which destroys it last.
    RfcommPrinterClient::Platform platform() {
        RfcommPrinterClient::Platform p;
        p.adapterOn = [this] { return on; };
        p.paired = [] { return std::vector<BtDevice>{{QStringLiteral("POS-58"), QStringLiteral("00:11:22:33:44:55")},
                                                     {QStringLiteral("Kitchen"), QStringLiteral("66:77:88:99:AA:BB")}}; };
        // Gives pair[0] to the client and keeps pair[1] as the printer's side; -1 reports that no
        // connection could be made. The address is recorded before the refusal check, so failed
        // attempts show up too.
        p.open = [this](const QString &address) {
            connectedTo.push_back(address);
            if (refuse) return -1;
            int pair[2];
            if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return -1;
            printerEnds.push_back(pair[1]);
            return pair[0];
        };
        return p;
    }
    // Closes the printer's ends and leaves the client's ends alone, as those were handed over by
    // open.
    ~FakeAdapter() {
        for (int fd : printerEnds) ::close(fd);
    }
    // Drains what has arrived so far, so a second call returns just the newer bytes. MSG_DONTWAIT
    // makes recv fail on an empty socket instead of blocking, which ends the loop; a closed peer
    // ends it with 0. An index that was never opened throws from at().
    QByteArray received(std::size_t connection) const {
        QByteArray out;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(printerEnds.at(connection), buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0) break;
            out.append(buffer, n);
        }
        return out;
    }
};

}  // namespace

TEST(BluetoothPrinterService, printsAndReusesTheOpenConnection) {
    FakeAdapter adapter;
    auto client = std::make_shared<RfcommPrinterClient>(adapter.platform());
    BluetoothPrinterService service(client);
    EXPECT_EQ(QCoro::waitFor(service.printBytes(QByteArray("first"), QStringLiteral("00:11:22:33:44:55"))),
              PrintResult::success());
    // Another address while the first connection is open: the bytes go to the open one.
    EXPECT_EQ(QCoro::waitFor(service.printBytes(QByteArray("second"), QStringLiteral("66:77:88:99:AA:BB"))),
              PrintResult::success());
    // One recorded address for two jobs proves that the second address was never dialled.
    ASSERT_EQ(adapter.connectedTo.size(), 1u);
    // A stream keeps no job boundaries, so the two jobs arrive joined, in the order printed and
    // with nothing added between them.
    EXPECT_EQ(adapter.received(0), QByteArray("firstsecond"));
}

TEST(BluetoothPrinterService, reconnectsAfterThePrinterWentAway) {
    FakeAdapter adapter;
    auto client = std::make_shared<RfcommPrinterClient>(adapter.platform());
    BluetoothPrinterService service(client);
    ASSERT_TRUE(QCoro::waitFor(service.printBytes(QByteArray("a"), QStringLiteral("00:11:22:33:44:55"))).ok());
    ::close(adapter.printerEnds[0]);
    // The slot needs a descriptor of its own again. If it kept the closed number, the next
    // socketpair could reuse that number and the destructor would close it twice.
    adapter.printerEnds[0] = ::dup(0);
    // The caller sees plain success: the dead connection is noticed and replaced within this one
    // call.
    EXPECT_TRUE(QCoro::waitFor(service.printBytes(QByteArray("b"), QStringLiteral("00:11:22:33:44:55"))).ok());
    ASSERT_EQ(adapter.connectedTo.size(), 2u);
    // The job arrives whole on the second connection, so nothing of it was lost to the first.
    EXPECT_EQ(adapter.received(1), QByteArray("b"));
}

TEST(BluetoothPrinterService, failuresComeBackWithTheirMessages) {
    FakeAdapter adapter;
    auto client = std::make_shared<RfcommPrinterClient>(adapter.platform());
    BluetoothPrinterService service(client);
    // The adapter is on and accepting here, so the empty address alone causes this failure.
    EXPECT_EQ(messageOf(QCoro::waitFor(service.printBytes(QByteArray("x"), QString()))),
              std::string("لم تُحدَّد طابعة بعد"));
    adapter.on = false;
    EXPECT_EQ(messageOf(QCoro::waitFor(service.printBytes(QByteArray("x"), QStringLiteral("00:11:22:33:44:55")))),
              std::string("البلوتوث مطفأ — فعّله ثم أعد المحاولة"));
    adapter.on = true;
    // With the adapter on again, open returns -1 and the job fails at the connection step.
    adapter.refuse = true;
    EXPECT_EQ(messageOf(QCoro::waitFor(service.printBytes(QByteArray("x"), QStringLiteral("00:11:22:33:44:55")))),
              std::string("تعذّر الاتصال بالطابعة"));
    // None of the attempts above opened a connection, so a direct write has nowhere to go and
    // reports false.
    EXPECT_FALSE(QCoro::waitFor(client->write(QByteArray("x"))));
}

// Only restricted and permanentlyDenied stop a job; no answer at all and a plain denial let it
// continue.
TEST(BluetoothPrinterService, permissionAnswers) {
    using S = PermissionStatus;
    EXPECT_TRUE(bluetoothPermissionAllows(std::nullopt));
    EXPECT_TRUE(bluetoothPermissionAllows(S::granted));
    EXPECT_TRUE(bluetoothPermissionAllows(S::limited));
    EXPECT_TRUE(bluetoothPermissionAllows(S::denied));
    EXPECT_FALSE(bluetoothPermissionAllows(S::restricted));
    EXPECT_FALSE(bluetoothPermissionAllows(S::permanentlyDenied));

    FakeAdapter adapter;
    auto client = std::make_shared<RfcommPrinterClient>(adapter.platform());
    // The adapter is still on, so the message below can come only from the permission answer.
    BluetoothPrinterService refused(client, []() -> QCoro::Task<std::optional<PermissionStatus>> {
        co_return PermissionStatus::permanentlyDenied;
    });
    EXPECT_EQ(messageOf(QCoro::waitFor(refused.printBytes(QByteArray("x"), QStringLiteral("00:11:22:33:44:55")))),
              std::string("أذونات البلوتوث غير ممنوحة"));
    // A plain denial still goes on to the adapter check.
    adapter.on = false;
    // Reaching the adapter-off message proves that the denial got past the permission check.
    BluetoothPrinterService denied(client, []() -> QCoro::Task<std::optional<PermissionStatus>> {
        co_return PermissionStatus::denied;
    });
    EXPECT_EQ(messageOf(QCoro::waitFor(denied.printBytes(QByteArray("x"), QStringLiteral("00:11:22:33:44:55")))),
              std::string("البلوتوث مطفأ — فعّله ثم أعد المحاولة"));
}

TEST(BluetoothPrinterService, pairedDevicesInTheClientsOrder) {
    FakeAdapter adapter;
    BluetoothPrinterService service(std::make_shared<RfcommPrinterClient>(adapter.platform()));
    const auto devices = QCoro::waitFor(service.pairedDevices());
    ASSERT_EQ(devices.size(), 2u);
    // Kitchen is second in the list from paired(), so finding it at index 1 shows the order was
    // kept.
    EXPECT_EQ(devices[1], (BtDevice{QStringLiteral("Kitchen"), QStringLiteral("66:77:88:99:AA:BB")}));
}

TEST(RfcommSocket, rejectsAMalformedAddress) {
    // Text that is no address gives the same -1 as a failed open, and so does the next one, which
    // has five groups instead of six.
    EXPECT_EQ(openRfcommSocket(QStringLiteral("not-a-mac")), -1);
    EXPECT_EQ(openRfcommSocket(QStringLiteral("00:11:22:33:44")), -1);
}

}  // namespace kelu
