// A job whose result comes back to the posting thread as the value of a co_await: the awaiting
// coroutine is resumed through the event loop of the thread that awaited (or, for a thread
// without one, of the thread that owns `context`).
#pragma once

#include "data/db/database_worker.h"
#include "data/db/db_connection.h"
#include "data/db/db_error.h"

#include <QAbstractEventDispatcher>
#include <QMetaObject>
#include <QObject>

#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>

namespace kelu {

template <typename F>
class DbJobAwaiter final : public DbJob {
public:
    using Result = std::invoke_result_t<F &, DbConnection &>;

    DbJobAwaiter(DatabaseWorker &worker, QObject *context, F fn)
        : _worker(worker), _context(context), _fn(std::move(fn)) {}

    bool await_ready() {
        // Awaiting a job from inside a job could never finish: the worker runs one at a time.
        if (_worker.isWorkerThread()) {
            _error = std::make_exception_ptr(
                DbError(DbError::Kind::Usage, "a database job was posted from inside a job; "
                                              "call the synchronous storage code instead"));
            return true;
        }
        return false;
    }
    void await_suspend(std::coroutine_handle<> handle) {
        _handle = handle;
        // Resume on the awaiting thread: its event dispatcher lives there.
        if (QObject *dispatcher = QAbstractEventDispatcher::instance()) _context = dispatcher;
        _worker.post(this);
    }
    Result await_resume() {
        if (_error) std::rethrow_exception(_error);
        if constexpr (!std::is_void_v<Result>) return std::move(*_result);
    }

    void execute(DbConnection *connection, const std::exception_ptr &openError) override {
        if (openError) {
            _error = openError;
            return;
        }
        try {
            if constexpr (std::is_void_v<Result>) _fn(*connection);
            else _result.emplace(_fn(*connection));
            if (connection->inForeignTransaction()) {
                connection->rollbackForeignTransaction();
                throw DbError(DbError::Kind::Usage, "a job left a raw transaction open; it was rolled back");
            }
        } catch (...) {
            _error = std::current_exception();
        }
    }
    void deliver() override {
        QMetaObject::invokeMethod(_context, [handle = _handle] { handle.resume(); }, Qt::QueuedConnection);
    }

private:
    struct NoResult {};
    DatabaseWorker &_worker;
    QObject *_context;
    F _fn;
    std::coroutine_handle<> _handle;
    std::conditional_t<std::is_void_v<Result>, NoResult, std::optional<Result>> _result;
    std::exception_ptr _error;
};

}  // namespace kelu
