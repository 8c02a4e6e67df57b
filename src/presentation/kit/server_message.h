// The text a screen shows for a failed request: the server's own message when the server
// answered and refused, else the screen's own text (no connection, a time-out, a refused
// certificate, or a failure that is no request's).
#pragma once

#include <QString>

#include <exception>

namespace kelu {

QString serverMessageOr(std::exception_ptr error, const QString &fallback);

}  // namespace kelu
