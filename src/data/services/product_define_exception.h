// The failure of a product definition at the till that the cashier should read as it is.
#pragma once

#include <QString>

#include <exception>
#include <string>

namespace kelu {

class ProductDefineException : public std::exception {
public:
    explicit ProductDefineException(QString message)
        : _message(std::move(message)), _what(_message.toStdString()) {}

    const QString &message() const { return _message; }
    const char *what() const noexcept override { return _what.c_str(); }

private:
    QString _message;
    std::string _what;
};

}  // namespace kelu
