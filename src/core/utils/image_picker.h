// Asks the user for one image file (the desktop's file-open dialog).
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace kelu {

// The chosen file's path, or none when the user cancels.
QCoro::Task<std::optional<QString>> pickImageWithSource();

}  // namespace kelu
