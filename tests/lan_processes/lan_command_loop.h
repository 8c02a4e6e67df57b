// The command loop of this test program started again as one of the restaurant's LAN roles: it
// reads one command a line from its standard input ("code waiter", "pin 1234", ...), runs the
// command's steps on its own widgets and answers one line on its standard output after the mark
// "lan> " (everything else the program prints is only for the log). An answer after a failed
// check starts with "failed". The loop ends with "quit" or when the input closes.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace kelu {

class LanCommandLoop {
public:
    using Handler = std::function<QString(const QStringList &arguments)>;

    static constexpr char kMark[] = "lan> ";
    static constexpr char kRoleOption[] = "--lan-role=";

    // The role this program was started as (the value of "--lan-role="), empty when none.
    static QString role();

    void on(const QString &command, Handler handler);
    // Answers commands until "quit" or the end of the input.
    void run();

private:
    std::map<QString, Handler> _handlers;
};

// The answer of a step whose check did not hold: "failed" and what was missing.
inline QString failedAnswer(const QString &what) { return QStringLiteral("failed ") + what; }

}  // namespace kelu
