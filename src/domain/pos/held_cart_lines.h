// The stored form of a parked cart's lines ("lines_json" of held_orders): a JSON array of
// CartLine::toJson objects in cart order. Qt-free.
#pragma once

#include "domain/pos/cart_line.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelu {

std::string encodeHeldLines(const std::vector<CartLine> &lines);

// All or nothing: text that is no JSON array, or any numeric key holding something other than
// a number or null, gives no lines. Elements that are not objects are skipped.
std::vector<CartLine> decodeHeldLines(std::string_view text);

}  // namespace kelu
