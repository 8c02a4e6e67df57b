// What a kitchen ticket says, line by line, as the text form, the picture and the template
// variables share it: read from the engine's ticket map with the labels of the language.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace kelu {

struct KitchenTicketItemText {
    std::string title;                 // quantity, " × ", takeaway tag, name
    std::string name;                  // takeaway tag and name
    std::string qty;
    std::vector<std::string> options;  // the option labels that are not empty
    std::string note;                  // "Note: …" or empty
    std::optional<std::string> seat;   // "Seat 3"
};

struct KitchenTicketContent {
    std::string kind;          // "NEW" when absent
    std::string banner;        // the addition or cancel banner, or empty
    std::string reprintMark;   // empty unless reprinting
    std::string where;
    std::string orderLine;     // "Order #12"
    std::string waiterPart;    // "Waiter: Sam", or empty
    std::string time;          // "HH:mm"
    std::string ticketNo;      // "#4" part without "#": the text of "ticket_no"
    std::string orderNote;     // "Note: …" or empty
    std::vector<KitchenTicketItemText> items;
    bool cancel = false;
};

namespace KitchenTicketText {
using Json = nlohmann::ordered_json;

// The text form of a value: texts as they are, numbers as written, null and absent empty.
std::string textOf(const Json &map, const char *key);
// "name_en" before "name" for "en" (any language but "ar"), else "name"; empty when absent.
std::string localized(const Json &map, const std::string &key, const std::string &lang);
// A whole value without decimals ("2"), others in their shortest form ("1.5"); `fallback`
// when the value is no number.
std::string qtyText(const Json &value, double fallback = 1);
double numberOf(const Json &value, double fallback);
std::string orderTypeLabel(const Json &ticket, const std::string &lang);
std::string tablesText(const Json &ticket);
std::string whereText(const Json &ticket, const std::string &lang);

// `time` is "HH:mm" of the moment of rendering.
KitchenTicketContent content(const Json &ticket, const std::string &lang, bool reprint,
                             const std::optional<std::string> &waiterName, const std::string &time);
}  // namespace KitchenTicketText

}  // namespace kelu
