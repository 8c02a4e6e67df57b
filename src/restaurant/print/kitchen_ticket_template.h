// KitchenTicketTemplate: renders a kitchen ticket for one printer: a stored "kitchen_ticket"
// template with blocks (always a raster picture), else the built-in form for the printer: the
// code-page text form in text mode, the picture otherwise.
#pragma once

#include "domain/printing/esc_pos.h"
#include "restaurant/print/rst_print_queue.h"

#include <QDateTime>

namespace kelu {

class PrintTemplateRepository;

// The built-in ticket: 32 or 42 text columns, or a 384- or 576-dot picture.
QCoro::Task<kelu::EscPosBytes> defaultTicketRenderer(RstPrinterTarget target, nlohmann::ordered_json ticket,
                                                     RstTicketRenderRequest request);

class KitchenTicketTemplate {
public:
    using Json = nlohmann::ordered_json;

    explicit KitchenTicketTemplate(PrintTemplateRepository &templates) : _templates(templates) {}

    QCoro::Task<kelu::EscPosBytes> render(RstPrinterTarget target, Json ticket, RstTicketRenderRequest request) const;
    // `render` as the queue's renderer; the template must outlive it.
    RstPrintQueue::TicketRenderer function() const;

    // The variables of a stored template; `now` is the local time of rendering.
    static Json buildVars(const Json &ticket, const std::string &lang, bool reprint, const std::string &stationName,
                          const std::optional<std::string> &waiterName, const QDateTime &now);

private:
    PrintTemplateRepository &_templates;
};

}  // namespace kelu
