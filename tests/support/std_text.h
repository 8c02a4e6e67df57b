// A text of the stand-ins' JSON (UTF-8) from a QString.
#pragma once

#include <QString>

#include <string>

namespace kelu {

inline std::string utf8(const QString &text) { return text.toStdString(); }

}  // namespace kelu
