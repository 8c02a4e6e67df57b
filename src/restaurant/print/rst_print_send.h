// What the kitchen print queue learns from sending one copy to one printer: whether it printed,
// the failure text, and whether any byte of it was handed to a printer that had accepted the
// connection (so a failed copy may still have come out, in part, at the station).
#pragma once

#include "domain/printing/esc_pos.h"
#include "domain/printing/print_result.h"
#include "restaurant/print/rst_printer_target.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <string>

namespace kelu {

struct RstSendOutcome {
    bool ok = false;
    std::optional<std::string> message;
    bool bytesSent = false;

    // A transport's answer; `bytesSent` as the caller knows it.
    static RstSendOutcome of(const kelu::PrintResult &result, bool bytesSent);
};

using RstPrintTransport = std::function<QCoro::Task<RstSendOutcome>(RstPrinterTarget, kelu::EscPosBytes)>;

}  // namespace kelu
