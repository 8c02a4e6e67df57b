/*
 * Sends a print job to a network printer and answers with a PrintResult. Both printBytes overloads
 * end in printChunks, which checks the address, starts a NetworkPrintJob and feeds it pieces from
 * the source until the source runs dry or throws. The result is read from the job once it has
 * finished.
 */
#include "data/services/printing/network_printer_service.h"

#include "data/services/printing/network_print_job.h"
#include "domain/printing/printout_too_long.h"

#include <QCoro/QCoroSignal>

#include <exception>
#include <memory>

namespace kelu {

// Copies the bytes, so the result does not depend on the vector it came from.
QByteArray toByteArray(const EscPosBytes &bytes) {
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

QCoro::Task<PrintResult> NetworkPrinterService::printBytes(const EscPosBytes &bytes, QString host,
                                                           int port) const {
    QByteArray data = toByteArray(bytes);
    QCoro::Task<PrintResult> job = printBytes(std::move(data), std::move(host), port);
    PrintResult result = co_await job;
    co_return result;
}

QCoro::Task<PrintResult> NetworkPrinterService::printBytes(QByteArray bytes, QString host,
                                                           int port) const {
    QCoro::Task<PrintResult> job = printChunks(singleChunk(std::move(bytes)), std::move(host), port);
    PrintResult result = co_await job;
    co_return result;
}

QCoro::Task<PrintResult> NetworkPrinterService::printChunks(PrintChunkSource source, QString host, int port,
                                                            PrintCode sourceFailure) const {
    const QString trimmed = host.trimmed();
    if (trimmed.isEmpty()) co_return PrintResult::failure(PrintCode::networkNoAddress);
    // Checked before the cast to quint16 below, which would turn 74636 into port 9100 without a
    // word.
    if (port <= 0 || port > 65535) {
        PrintResult bad = PrintResult::failure(PrintCode::networkBadPort, std::to_string(port));
        co_return bad;
    }
    // The job may end inside one of its socket's signals, so it is deleted from the event loop.
    std::unique_ptr<NetworkPrintJob, void (*)(NetworkPrintJob *)> job(
        nullptr, [](NetworkPrintJob *j) { j->deleteLater(); });
    try {
        job.reset(new NetworkPrintJob(_timeouts.connect, _timeouts.stall));
        job->start(trimmed, quint16(port));
    } catch (const std::exception &error) {
        co_return PrintResult::failure(PrintCode::networkFailed, error.what());
    }
    // The next piece is made while the printer takes the ones before it.
    while (!job->isFinished()) {
        if (!job->wantsData()) {
            co_await qCoro(job.get(), &NetworkPrintJob::progressed);
            continue;
        }
        std::optional<QByteArray> piece;
        // Whatever the source throws is kept until the handler is left; the job then fails with
        // it, so it does not leave this coroutine as an exception.
        std::exception_ptr failure;
        try {
            QCoro::Task<std::optional<QByteArray>> next = source();
            piece = co_await next;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            job->fail(preparationFailure(sourceFailure, failure));
            break;
        }
        // Only a missing piece ends the data. A piece of zero bytes is ignored by append() and the
        // next one is asked for.
        if (!piece) {
            job->endOfData();
            break;
        }
        job->append(*piece);
    }
    // fail() finishes the job at once, and a signal already emitted would never be seen by a wait
    // begun here.
    if (!job->isFinished()) co_await qCoro(job.get(), &NetworkPrintJob::finished);
    PrintResult result = job->result();
    co_return result;
}

}  // namespace kelu
