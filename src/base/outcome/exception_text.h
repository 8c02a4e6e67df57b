// The text of a caught exception: what() of a standard exception, "unknown error" for anything
// else. Qt-free.
#pragma once

#include <exception>
#include <string>

std::string exceptionText(const std::exception_ptr &error);
