// A UTF-8 text of the models as a QString, and a text that may be absent (empty when none).
#pragma once

#include <QString>

#include <optional>
#include <string>

namespace kelu {

inline QString qText(const std::string &text) { return QString::fromStdString(text); }
inline QString qText(const std::optional<std::string> &text) { return text ? QString::fromStdString(*text) : QString(); }

}  // namespace kelu
