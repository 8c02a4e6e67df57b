#include "core/services/keychain_secure_store.h"

#include <QCoro/QCoroSignal>
#include <QMetaObject>
#include <qt6keychain/keychain.h>

#include <chrono>
#include <memory>

namespace kelu {

namespace {

// How long a platform store may take to answer (it may ask the user to unlock it).
constexpr std::chrono::seconds kAnswerTimeout{120};

struct JobDeleter {
    void operator()(QKeychain::Job *job) const { job->deleteLater(); }
};
template <typename J>
using JobPtr = std::unique_ptr<J, JobDeleter>;

template <typename J>
JobPtr<J> makeJob(const QString &service, const QString &key) {
    JobPtr<J> job(new J(service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);  // never keep a secret in plain settings
    job->setKey(key);
    return job;
}

// Starts the job once the wait for its end is in place, so an answer given at once is not lost.
QCoro::Task<void> run(QKeychain::Job *job, const char *what) {
    QMetaObject::invokeMethod(job, &QKeychain::Job::start, Qt::QueuedConnection);
    const auto finished = co_await qCoro(job, &QKeychain::Job::finished, kAnswerTimeout);
    if (!finished) {
        throw SecureStoreError(std::string("the secure store did not answer to ") + what);
    }
}

[[noreturn]] void fail(const QKeychain::Job &job, const char *what) {
    throw SecureStoreError(std::string("secure store cannot ") + what + ": " +
                           job.errorString().toStdString());
}

}  // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : _service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
    auto job = makeJob<QKeychain::ReadPasswordJob>(_service, key);
    co_await run(job.get(), "read");
    if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
    if (job->error() != QKeychain::NoError) fail(*job, "read");
    co_return job->textData();
}

QCoro::Task<void> KeychainSecureStore::write(QString key, QString value) {
    auto job = makeJob<QKeychain::WritePasswordJob>(_service, key);
    job->setTextData(value);
    co_await run(job.get(), "write");
    if (job->error() != QKeychain::NoError) fail(*job, "write");
}

QCoro::Task<void> KeychainSecureStore::remove(QString key) {
    auto job = makeJob<QKeychain::DeletePasswordJob>(_service, key);
    co_await run(job.get(), "remove");
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fail(*job, "remove");
}

}  // namespace kelu
