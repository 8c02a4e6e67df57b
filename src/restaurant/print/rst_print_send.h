// What the kitchen print queue learns from sending one copy to one printer: whether it printed,
// and the failure text; and, of a failure, whether the printer may have printed it all the same
// (it took every byte and did not confirm the end of the job).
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
    bool mayHavePrinted = false;
    std::optional<std::string> message;

    // A transport's answer.
    static RstSendOutcome of(const kelu::PrintResult &result);
};

using RstPrintTransport = std::function<QCoro::Task<RstSendOutcome>(RstPrinterTarget, kelu::EscPosBytes)>;

}  // namespace kelu
