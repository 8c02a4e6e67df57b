/*
 * Chooses how a kitchen ticket is rendered for a given printer. A stored template for the language
 * and paper width comes first; it is filled with variables built from the ticket and drawn by the
 * general renderer. Without one, or with one that has no content, the built-in ticket is used, as
 * text or as a picture depending on the printer's mode. Both ways get their wording from the same
 * ticket content, so they agree on labels and order details.
 */
#include "restaurant/print/kitchen_ticket_template.h"

#include "data/repositories/print_template_repository.h"
#include "data/services/printing/escpos_renderer.h"
#include "domain/printing/print_definition.h"
#include "restaurant/print/kitchen_ticket_content.h"
#include "restaurant/print/kitchen_ticket_image_renderer.h"
#include "restaurant/print/kitchen_ticket_renderer.h"

namespace kelu {

namespace {
const QString kTicketFont = QStringLiteral("IBM Plex Sans Arabic");

std::string hourMinute(const QDateTime &now) { return now.toString(QStringLiteral("HH:mm")).toStdString(); }
}  // namespace

// Any mode other than "text" is drawn as a picture. The printing time is read once here and handed
// to whichever form is used.
QCoro::Task<kelu::EscPosBytes> defaultTicketRenderer(RstPrinterTarget target, nlohmann::ordered_json ticket,
                                                     RstTicketRenderRequest request) {
    const std::string time = hourMinute(QDateTime::currentDateTime());
    if (target.mode == "text") {
        const KitchenTicketRenderer text(target.codepage, target.isNarrow() ? 32 : 42);
        co_return text.render(ticket, request.lang, request.reprint, request.stationName, request.waiterName, time);
    }
    // The renderer is a local of this coroutine and so stays alive until the drawing awaited below
    // has ended.
    const KitchenTicketImageRenderer image(target.isNarrow() ? 384 : 576, kTicketFont);
    QCoro::Task<kelu::EscPosBytes> drawing = image.render(std::move(ticket), request.lang, request.reprint,
                                                          request.stationName, request.waiterName, time);
    kelu::EscPosBytes bytes = co_await drawing;
    co_return bytes;
}

// A stored template wins over the printer's mode, so a printer in text mode also gets a picture
// when a template exists.
QCoro::Task<kelu::EscPosBytes> KitchenTicketTemplate::render(RstPrinterTarget target, Json ticket,
                                                             RstTicketRenderRequest request) const {
    // Templates are looked up under two paper names only: a width of 58 or less asks for "58mm",
    // and anything above, such as 72, for "80mm".
    const QString paper = target.paperMm > 58 ? QStringLiteral("80mm") : QStringLiteral("58mm");
    QCoro::Task<std::optional<PrintTemplate>> finding =
        _templates.bestFor(QStringLiteral("kitchen_ticket"), QString::fromStdString(request.lang), paper);
    const std::optional<PrintTemplate> stored = co_await finding;
    if (stored) {
        const kelu::PrintDefinition definition =
            kelu::PrintDefinition::fromJsonString(stored->definitionJson.toStdString(), request.lang);
        // A stored template with an empty definition falls through to the built-in ticket instead
        // of printing a blank one.
        if (!definition.isEmpty()) {
            const Json vars = buildVars(ticket, request.lang, request.reprint, request.stationName,
                                        request.waiterName, QDateTime::currentDateTime());
            const kelu::EscPosRenderer renderer;
            QCoro::Task<kelu::EscPosBytes> drawing = renderer.render(definition, request.lang != "en", vars);
            kelu::EscPosBytes bytes = co_await drawing;
            co_return bytes;
        }
    }
    // The arguments can be moved here because the template branch above only reads them and
    // returns when it has rendered.
    QCoro::Task<kelu::EscPosBytes> builtIn = defaultTicketRenderer(std::move(target), std::move(ticket), std::move(request));
    kelu::EscPosBytes bytes = co_await builtIn;
    co_return bytes;
}

RstPrintQueue::TicketRenderer KitchenTicketTemplate::function() const {
    return [this](RstPrinterTarget target, Json ticket, RstTicketRenderRequest request) {
        return render(std::move(target), std::move(ticket), std::move(request));
    };
}

// Turns the ticket into the nested names a template refers to, such as order.number or ticket.no.
// The texts come from the shared content, already in the ticket's language.
KitchenTicketTemplate::Json KitchenTicketTemplate::buildVars(const Json &ticket, const std::string &lang, bool reprint,
                                                             const std::string &stationName,
                                                             const std::optional<std::string> &waiterName,
                                                             const QDateTime &now) {
    using namespace KitchenTicketText;
    const KitchenTicketContent c = content(ticket, lang, reprint, waiterName, hourMinute(now));
    const std::string number = textOf(ticket, "display_number");
    const std::string waiter = waiterName.value_or(std::string());
    // Created as an explicit array so that a ticket without items gives an empty list and not
    // null.
    Json items = Json::array();
    for (const KitchenTicketItemText &item : c.items) {
        // Options, note and seat are merged into one list of lines in that order, with "+ " before
        // options only. An item with one option and a seat gives two lines.
        Json lines = Json::array();
        for (const std::string &option : item.options) lines.push_back("+ " + option);
        if (!item.note.empty()) lines.push_back(item.note);
        if (item.seat) lines.push_back(*item.seat);
        // Price and total are present but blank: the keys exist for the template, while the
        // kitchen sees no amounts.
        items.push_back(Json{{"name", item.name}, {"qty", item.qty}, {"price", ""}, {"total", ""}, {"lines", lines}});
    }
    return Json{
        {"station", {{"name", stationName}}},
        {"ticket", {{"kind", c.kind}, {"kind_label", c.banner}, {"no", c.ticketNo}, {"reprint_label", c.reprintMark}}},
        {"order",
         {{"number", number},
          {"type", orderTypeLabel(ticket, lang)},
          {"tables", tablesText(ticket)},
          {"where", c.where},
          {"waiter", waiter},
          {"note", textOf(ticket, "order_note")}}},
        {"doc",
         {{"title", stationName},
          {"number", number},
          {"date", now.toString(QStringLiteral("yyyy-MM-dd")).toStdString()},
          {"time", hourMinute(now)}}},
        {"store", {{"name", ""}, {"address", ""}, {"phone", ""}}},
        {"cashier", {{"name", waiter}}},
        {"customer", {{"name", ""}, {"mobile", ""}}},
        {"items", items},
    };
}

}  // namespace kelu
