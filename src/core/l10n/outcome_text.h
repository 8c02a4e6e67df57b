// The words of an outcome (base/outcome/outcome.h): its code's text from the area's table, with
// "{e}" replaced by the outcome's first argument.
#pragma once

#include <QString>

#include <string>
#include <vector>

namespace kelu {

QString outcomeText(QString text, const std::vector<std::string> &args);

}  // namespace kelu
