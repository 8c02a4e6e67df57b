// Raw jobs over TCP to the printer stand-in: delivery, and every way a printer can fail.
#include "data/services/printing/network_printer_service.h"
#include "support/raw_printer_stand_in.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>

#include <memory>
#include <stdexcept>
#include "support/printing/print_message_of.h"

#include <gtest/gtest.h>

namespace kelu {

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

bool startsWith(const std::string &message, const std::string &prefix) {
    return message.rfind(prefix, 0) == 0 && message.size() > prefix.size();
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
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(messageOf(result), std::string("لم يُحدَّد عنوان الطابعة"));
    }
    EXPECT_EQ(printer.connections(), 0);
}

TEST(NetworkPrinterService, closedPortIsASocketError) {
    const PrintResult result = QCoro::waitFor(
        quickService().printBytes(QByteArray("x"), QStringLiteral("127.0.0.1"), RawPrinterStandIn::closedPort()));
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(startsWith(messageOf(result), kSocketError)) << messageOf(result);
}

TEST(NetworkPrinterService, printerThatReadsEverythingGetsEveryJobWhole) {
    // From one byte to more than the system buffers of a loopback connection hold.
    for (const int size : {1, 100 * 1000, 2 * 1024 * 1024}) {
        RawPrinterStandIn printer;
        QByteArray job;
        for (int i = 0; i < size; ++i) job.append(char(i % 253));
        const PrintResult result =
            QCoro::waitFor(NetworkPrinterService().printBytes(job, printer.host(), printer.port()));
        EXPECT_EQ(result, PrintResult::success()) << size << ": " << messageOf(result);
        ASSERT_TRUE(printer.waitForJobs(1)) << size;
        EXPECT_EQ(printer.jobs().front(), job) << size;
    }
}

TEST(NetworkPrinterService, printerThatDoesNotTakeTheBytesIsAFailure) {
    const std::string stall = kSocketError + "the printer stopped taking data";
    struct Case {
        const char *what;
        RawPrinterStandIn::Mode mode;
        qint64 bytes;
        bool stalls;  // the stall's message, else the socket's own
    };
    const std::vector<Case> cases = {
        {"reset at once", RawPrinterStandIn::Mode::Reset, 0, false},
        {"closed after 100 bytes", RawPrinterStandIn::Mode::CloseMidJob, 100, false},
        {"closed after 64 KiB", RawPrinterStandIn::Mode::CloseMidJob, 64 * 1024, false},
        {"never reads", RawPrinterStandIn::Mode::Stall, 0, true},
        {"stops reading after 100 bytes", RawPrinterStandIn::Mode::Stall, 100, true},
    };
    // Receipt-sized jobs: each fits the system's send buffers whole, so only the printer's
    // acknowledgements tell a taken job from a lost one.
    for (const int size : {20 * 1000, 300 * 1000, 2 * 1024 * 1024}) {
        for (const Case &c : cases) {
            // A printer that closes only after the whole job has it all.
            if (c.bytes >= size) continue;
            RawPrinterStandIn printer(c.mode, c.bytes);
            NetworkPrinterService::Timeouts timeouts;
            timeouts.stall = std::chrono::milliseconds(c.stalls ? 500 : 20000);
            QElapsedTimer clock;
            clock.start();
            const PrintResult result = QCoro::waitFor(
                NetworkPrinterService(timeouts).printBytes(QByteArray(size, '\x55'), printer.host(), printer.port()));
            const std::string message = messageOf(result);
            EXPECT_FALSE(result.ok()) << c.what << ", " << size << " bytes";
            EXPECT_TRUE(startsWith(messageOf(result), kSocketError)) << c.what << ": " << message;
            if (c.stalls) {
                EXPECT_EQ(message, stall) << c.what << ", " << size << " bytes";
            } else {
                EXPECT_NE(message, stall) << c.what << ", " << size << " bytes";
                EXPECT_EQ(message.find("Unknown error"), std::string::npos) << c.what << ": " << message;
                EXPECT_LT(clock.elapsed(), 15000) << c.what;
            }
            EXPECT_EQ(printer.connections(), 1) << c.what;
            EXPECT_TRUE(printer.jobs().isEmpty()) << c.what;
        }
    }
}

TEST(NetworkPrinterService, jobHandedOverPieceByPieceArrivesInOrder) {
    RawPrinterStandIn printer;
    auto pieces = std::make_shared<int>(0);
    QByteArray expected;
    for (int i = 0; i < 40; ++i) expected.append(QByteArray(100 * 1000, char('a' + i % 26)));
    const kelu::PrintChunkSource source = [pieces, expected]() -> QCoro::Task<std::optional<QByteArray>> {
        return [](std::shared_ptr<int> n, QByteArray all) -> QCoro::Task<std::optional<QByteArray>> {
            if (*n >= 40) co_return std::nullopt;
            const int at = (*n)++;
            co_return all.mid(qsizetype(at) * 100 * 1000, 100 * 1000);
        }(pieces, expected);
    };
    const PrintResult result =
        QCoro::waitFor(NetworkPrinterService().printChunks(source, printer.host(), printer.port()));
    EXPECT_EQ(result, PrintResult::success()) << messageOf(result);
    ASSERT_TRUE(printer.waitForJobs(1));
    EXPECT_EQ(printer.jobs().front(), expected);
}

TEST(NetworkPrinterService, pieceThatCannotBeMadeFailsTheJob) {
    RawPrinterStandIn printer;
    const kelu::PrintChunkSource source = []() -> QCoro::Task<std::optional<QByteArray>> {
        return []() -> QCoro::Task<std::optional<QByteArray>> {
            throw std::runtime_error("band 3 could not be drawn");
            co_return std::nullopt;
        }();
    };
    const PrintResult result =
        QCoro::waitFor(NetworkPrinterService().printChunks(source, printer.host(), printer.port(), kelu::PrintCode::prepareFailed));
    EXPECT_EQ(result, PrintResult::failure(kelu::PrintCode::prepareFailed, "band 3 could not be drawn"));
    EXPECT_EQ(messageOf(result), std::string("تعذّر تجهيز الإيصال: band 3 could not be drawn"));
    EXPECT_TRUE(printer.jobs().isEmpty());
}

}  // namespace kelu
