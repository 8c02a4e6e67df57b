/*
 * Sends finished ticket bytes to a network printer and translates the printer service's result
 * into what the queue needs to know: whether it worked, whether paper may have come out anyway,
 * and the message to keep.
 */
#include "restaurant/print/rst_network_transport.h"

#include "data/services/printing/print_message.h"
#include "domain/printing/print_result.h"

namespace kelu {

RstSendOutcome RstSendOutcome::of(const kelu::PrintResult &result) {
    RstSendOutcome out;
    out.ok = result.ok();
    if (out.ok) return out;
    // Only an unconfirmed send counts as possibly printed; the queue then neither tries another
    // printer nor retries by itself.
    out.mayHavePrinted = result.code == kelu::PrintCode::networkUnconfirmed;
    // The queue keeps the failure's text in the current language, as the till shows it.
    out.message = kelu::printMessage(result).toStdString();
    return out;
}

QCoro::Task<RstSendOutcome> RstNetworkTransport::send(RstPrinterTarget target, kelu::EscPosBytes bytes) const {
    // Refused before any connection is opened.
    if (target.type != "network") co_return RstSendOutcome{.message = "unsupported printer type: " + target.type};
    const QString host = QString::fromStdString(target.host.value_or(std::string()));
    const kelu::NetworkPrinterService printer(_timeouts);
    QCoro::Task<kelu::PrintResult> printing = printer.printBytes(bytes, host, target.port);
    const kelu::PrintResult result = co_await printing;
    co_return RstSendOutcome::of(result);
}

RstPrintTransport RstNetworkTransport::function() const {
    return [this](RstPrinterTarget target, kelu::EscPosBytes bytes) { return send(std::move(target), std::move(bytes)); };
}

}  // namespace kelu
