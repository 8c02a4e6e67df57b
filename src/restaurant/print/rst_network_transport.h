// The kitchen printers' transport for network printers: one TCP connection per copy, through the
// network printer service. Targets of another type fail ("unsupported printer type").
#pragma once

#include "data/services/printing/network_printer_service.h"
#include "restaurant/print/rst_print_send.h"

namespace kelu {

class RstNetworkTransport {
public:
    explicit RstNetworkTransport(kelu::NetworkPrinterService::Timeouts timeouts = {}) : _timeouts(timeouts) {}

    QCoro::Task<RstSendOutcome> send(RstPrinterTarget target, kelu::EscPosBytes bytes) const;
    // `send` as the queue's transport function; the transport must outlive it.
    RstPrintTransport function() const;

private:
    kelu::NetworkPrinterService::Timeouts _timeouts;
};

}  // namespace kelu
