// The text of a caught exception: what() of a standard exception, "unknown error" for anything
// else. Qt-free.
#pragma once

#include <exception>
#include <string>

namespace kelu {

std::string exceptionText(const std::exception_ptr &error);

}  // namespace kelu
