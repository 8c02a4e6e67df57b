/*
 * Runs a child process and turns its standard output into a queue of answers. Output signals feed
 * _read(), which sorts whole lines into answers and log, and _next() takes the oldest answer,
 * waiting in the event loop so that those signals arrive. Because answers are matched to commands
 * only by order, started() has to take the first one before any ask().
 */
#include "lan_role_process.h"

#include "lan_command_loop.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <cstring>
#include <utility>

namespace kelu {

namespace {

// A step of a whole program (a pairing, a copy of the menu) on a loaded machine.
constexpr int kAnswerLimitMs = 180000;

}  // namespace

LanRoleProcess::LanRoleProcess(const QString &fixture, const QString &role, const QString &folder, const QString &program,
                               const QProcessEnvironment &extra)
    : _role(role) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The caller's variables go in before the profile folders and the platform, so they cannot
    // replace either.
    environment.insert(extra);
    const QDir home(folder);
    for (const auto &[name, sub] : {std::pair{"HOME", "home"}, std::pair{"XDG_DATA_HOME", "data"},
                                    std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_CACHE_HOME", "cache"}}) {
        QDir().mkpath(home.filePath(QLatin1String(sub)));
        environment.insert(QLatin1String(name), home.filePath(QLatin1String(sub)));
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    _process.setProcessEnvironment(environment);
    _process.setWorkingDirectory(QDir::currentPath());
    // Both channels are connected before the start.
    QObject::connect(&_process, &QProcess::readyReadStandardOutput, [this] { _read(); });
    QObject::connect(&_process, &QProcess::readyReadStandardError,
                     [this] { _log += QString::fromUtf8(_process.readAllStandardError()); });
    // For LanTerminalRole the filter is "LanTerminalRole.*"; its test is named DISABLED_, so
    // without the second option GoogleTest would leave it out.
    _process.start(program.isEmpty() ? QCoreApplication::applicationFilePath() : program,
                   {QStringLiteral("--gtest_filter=%1.*").arg(fixture), QStringLiteral("--gtest_also_run_disabled_tests"),
                    QLatin1String(LanCommandLoop::kRoleOption) + role});
}

LanRoleProcess::~LanRoleProcess() {
    if (_process.state() == QProcess::NotRunning) return;
    _process.closeWriteChannel();
    // Up to 30 seconds to end by itself once its input is closed, then it is killed.
    if (!QTest::qWaitFor([this] { return _process.state() == QProcess::NotRunning; }, 30000)) {
        _process.kill();
        _process.waitForFinished(10000);
    }
}

void LanRoleProcess::_read() {
    _partial += _process.readAllStandardOutput();
    // A read may stop in the middle of a line, so the rest stays in _partial until its newline
    // comes. Decoding whole lines also keeps a UTF-8 character split between two reads intact.
    for (qsizetype end = _partial.indexOf('\n'); end >= 0; end = _partial.indexOf('\n')) {
        const QString line = QString::fromUtf8(_partial.left(end));
        _partial.remove(0, end + 1);
        if (line.startsWith(QLatin1String(LanCommandLoop::kMark))) {
            _answers.push_back(line.mid(int(std::strlen(LanCommandLoop::kMark))));
        } else {
            _log += line + QLatin1Char('\n');
        }
    }
}

QString LanRoleProcess::_next(const QString &waitingFor) {
    (void)QTest::qWaitFor([this] { return !_answers.isEmpty() || _process.state() == QProcess::NotRunning; }, kAnswerLimitMs);
    // The process may have ended with output still unread, so read once more before reporting that
    // no answer came.
    _read();
    if (!_answers.isEmpty()) return _answers.takeFirst();
    return failedAnswer(QStringLiteral("no answer from the %1 to \"%2\" (%3)")
                            .arg(_role, waitingFor,
                                 _process.state() == QProcess::NotRunning ? QStringLiteral("it ended") : QStringLiteral("still running")));
}

QString LanRoleProcess::started() { return _next(QStringLiteral("its start")); }

QString LanRoleProcess::ask(const QString &command) {
    _process.write(command.toUtf8() + '\n');
    return _next(command);
}

int LanRoleProcess::end() {
    if (_process.state() == QProcess::NotRunning) return _process.exitCode();
    ask(QStringLiteral("quit"));
    _process.closeWriteChannel();
    // The answer to "quit" is not looked at; what counts is that the process ends within a minute.
    if (!QTest::qWaitFor([this] { return _process.state() == QProcess::NotRunning; }, 60000)) {
        _process.kill();
        _process.waitForFinished(10000);
        return -1;
    }
    _read();
    // A crash also gives -1, since its exit code would mean nothing.
    return _process.exitStatus() == QProcess::NormalExit ? _process.exitCode() : -1;
}

bool LanRoleProcess::kill() {
    if (_process.state() != QProcess::NotRunning) _process.kill();
    // Also true when the process had already ended before the call.
    const bool gone = QTest::qWaitFor([this] { return _process.state() == QProcess::NotRunning; }, 30000);
    _read();
    return gone;
}

QString LanRoleProcess::log() const { return _log; }

}  // namespace kelu
