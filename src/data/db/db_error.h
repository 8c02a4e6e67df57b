// The one error type of the local database: what went wrong and, where it helps, which table.
#pragma once

#include <stdexcept>
#include <string>

namespace kelu {

class DbError : public std::runtime_error {
public:
    enum class Kind {
        Engine,      // a statement failed in the engine (constraint, I/O, syntax …)
        InvalidData, // a change record failed the integrity check; nothing was written
        Open,        // the file could not be placed, opened, created or upgraded
        NewerFile,   // the file was written by a newer program; it was left as it is
        Usage,       // the database was used in a way that cannot work (a job awaited on the worker)
    };

    DbError(Kind kind, const std::string &message, int engineCode = 0)
        : std::runtime_error(message), _kind(kind), _engineCode(engineCode) {}

    Kind kind() const { return _kind; }
    // The engine's result code for Engine errors, else 0.
    int engineCode() const { return _engineCode; }

private:
    Kind _kind;
    int _engineCode;
};

}  // namespace kelu
