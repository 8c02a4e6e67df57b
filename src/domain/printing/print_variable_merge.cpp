/*
 * Combines the local print variables with the server's and turns their figures into texts ready to
 * print. The merge walks both trees together and lets the server win except where it has null. The
 * trimming walks one tree, passing down whether the current key holds a count or an amount, and
 * figureText decides the text of each leaf. The copying and the in-place walk must stay alike,
 * since both overloads of trimDecimalZeros promise the same result.
 */
#include "domain/printing/print_variable_merge.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kelu {

namespace {

// Needs digits on both sides of the point: "-3.50" passes, while "12", ".5" and "1." do not, so a
// text of digits alone, such as a number used as an id, is never reformatted.
bool isDecimalText(const std::string &text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    const std::size_t intStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == intStart || i >= text.size() || text[i] != '.') return false;
    ++i;
    const std::size_t fracStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i > fracStart && i == text.size();
}

// The figures that are not money: quantities and percentages, written as short as they go.
bool isCountKey(std::string_view key) { return key == "qty" || key == "discount_p" || key == "vat_rate"; }

// A decimal text or a number as the figure under a key of that kind: an amount with exactly the
// currency's decimals, a count without trailing zeros. Any other value is left alone (false).
bool figureText(const PrintJson &value, bool count, int decimals, std::string &out) {
    if (value.is_string()) {
        const auto &text = value.get_ref<const std::string &>();
        if (!isDecimalText(text)) return false;
        // A count text only loses zeros and keeps its other digits ("0.255" stays), while an
        // amount is rounded through a double: "3.5" with 2 decimals becomes "3.50".
        out = count ? stripDecimalZeros(text) : fixedDecimals(std::strtod(text.c_str(), nullptr), decimals);
        return true;
    }
    if (value.is_number()) {
        // A count given as a number is first rounded to 2 decimals: 1.5 becomes "1.50", then
        // "1.5".
        const std::string fixed = fixedDecimals(value.get<double>(), count ? 2 : decimals);
        out = count ? stripDecimalZeros(fixed) : fixed;
        return true;
    }
    return false;
}

PrintJson trimValue(const PrintJson &value, bool count, int decimals) {
    std::string text;
    if (figureText(value, count, decimals, text)) return PrintJson(std::move(text));
    if (value.is_array()) {
        PrintJson out = PrintJson::array();
        // Items of a list take the kind of the key that holds the list; in a map each key sets the
        // kind anew.
        for (const auto &item : value) out.push_back(trimValue(item, count, decimals));
        return out;
    }
    if (value.is_object()) {
        PrintJson out = PrintJson::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            out[it.key()] = trimValue(it.value(), isCountKey(it.key()), decimals);
        return out;
    }
    return value;
}

// The same, in place: a long receipt's variables are never held twice.
void trimValueInPlace(PrintJson &value, bool count, int decimals) {
    std::string text;
    if (figureText(value, count, decimals, text)) {
        value = PrintJson(std::move(text));
        return;
    }
    if (value.is_array()) {
        for (auto &item : value) trimValueInPlace(item, count, decimals);
    } else if (value.is_object()) {
        // Only values are replaced, never keys added or removed, so the iterator stays valid.
        for (auto it = value.begin(); it != value.end(); ++it) trimValueInPlace(*it, isCountKey(it.key()), decimals);
    }
}

}  // namespace

std::string fixedDecimals(double value, int decimals) {
    char buffer[64];
    // Below this limit a number has at most 21 digits before the point, which keeps the fixed form
    // short enough for the buffer; with 2 decimals, 1e21 gives "1.00e+21".
    if (std::isfinite(value) && std::fabs(value) >= 1e21) {
        std::snprintf(buffer, sizeof buffer, "%.*e", decimals, value);
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string stripDecimalZeros(std::string text) {
    // Without this test "100" would lose its zeros and become "1".
    if (text.find('.') == std::string::npos) return text;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

PrintJson mergePrintVariables(const PrintJson &local, const PrintJson &server) {
    PrintJson out = local.is_object() ? local : PrintJson::object();
    if (!server.is_object()) return out;
    for (auto it = server.begin(); it != server.end(); ++it) {
        const PrintJson &value = it.value();
        if (value.is_null()) continue;
        // Looked up afresh for each key, because adding a key to an ordered object can move its
        // members and invalidate earlier iterators.
        auto mine = out.find(it.key());
        if (mine != out.end() && value.is_object() && mine->is_object()) {
            *mine = mergePrintVariables(*mine, value);
        } else if (mine != out.end() && value.is_array() && mine->is_array() &&
                   mine->size() == value.size()) {
            PrintJson list = PrintJson::array();
            for (std::size_t i = 0; i < value.size(); ++i) {
                const PrintJson &a = (*mine)[i];
                const PrintJson &b = value[i];
                // Unlike a null under a key, a null item of the server's list does replace the
                // local item.
                list.push_back(a.is_object() && b.is_object() ? mergePrintVariables(a, b) : b);
            }
            *mine = std::move(list);
        } else {
            out[it.key()] = value;
        }
    }
    return out;
}

PrintJson trimDecimalZeros(const PrintJson &variables, int moneyDecimals) {
    // Figures count as amounts until a count key is met.
    return trimValue(variables, false, moneyDecimals);
}

PrintJson trimDecimalZeros(PrintJson &&variables, int moneyDecimals) {
    PrintJson out = std::move(variables);
    trimValueInPlace(out, false, moneyDecimals);
    return out;
}

}  // namespace kelu
