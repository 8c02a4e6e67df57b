// The UTF-8 bytes of a text, as the stand-in's JSON holds them.
#pragma once

#include <QString>

#include <string>

namespace kelu {

inline std::string utf8(const QString &text) { return text.toStdString(); }

}  // namespace kelu
