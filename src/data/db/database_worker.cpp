/*
 * Runs posted jobs on one thread: each is executed, its committed table names go to the sink, and
 * then its result is delivered. Other threads touch only the queue, the stop flag and the two
 * callbacks, all under the mutex. The connection is a local of the loop, so it is opened, used and
 * closed on the worker.
 */
#include "data/db/database_worker.h"

#include "data/db/db_connection.h"

#include <QDir>
#include <QThread>

#include <sqlite3.h>

namespace kelu {

namespace {

// The engine's folder for temporary files: the per-user temporary folder, set once per process
// before the first connection opens.
void setTemporaryFolderOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        // A folder that is already set is kept. The text comes from the engine's own allocator
        // because the engine may free it itself.
        if (!sqlite3_temp_directory)
            sqlite3_temp_directory = sqlite3_mprintf("%s", QDir::tempPath().toUtf8().constData());
    });
}

} // namespace

DatabaseWorker::DatabaseWorker(std::function<QString()> choosePath) : _choosePath(std::move(choosePath)) {
    // The thread is started in the body, once every member the loop reads has been initialised.
    _thread = QThread::create([this] { loop(); });
    _thread->setObjectName(QStringLiteral("database"));
    _thread->start();
}

std::unique_ptr<DatabaseWorker> DatabaseWorker::forFile(const QString &path) {
    return std::make_unique<DatabaseWorker>([path] { return path; });
}

DatabaseWorker::~DatabaseWorker() {
    {
        std::lock_guard lock(_mutex);
        // Set under the lock, so the loop cannot miss the wake-up between testing its condition
        // and going to sleep.
        _stopping = true;
    }
    _wake.notify_one();
    _thread->wait();
    delete _thread;
}

void DatabaseWorker::setOpener(std::function<void(DbConnection &)> opener) {
    std::lock_guard lock(_mutex);
    _opener = std::move(opener);
}

void DatabaseWorker::setChangeSink(std::function<void(QSet<QString>)> sink) {
    std::lock_guard lock(_mutex);
    _changeSink = std::move(sink);
}

void DatabaseWorker::post(DbJob *job) {
    {
        std::lock_guard lock(_mutex);
        // The pointer is not owned here: the job must live until deliver(), after which the loop
        // no longer touches it.
        _queue.push_back(job);
    }
    _wake.notify_one();
}

bool DatabaseWorker::isWorkerThread() const { return QThread::currentThread() == _thread; }

void DatabaseWorker::loop() {
    QString path;
    std::exception_ptr openError;
    try {
        path = _choosePath();
    } catch (...) {
        openError = std::current_exception();
    }
    std::unique_ptr<DbConnection> connection;
    bool opened = false;
    for (;;) {
        DbJob *job = nullptr;
        std::function<void(DbConnection &)> opener;
        std::function<void(QSet<QString>)> sink;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return !_queue.empty() || _stopping; });
            // Tests the queue and not the stop flag, so jobs still waiting at shutdown are run
            // first.
            if (_queue.empty()) break;
            job = _queue.front();
            _queue.pop_front();
            opener = _opener;
            sink = _changeSink;
        }
        if (!opened && !openError) {
            opened = true;
            try {
                setTemporaryFolderOnce();
                connection = DbConnection::open(path);
                // Tables written here are published together with those of the first job.
                if (opener) opener(*connection);
            } catch (...) {
                openError = std::current_exception();
                connection.reset(); // nothing more is written to a file that failed to open
            }
        }
        // Nothing here catches an exception, so a job has to keep its own for deliver().
        job->execute(openError ? nullptr : connection.get(), openError);
        if (connection) {
            QSet<QString> changed = connection->takeCommittedChanges();
            if (!changed.isEmpty() && sink) sink(std::move(changed));
        }
        job->deliver();
    }
}

}  // namespace kelu
