#include "lan_command_loop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace kelu {

namespace {

// The lines of the standard input, read on a thread of their own so that the event loop keeps
// running while no command comes.
struct InputLines {
    std::mutex lock;
    std::deque<std::string> lines;
    bool ended = false;

    void start() {
        std::thread([this] {
            std::string line;
            while (std::getline(std::cin, line)) {
                {
                    const std::lock_guard<std::mutex> hold(lock);
                    lines.push_back(line);
                }
                wake();
            }
            {
                const std::lock_guard<std::mutex> hold(lock);
                ended = true;
            }
            wake();
        }).detach();
    }
    // An empty call queued to the main thread ends its wait for events.
    static void wake() {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    }
    bool ready() {
        const std::lock_guard<std::mutex> hold(lock);
        return ended || !lines.empty();
    }
    // The next line, or none once the input ended.
    std::optional<std::string> take() {
        const std::lock_guard<std::mutex> hold(lock);
        if (lines.empty()) return std::nullopt;
        std::string line = std::move(lines.front());
        lines.pop_front();
        return line;
    }
};

void answer(const QString &text) {
    const QByteArray line = QByteArray(LanCommandLoop::kMark) + text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fflush(stdout);
}

}  // namespace

QString LanCommandLoop::role() {
    for (const QString &argument : QCoreApplication::arguments())
        if (argument.startsWith(QLatin1String(kRoleOption))) return argument.mid(int(std::strlen(kRoleOption)));
    return QString();
}

void LanCommandLoop::on(const QString &command, Handler handler) { _handlers[command] = std::move(handler); }

void LanCommandLoop::run() {
    // The reader outlives the loop: its thread ends only with the process.
    auto *input = new InputLines;
    input->start();
    answer(QStringLiteral("started"));
    for (;;) {
        // Woken by every event, so that a change between two commands is handled as the program
        // would handle it; no time limit: the parent ends the input when it is done or gone.
        while (!input->ready()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        const std::optional<std::string> line = input->take();
        if (!line) return;
        QStringList words = QString::fromStdString(*line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        const QString command = words.takeFirst();
        if (command == QLatin1String("quit")) {
            answer(QStringLiteral("bye"));
            return;
        }
        const auto found = _handlers.find(command);
        if (found == _handlers.end()) {
            answer(failedAnswer(QStringLiteral("unknown command ") + command));
            continue;
        }
        QString reply;
        try {
            reply = found->second(words);
        } catch (const std::exception &e) {
            reply = failedAnswer(QString::fromUtf8(e.what()));
        } catch (...) {
            reply = failedAnswer(QStringLiteral("unknown exception"));
        }
        if (::testing::Test::HasFailure() && !reply.startsWith(QLatin1String("failed")))
            reply = failedAnswer(reply);
        answer(reply);
    }
}

}  // namespace kelu
