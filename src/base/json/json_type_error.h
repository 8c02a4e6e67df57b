// The error of the strict record readers: a present JSON value of the wrong kind.
#pragma once

#include <stdexcept>
#include <string>

namespace kelu {

class JsonTypeError : public std::runtime_error {
public:
    JsonTypeError(const std::string &key, const std::string &expected)
        : std::runtime_error("\"" + key + "\" is not " + expected), _key(key) {}

    const std::string &key() const { return _key; }

private:
    std::string _key;
};

}  // namespace kelu
