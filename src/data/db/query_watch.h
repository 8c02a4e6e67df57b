// A watched query: runs once at creation and again after every commit that touched a table it
// reads. Re-runs requested while one is under way are folded into one more run after it.
// updated() fires with each new result, failed() with the error of a failed run; error() keeps
// that error until a run ends well.
#pragma once

#include "data/db/table_change_notifier.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace kelu {

class QueryWatchBase : public QObject {
    Q_OBJECT
public:
    QueryWatchBase(TableChangeNotifier &notifier, QSet<QString> tables, QObject *parent = nullptr);

    const QSet<QString> &tables() const { return _tables; }
    // The number of results delivered so far.
    int runs() const { return _runs; }
    // The error of the latest run that ended; none before the first ended and once one ended well.
    const std::optional<QString> &error() const { return _error; }

    // Runs the query again (as after a change).
    void refresh();

signals:
    void updated();
    void failed(const QString &error);

protected:
    virtual void start() = 0;
    // Called by start()'s run when it has ended: with no error a new value was stored.
    void finished(const std::optional<QString> &error);

private:
    void onTablesChanged(const QSet<QString> &tables);

    QSet<QString> _tables;
    std::optional<QString> _error;
    bool _running = false;
    bool _again = false;
    int _runs = 0;
};

template <typename R>
class QueryWatch : public QueryWatchBase {
public:
    QueryWatch(TableChangeNotifier &notifier, QSet<QString> tables, std::function<QCoro::Task<R>()> run,
               QObject *parent = nullptr)
        : QueryWatchBase(notifier, std::move(tables), parent), _run(std::move(run)) {
        refresh();
    }

    // The latest result; none before the first run ended.
    const std::optional<R> &value() const { return _value; }

protected:
    void start() override { launch(); }

private:
    QCoro::Task<void> launch() {
        QPointer<QueryWatchBase> alive(this);
        std::optional<R> result;
        QString error;
        try {
            result.emplace(co_await _run());
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        if (!alive) co_return;
        if (result) {
            _value = std::move(result);
            finished(std::nullopt);
        } else {
            finished(error);
        }
    }

    std::function<QCoro::Task<R>()> _run;
    std::optional<R> _value;
};

}  // namespace kelu
