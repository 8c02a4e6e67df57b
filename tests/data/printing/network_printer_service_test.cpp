// Raw jobs over TCP to the printer stand-in: delivery, and every way a printer can fail.
#include "data/services/printing/network_printer_service.h"
#include "support/raw_printer_stand_in.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using kelu::NetworkPrinterService;
using kelu::PrintResult;
using kelu::testing::RawPrinterStandIn;

namespace {

const std::string kSocketError = "تعذّر الاتصال بالطابعة الشبكية: ";

NetworkPrinterService quickService() {
    NetworkPrinterService::Timeouts timeouts;
    timeouts.connect = std::chrono::milliseconds(3000);
    timeouts.stall = std::chrono::milliseconds(400);
    return NetworkPrinterService(timeouts);
}

// Far more than the system buffers of one loopback connection hold.
QByteArray hugeJob() {
    return QByteArray(48 * 1024 * 1024, '\x55');
}

bool startsWith(const std::optional<std::string> &message, const std::string &prefix) {
    return message && message->rfind(prefix, 0) == 0 && message->size() > prefix.size();
}

}  // namespace

TEST(NetworkPrinterService, deliversEveryByteAsOneJob) {
    RawPrinterStandIn printer;
    QByteArray job;
    for (int i = 0; i < 300000; ++i) job.append(char(i % 251));
    // The default limits: a short stall limit could cut a healthy job on a loaded machine.
    const PrintResult result =
        QCoro::waitFor(NetworkPrinterService().printBytes(job, QStringLiteral("  127.0.0.1 "), printer.port()));
    EXPECT_EQ(result, PrintResult::success());
    ASSERT_TRUE(printer.waitForJobs(1));
    EXPECT_EQ(printer.jobs().front(), job);
}

TEST(NetworkPrinterService, blankHostFailsWithoutConnecting) {
    RawPrinterStandIn printer;
    for (const QString &host : {QString(), QStringLiteral("   ")}) {
        const PrintResult result = QCoro::waitFor(quickService().printBytes(QByteArray("x"), host, printer.port()));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, std::string("لم يُحدَّد عنوان الطابعة"));
    }
    EXPECT_EQ(printer.connections(), 0);
}

TEST(NetworkPrinterService, closedPortIsASocketError) {
    const PrintResult result = QCoro::waitFor(
        quickService().printBytes(QByteArray("x"), QStringLiteral("127.0.0.1"), RawPrinterStandIn::closedPort()));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(startsWith(result.message, kSocketError)) << result.message.value_or("");
}

TEST(NetworkPrinterService, printerThatStopsTakingDataTimesOut) {
    RawPrinterStandIn printer(RawPrinterStandIn::Mode::Stall);
    QElapsedTimer clock;
    clock.start();
    const PrintResult result =
        QCoro::waitFor(quickService().printBytes(hugeJob(), printer.host(), printer.port()));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(startsWith(result.message, kSocketError)) << result.message.value_or("");
    // The printer never takes the rest: only the stall limit can end the job.
    EXPECT_LT(clock.elapsed(), 60000);
}

TEST(NetworkPrinterService, printerThatDropsTheConnectionMidJobFails) {
    RawPrinterStandIn printer(RawPrinterStandIn::Mode::CloseMidJob, 64 * 1024);
    const PrintResult result =
        QCoro::waitFor(quickService().printBytes(hugeJob(), printer.host(), printer.port()));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(startsWith(result.message, kSocketError)) << result.message.value_or("");
    EXPECT_TRUE(printer.jobs().isEmpty());
}
