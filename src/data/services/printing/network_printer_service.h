// Raw ESC/POS jobs to a network printer over one TCP connection per job (port 9100 as a rule).
#pragma once

#include "domain/printing/esc_pos.h"
#include "data/services/printing/print_chunk_source.h"
#include "domain/printing/print_result.h"

#include <QByteArray>
#include <QString>
#include <QCoro/QCoroTask>

#include <chrono>

namespace kelu {

class NetworkPrinterService {
public:
    struct Timeouts {
        // Until the printer accepts the connection.
        std::chrono::milliseconds connect{10000};
        // Without any byte taken by the printer while some are still waiting (networkStalled), or
        // from the printer's taking the last byte until it closes the connection
        // (networkUnconfirmed).
        std::chrono::milliseconds stall{15000};
    };

    NetworkPrinterService() = default;
    explicit NetworkPrinterService(Timeouts timeouts) : _timeouts(timeouts) {}

    // Connects, writes every byte, closes our side and waits for the printer to close its own.
    // Never throws: a blank host gives networkNoAddress, a port outside 1..65535 networkBadPort;
    // a connection refused, not resolved, not answered or not reachable gives networkRefused,
    // networkNotFound, networkNoAnswer or networkUnreachable; a printer that resets or closes
    // before it has taken every byte gives networkDropped, one that stops taking them within the
    // stall limit networkStalled, and one that takes every byte but does not close within the
    // limit networkUnconfirmed (the job reached it whole; whether it printed is not known).
    QCoro::Task<PrintResult> printBytes(QByteArray bytes, QString host, int port) const;
    QCoro::Task<PrintResult> printBytes(const EscPosBytes &bytes, QString host, int port) const;
    // The same for a job handed over piece by piece: each piece is asked for while the printer
    // takes the ones before it, so the job is never in memory whole. A piece that cannot be made
    // (the source throws) drops the connection and fails the job with `sourceFailure` (by
    // default networkFailed) and the error's text.
    QCoro::Task<PrintResult> printChunks(PrintChunkSource source, QString host, int port,
                                         PrintCode sourceFailure = PrintCode::networkFailed) const;

    const Timeouts &timeouts() const { return _timeouts; }

private:
    Timeouts _timeouts;
};

// The bytes of a job as a QByteArray.
QByteArray toByteArray(const EscPosBytes &bytes);

}  // namespace kelu
