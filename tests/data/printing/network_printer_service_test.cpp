// Raw jobs over TCP to the printer stand-in: delivery, and every way a printer can fail.
#include "data/services/printing/network_printer_service.h"
#include "support/raw_printer_stand_in.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>

#include <memory>
#include <stdexcept>
#include "core/l10n/text_table.h"
#include "support/printing/print_message_of.h"

#include <gtest/gtest.h>

#include <algorithm>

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

TEST(NetworkPrinterService, closedPortIsARefusal) {
    const PrintResult result = QCoro::waitFor(
        quickService().printBytes(QByteArray("x"), QStringLiteral("127.0.0.1"), RawPrinterStandIn::closedPort()));
    EXPECT_EQ(result, PrintResult::failure(kelu::PrintCode::networkRefused));
    EXPECT_EQ(messageOf(result), kSocketError + "رفضت الطابعة الاتصال");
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
    using kelu::PrintCode;
    constexpr qint64 kWholeJob = -1;
    struct Case {
        const char *what;
        RawPrinterStandIn::Mode mode;
        qint64 bytes;  // kWholeJob: the job's size
        PrintCode code;
    };
    const std::vector<Case> cases = {
        {"reset at once", RawPrinterStandIn::Mode::Reset, 0, PrintCode::networkDropped},
        {"reset after 100 bytes", RawPrinterStandIn::Mode::Reset, 100, PrintCode::networkDropped},
        {"reset right after the whole job", RawPrinterStandIn::Mode::Reset, kWholeJob, PrintCode::networkDropped},
        {"closed after 100 bytes", RawPrinterStandIn::Mode::CloseMidJob, 100, PrintCode::networkDropped},
        {"closed after 64 KiB", RawPrinterStandIn::Mode::CloseMidJob, 64 * 1024, PrintCode::networkDropped},
        {"never reads", RawPrinterStandIn::Mode::Stall, 0, PrintCode::networkStalled},
        {"stops reading after 100 bytes", RawPrinterStandIn::Mode::Stall, 100, PrintCode::networkStalled},
        // Every byte taken, and the connection left open: the job reached the printer whole.
        {"reads the whole job and never closes", RawPrinterStandIn::Mode::Hold, kWholeJob, PrintCode::networkUnconfirmed},
    };
    // From jobs the system's buffers take whole before the printer has read a byte (a text
    // receipt, a small ticket) to jobs far larger than them.
    for (const int size : {1000, 2400, 20 * 1000, 300 * 1000, 2 * 1024 * 1024}) {
        for (const Case &c : cases) {
            const qint64 bytes = c.bytes == kWholeJob ? size : c.bytes;
            // A printer that closes only after the whole job has it all.
            if (bytes > size || (c.mode == RawPrinterStandIn::Mode::CloseMidJob && bytes == size)) continue;
            RawPrinterStandIn printer(c.mode, bytes);
            const bool waits = c.mode == RawPrinterStandIn::Mode::Stall || c.mode == RawPrinterStandIn::Mode::Hold;
            NetworkPrinterService::Timeouts timeouts;
            timeouts.stall = std::chrono::milliseconds(waits ? 500 : 20000);
            QElapsedTimer clock;
            clock.start();
            const PrintResult result = QCoro::waitFor(
                NetworkPrinterService(timeouts).printBytes(QByteArray(size, '\x55'), printer.host(), printer.port()));
            // Bytes the printer's system takes into its buffers (a few KiB here) are acknowledged
            // as taken, read or not: a printer that stops reading with no more than that left
            // looks, from here, like one that read them all and did not close.
            const qint64 unread = size - bytes;
            std::vector<PrintCode> expected{c.code};
            if (waits && unread > 0 && unread < 20 * 1000) expected = {PrintCode::networkStalled, PrintCode::networkUnconfirmed};
            EXPECT_NE(std::find(expected.begin(), expected.end(), result.code), expected.end())
                << c.what << ", " << size << " bytes: " << messageOf(result);
            EXPECT_FALSE(result.ok()) << c.what;
            // Told at once, not by the stall limit.
            if (!waits) {
                EXPECT_LT(clock.elapsed(), 15000) << c.what << ", " << size << " bytes";
            }
            EXPECT_EQ(printer.connections(), 1) << c.what;
            EXPECT_TRUE(printer.jobs().isEmpty()) << c.what;
        }
    }
}

// A printer that closes as soon as it has read the last byte, without waiting for the client's
// end of data, has the whole job.
TEST(NetworkPrinterService, printerThatClosesRightAfterTheLastByteHasTheJob) {
    for (const int size : {1000, 2400}) {
        RawPrinterStandIn printer(RawPrinterStandIn::Mode::CloseMidJob, size);
        const PrintResult result =
            QCoro::waitFor(quickService().printBytes(QByteArray(size, '\x21'), printer.host(), printer.port()));
        EXPECT_EQ(result, PrintResult::success()) << size << ": " << messageOf(result);
    }
}

// What the person at the till reads names what happened, wholly in their language.
TEST(NetworkPrinterService, failureTextsNameWhatHappenedInTheUsersLanguage) {
    using kelu::PrintCode;
    struct Case {
        PrintCode code;
        const char *ar;
        const char *en;
    };
    const Case cases[] = {
        {PrintCode::networkRefused, "تعذّر الاتصال بالطابعة الشبكية: رفضت الطابعة الاتصال",
         "Could not connect to the network printer: the printer refused the connection"},
        {PrintCode::networkDropped, "قطعت الطابعة الشبكية الاتصال أثناء الطباعة، وقد لا تكون طبعت المستند كاملاً",
         "The network printer dropped the connection during the job and may not have printed all of it"},
        {PrintCode::networkStalled, "توقفت الطابعة الشبكية عن استقبال البيانات أثناء الطباعة",
         "The network printer stopped taking data during the job"},
        {PrintCode::networkUnconfirmed,
         "أُرسلت بيانات الطباعة كلها إلى الطابعة الشبكية واستلمتها، لكنها لم تؤكد انتهاء الطباعة؛ تحقّق من الورق قبل إعادة الطباعة",
         "Every byte of the job was sent to the network printer and taken, but the printer did not confirm the end of the job; "
         "check the paper before printing again"},
    };
    const kelu::AppLanguage before = kelu::TextTable::current();
    for (const Case &c : cases) {
        kelu::TextTable::use(kelu::AppLanguage::ar);
        EXPECT_EQ(messageOf(PrintResult::failure(c.code)), std::string(c.ar));
        kelu::TextTable::use(kelu::AppLanguage::en);
        EXPECT_EQ(messageOf(PrintResult::failure(c.code)), std::string(c.en));
    }
    kelu::TextTable::use(before);
    EXPECT_EQ(messageOf(QCoro::waitFor(quickService().printBytes(QByteArray("x"), QStringLiteral("127.0.0.1"), 70000))),
              kSocketError + "رقم المنفذ 70000 غير صالح");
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
