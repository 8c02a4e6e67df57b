// Lists of texts in the REST models: every element of a JSON list in its text form (the number
// 7 gives "7"); a value that is not a list gives an empty list.
#pragma once

#include "base/json/json_utils.h"

#include <string>
#include <vector>

namespace kelu {

namespace rest {

// Every element, empty texts included.
std::vector<std::string> textList(const Json &value);
// Every element whose text form is not empty.
std::vector<std::string> nonEmptyTextList(const Json &value);

}  // namespace rest

}  // namespace kelu
