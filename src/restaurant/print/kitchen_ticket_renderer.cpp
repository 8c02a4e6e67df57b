/*
 * Writes a kitchen ticket as ESC/POS text for a printer in text mode. The ticket content is
 * fetched once and then sent line by line, and each line switches its alignment, weight and size
 * on and off again, so no style leaks into the next. The order of the parts matches the picture
 * form of the ticket.
 */
#include "restaurant/print/kitchen_ticket_renderer.h"

#include "domain/printing/cp864.h"
#include "restaurant/print/kitchen_ticket_content.h"

namespace kelu {

namespace {
constexpr int kCentre = 1;
// The size byte of GS ! holds the extra width in its high half and the extra height in its low
// half: 17 = 16 + 1 doubles both, 1 only the height.
constexpr int kDoubleBoth = 17;
constexpr int kDoubleHeight = 1;
}  // namespace

void KitchenTicketRenderer::line(kelu::EscPos &out, const std::string &text, bool rtl, Style style) const {
    // Without an explicit alignment a line starts at its reading side: 2 is right, 0 is left.
    out.raw({27, 97, style.align.value_or(rtl ? 2 : 0)});
    if (style.bold) out.raw({27, 69, 1});
    if (style.size != 0) out.raw({29, 33, style.size});
    const std::vector<std::uint8_t> bytes = kelu::arabicToCp864(text, rtl);
    out.raw(bytes);
    out.raw({10});
    if (style.size != 0) out.raw({29, 33, 0});
    if (style.bold) out.raw({27, 69, 0});
    out.raw({27, 97, 0});
}

void KitchenTicketRenderer::divider(kelu::EscPos &out) const {
    // A negative column count would become a huge length in the unsigned conversion, so it is
    // raised to 0.
    const std::vector<std::uint8_t> dashes(std::size_t(std::max(_columns, 0)), std::uint8_t('-'));
    out.raw(dashes);
    out.raw({10});
}

kelu::EscPosBytes KitchenTicketRenderer::render(const nlohmann::ordered_json &ticket, const std::string &lang,
                                                bool reprint, const std::string &stationName,
                                                const std::optional<std::string> &waiterName,
                                                const std::string &time) const {
    const bool rtl = lang != "en";
    const KitchenTicketContent c = KitchenTicketText::content(ticket, lang, reprint, waiterName, time);
    kelu::EscPos out;
    // The code page is chosen after the initialisation, because ESC @ puts the printer back to its
    // defaults.
    out.init().raw({27, 116, _codepage});
    line(out, stationName, rtl, {.align = kCentre, .bold = true, .size = kDoubleBoth});
    if (!c.banner.empty()) line(out, c.banner, rtl, {.align = kCentre, .bold = true, .size = kDoubleBoth});
    if (!c.reprintMark.empty()) line(out, c.reprintMark, rtl, {.align = kCentre, .bold = true});
    divider(out);
    line(out, c.where, rtl, {.bold = true, .size = kDoubleBoth});
    line(out, c.orderLine, rtl, {.bold = true, .size = kDoubleHeight});
    std::string meta = c.waiterPart.empty() ? std::string() : c.waiterPart + "  ";
    meta += c.time + "  #" + c.ticketNo;
    line(out, meta, rtl, {});
    divider(out);
    for (const KitchenTicketItemText &item : c.items) {
        line(out, item.title, rtl, {.bold = true, .size = kDoubleHeight});
        // Leading spaces do the indenting here.
        for (const std::string &option : item.options) line(out, "  + " + option, rtl, {});
        if (!item.note.empty()) line(out, "  " + item.note, rtl, {.bold = true});
        if (item.seat) line(out, "  " + *item.seat, rtl, {});
    }
    if (!c.orderNote.empty()) {
        divider(out);
        line(out, c.orderNote, rtl, {.bold = true});
    }
    if (c.cancel) {
        divider(out);
        line(out, c.banner, rtl, {.align = kCentre, .bold = true, .size = kDoubleBoth});
    }
    out.feed(3).cut();
    return out.take();
}

}  // namespace kelu
