// One of the restaurant's LAN roles in a process of its own: this test program started again
// with "--lan-role=<role>", on the offscreen platform, with a home and per-user folders of its
// own under `folder`. ask() sends it a command line and waits for its answer line; everything
// else it prints is kept for the log shown when a step fails.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace kelu {

class LanRoleProcess {
public:
    // `fixture` is the role's test fixture (the filter of the test program that runs it);
    // `program` the test program, this one when empty; `environment` more variables for it.
    LanRoleProcess(const QString &fixture, const QString &role, const QString &folder, const QString &program = {},
                   const QProcessEnvironment &environment = {});
    ~LanRoleProcess();
    LanRoleProcess(const LanRoleProcess &) = delete;
    LanRoleProcess &operator=(const LanRoleProcess &) = delete;

    // The answer to the command, or "failed ..." when the process gave none in a generous time
    // or ended.
    QString ask(const QString &command);
    // Waits for the first answer the process gives by itself ("started"), as ask() does.
    QString started();
    // "quit", then the end of the process: its exit code, or -1 when it had to be killed.
    int end();
    // Kills the process at once (SIGKILL: nothing of it runs to its end); true once it is gone.
    bool kill();
    // What the process printed besides its answers, and its standard error.
    QString log() const;
    const QString &role() const { return _role; }

private:
    QString _next(const QString &waitingFor);
    void _read();

    QString _role;
    QProcess _process;
    QByteArray _partial;
    QStringList _answers;
    QString _log;
};

// The word of an answer at the index (0 is the answer's first word), empty past its end.
inline QString answerWord(const QString &answer, int index) { return answer.section(QLatin1Char(' '), index, index); }

}  // namespace kelu
