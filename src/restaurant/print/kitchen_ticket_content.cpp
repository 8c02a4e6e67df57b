/*
 * Turns the loosely typed JSON of a kitchen ticket into finished texts, and offers the helpers for
 * reading such JSON to other print code. The conversions build on each other: a lookup yields a
 * value or null, valueText makes it a text, and the numeric and language helpers work on that
 * text. The function content gathers everything into one structure. Missing or wrongly typed
 * fields are no errors here; they end as empty texts or defaults, so a partial ticket still gives
 * a result.
 */
#include "restaurant/print/kitchen_ticket_content.h"

#include "restaurant/print/kitchen_ticket_labels.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kelu {

namespace KitchenTicketText {

namespace {
const Json &at(const Json &map, const std::string &key) {
    static const Json absent;
    if (!map.is_object()) return absent;
    const auto it = map.find(key);
    return it == map.end() ? absent : *it;
}

// Nested values and booleans come out as their JSON form, so true reads "true".
std::string valueText(const Json &value) {
    if (value.is_null()) return {};
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        char buffer[64];
        // Without a precision this writes the shortest text that reads back as the same number and
        // ignores the locale: 2.0 becomes "2", where dump would write "2.0".
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, d).ptr;
        return std::string(buffer, end);
    }
    return value.dump();
}
}  // namespace

std::string textOf(const Json &map, const char *key) { return valueText(at(map, key)); }

std::string localized(const Json &map, const std::string &key, const std::string &lang) {
    // For Arabic the plain key is read at once and a key ending in "_ar" is not looked for. Other
    // languages fall back to the plain key when their own text is missing or empty.
    if (lang != "ar") {
        std::string text = valueText(at(map, key + "_" + lang));
        if (!text.empty()) return text;
    }
    return valueText(at(map, key));
}

double numberOf(const Json &value, double fallback) {
    if (value.is_number()) return value.get<double>();
    const std::string text = valueText(value);
    if (text.empty()) return fallback;
    char *end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    // The whole text has to be a number: "12" is taken, while "12kg", "nan" and "inf" give the
    // fallback.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(parsed)) return fallback;
    return parsed;
}

std::string qtyText(const Json &value, double fallback) {
    const double q = numberOf(value, fallback);
    char buffer[64];
    // The limit keeps the cast within the range of the 64-bit integer; larger and fractional
    // values take the path below.
    if (std::abs(q) < 1e15 && q == std::trunc(q)) return std::to_string(std::int64_t(q));
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, q).ptr;
    return std::string(buffer, end);
}

// A type that is not known here is shown as its raw text.
std::string orderTypeLabel(const Json &ticket, const std::string &lang) {
    const std::string type = textOf(ticket, "order_type");
    const KitchenTicketLabels &l = KitchenTicketLabels::of(lang);
    if (type == "DINE_IN") return l.dineIn;
    if (type == "TAKEAWAY") return l.takeaway;
    if (type == "DELIVERY") return l.delivery;
    if (type == "COUNTER") return l.counter;
    return type;
}

// Joins the tables with plus signs, so 4 and 5 read "4+5". A field that is no array gives an empty
// text, which makes whereText use the order type.
std::string tablesText(const Json &ticket) {
    const Json &tables = at(ticket, "table_numbers");
    if (!tables.is_array()) return {};
    std::string out;
    for (const Json &t : tables) {
        if (!out.empty()) out += "+";
        out += valueText(t);
    }
    return out;
}

// Table numbers win over the order type, whatever that type is.
std::string whereText(const Json &ticket, const std::string &lang) {
    const std::string tables = tablesText(ticket);
    if (!tables.empty()) return std::string(KitchenTicketLabels::of(lang).table) + " " + tables;
    return orderTypeLabel(ticket, lang);
}

KitchenTicketContent content(const Json &ticket, const std::string &lang, bool reprint,
                             const std::optional<std::string> &waiterName, const std::string &time) {
    const KitchenTicketLabels &l = KitchenTicketLabels::of(lang);
    KitchenTicketContent c;
    c.kind = textOf(ticket, "kind");
    if (c.kind.empty()) c.kind = "NEW";
    c.cancel = c.kind == "CANCEL";
    // Only cancellations and additions carry a banner; for any other kind it stays empty.
    if (c.cancel) c.banner = l.cancel;
    else if (c.kind == "ADDITION") c.banner = l.addition;
    if (reprint) c.reprintMark = l.reprint;
    c.where = whereText(ticket, lang);
    c.orderLine = std::string(l.order) + " #" + textOf(ticket, "display_number");
    if (waiterName && !waiterName->empty()) c.waiterPart = std::string(l.waiter) + ": " + *waiterName;
    c.time = time;
    c.ticketNo = textOf(ticket, "ticket_no");
    const std::string orderNote = textOf(ticket, "order_note");
    if (!orderNote.empty()) c.orderNote = std::string(l.note) + ": " + orderNote;
    const Json &items = at(ticket, "items");
    if (items.is_array()) {
        for (const Json &item : items) {
            // Entries that are no objects are dropped, so the result may hold fewer items than the
            // ticket.
            if (!item.is_object()) continue;
            KitchenTicketItemText line;
            const Json &takeaway = at(item, "takeaway");
            const std::string tag =
                takeaway.is_boolean() && takeaway.get<bool>() ? std::string("[") + l.takeaway + "] " : std::string();
            // A missing or unreadable quantity counts as 1.
            line.qty = qtyText(at(item, "qty"));
            line.name = tag + localized(item, "name", lang);
            line.title = line.qty + " × " + line.name;
            const Json &options = at(item, "options");
            if (options.is_array()) {
                for (const Json &option : options) {
                    std::string label = localized(option, "value_label", lang);
                    if (!label.empty()) line.options.push_back(std::move(label));
                }
            }
            const std::string note = textOf(item, "note");
            if (!note.empty()) line.note = std::string(l.note) + ": " + note;
            const Json &seat = at(item, "seat_no");
            // The test is for null only, so seat 0 is still printed.
            if (!seat.is_null()) line.seat = std::string(l.seat) + " " + valueText(seat);
            c.items.push_back(std::move(line));
        }
    }
    return c;
}

}  // namespace KitchenTicketText

}  // namespace kelu
