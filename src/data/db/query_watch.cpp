/*
 * Reruns a query when a commit touches one of its tables, with at most one run under way:
 * refresh() begins it through start(), and finished() must end it.
 */
#include "data/db/query_watch.h"

namespace kelu {

QueryWatchBase::QueryWatchBase(TableChangeNotifier &notifier, QSet<QString> tables, QObject *parent)
    : QObject(parent), _tables(std::move(tables)) {
    connect(&notifier, &TableChangeNotifier::tablesChanged, this, &QueryWatchBase::onTablesChanged);
}

void QueryWatchBase::onTablesChanged(const QSet<QString> &tables) {
    if (_tables.intersects(tables)) refresh();
}

void QueryWatchBase::refresh() {
    if (_running) {
        _again = true;
        return;
    }
    _running = true;
    start();
}

void QueryWatchBase::finished(const std::optional<QString> &error) {
    _running = false;
    // Both flags are cleared before any signal, so a refresh() from a listener starts a new run at
    // once.
    const bool again = std::exchange(_again, false);
    const QPointer<QueryWatchBase> alive(this); // a listener may delete the watch
    _error = error;
    if (error) {
        emit failed(*error);
    } else {
        ++_runs;
        emit updated();
    }
    if (alive && again) refresh();
}

}  // namespace kelu
