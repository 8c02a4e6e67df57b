// The database worker: one background thread that owns the one connection and runs jobs one at a
// time in the order they were posted. The file's path is chosen on the worker as soon as it
// starts (with the carry-over of an older file where that applies); the file is opened, created
// or upgraded when the first job arrives. If that fails, every job fails with the same error.
#pragma once

#include <QSet>
#include <QString>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
class QThread;

namespace kelu {

class DbConnection;

// One unit of work for the worker.
class DbJob {
public:
    virtual ~DbJob() = default;
    // Runs on the worker with the open connection, or with the error that kept it from opening.
    virtual void execute(DbConnection *connection, const std::exception_ptr &openError) = 0;
    // Runs on the worker after the job's committed changes were published: hands the result back.
    virtual void deliver() = 0;
};

class DatabaseWorker {
public:
    // `choosePath` runs on the worker before the first job and returns the main file's path; an
    // exception from it fails every job.
    explicit DatabaseWorker(std::function<QString()> choosePath);
    // A worker on a known file (tests, tools).
    static std::unique_ptr<DatabaseWorker> forFile(const QString &path);
    // Runs the queued jobs to the end, then stops the thread.
    ~DatabaseWorker();
    DatabaseWorker(const DatabaseWorker &) = delete;
    DatabaseWorker &operator=(const DatabaseWorker &) = delete;

    // Both are set once, before the first job is posted.
    // Runs right after the file is opened, before the first job (the schema steps and settings).
    void setOpener(std::function<void(DbConnection &)> opener);
    // Receives, on the worker, the tables written by each job's committed work.
    void setChangeSink(std::function<void(QSet<QString>)> sink);

    void post(DbJob *job);
    bool isWorkerThread() const;

private:
    void loop();

    std::function<QString()> _choosePath;
    std::function<void(DbConnection &)> _opener;
    std::function<void(QSet<QString>)> _changeSink;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<DbJob *> _queue;
    bool _stopping = false;
    QThread *_thread = nullptr;
};

}  // namespace kelu
