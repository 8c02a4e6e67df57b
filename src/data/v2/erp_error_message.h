// The error table of the tenant API: the Arabic text of each error code the server names, with
// ":name" placeholders filled from the error's context. Qt-free.
#pragma once

#include "base/json/json_utils.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace kelu {

// The text shown when the server gives neither a known code nor a message of its own.
inline constexpr std::string_view kErpFallbackMessage = "تعذّر إتمام العملية";

struct ErpErrorRow {
    std::string_view code;
    std::string_view message;
};

// Every row of the table, in code order.
std::span<const ErpErrorRow> erpErrorTable();

// The template of a code, or none when the table does not know it.
std::optional<std::string_view> erpErrorTemplate(std::string_view code);

// For a known code: its template with, for each entry of `context` (an object) in order, every
// ":" + key replaced by the text of the value (null gives the empty text); placeholders without
// an entry stay. For an unknown code: the server's message, else kErpFallbackMessage.
std::string erpErrorMessage(std::string_view code, const Json &context,
                            const std::optional<std::string> &serverMessage);

}  // namespace kelu
