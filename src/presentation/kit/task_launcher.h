// TaskLauncher: the one way a screen starts asynchronous work. It starts the task at once and
// keeps it until it ends; the continuation runs only while the owner still exists, and, for
// work started under a key, only when it is the latest start under that key (a late answer
// never replaces a newer one). A failure goes to the error callback and to the log; a start
// without an error callback shows the failure in an error snackbar on the owner's window (the
// server's message, or a plain "could not be completed"), so nothing is ever silently dropped.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace kelu {

class TaskLauncher : public QObject {
    Q_OBJECT
public:
    // `owner` bounds every continuation; `name` labels failures in the log.
    explicit TaskLauncher(QObject *owner, QString name);

    using OnError = std::function<void(std::exception_ptr)>;

    // Runs `task`; `onDone` (with the value, or with nothing for a task without one) or
    // `onError` runs afterwards while the owner lives. With a non-empty key, an earlier start
    // under the same key is superseded: its outcome is dropped.
    template <typename T, typename Done>
    void start(QCoro::Task<T> task, Done onDone, OnError onError = {}, const QString &key = {}) {
        const quint64 ticket = _nextTicket(key);
        _run(std::move(task), std::move(onDone), std::move(onError), key, ticket);
    }

    // Whether the ticket is still the newest of its key (always true without a key).
    bool isLatest(const QString &key, quint64 ticket) const;
    // How many started tasks have not ended yet.
    int running() const { return _running; }

    // The text a failure shows: an ApiException's failureText, else `fallback`.
    static QString messageOf(std::exception_ptr error, const QString &fallback);
    // Whether the failure is an ApiException.
    static bool isApiError(std::exception_ptr error);

private:
    quint64 _nextTicket(const QString &key);
    void _fail(std::exception_ptr error, const OnError &onError);

    // The value a finished task hands to its continuation: none for a task without one.
    template <typename T>
    using Outcome = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    template <typename T, typename Done>
    QCoro::Task<void> _run(QCoro::Task<T> task, Done onDone, OnError onError, QString key,
                           quint64 ticket) {
        QPointer<QObject> owner = _owner;
        QPointer<TaskLauncher> self = this;
        ++_running;
        std::exception_ptr failure;
        std::optional<Outcome<T>> value;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                value.emplace();
            } else {
                value.emplace(co_await std::move(task));
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self) co_return;
        --_running;
        if (!owner || !isLatest(key, ticket)) co_return;
        if (failure) {
            _fail(failure, onError);
        } else if constexpr (std::is_void_v<T>) {
            onDone();
        } else {
            onDone(std::move(*value));
        }
    }

    QPointer<QObject> _owner;
    QString _name;
    std::map<QString, quint64> _latest;
    quint64 _counter = 0;
    int _running = 0;
};

}  // namespace kelu
