/*
 * Keeps the tickets that decide whether a task's outcome still counts, and deals with failures.
 * The header's _run draws a ticket at the start, asks isLatest at the end and passes a caught
 * exception to _fail.
 */
#include "presentation/kit/task_launcher.h"

#include "core/l10n/page_texts.h"
#include "core/logging/app_logger.h"
#include "data/network/api_exception.h"
#include "presentation/kit/failure_text.h"
#include "presentation/kit/snackbar.h"

#include <QWidget>

namespace kelu {

TaskLauncher::TaskLauncher(QObject *owner, QString name)
    : QObject(owner), _owner(owner), _name(std::move(name)) {}

quint64 TaskLauncher::_nextTicket(const QString &key) {
    const quint64 ticket = ++_counter;
    // Work without a key draws a number too but leaves no record, so it supersedes nothing.
    if (!key.isEmpty()) _latest[key] = ticket;
    return ticket;
}

bool TaskLauncher::isLatest(const QString &key, quint64 ticket) const {
    if (key.isEmpty()) return true;
    const auto found = _latest.find(key);
    // If a key's starts drew tickets 3 and 5, the map holds 5 and ticket 3 is refused.
    return found == _latest.end() || found->second == ticket;
}

// `error` must hold an exception, because rethrowing a null pointer is undefined; _run calls this
// only with a caught one.
void TaskLauncher::_fail(std::exception_ptr error, const OnError &onError) {
    // The server's refusals are the screen's to show; anything else is a fault worth a log line.
    if (!isApiError(error)) {
        std::string what = "unknown error";
        // Rethrowing is the way to reach the exception's type; one not derived from std::exception
        // keeps the text "unknown error".
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            what = e.what();
        } catch (...) {
        }
        AppLogger::instance().error(LogCategory::app, (_name + QStringLiteral(" failed")).toStdString(),
                                    what);
    }
    if (onError) {
        onError(error);
        return;
    }
    // Nobody asked for the failure: the person who started the work still learns of it.
    for (QObject *object = _owner; object; object = object->parent()) {
        // The owner need not be a widget: the nearest widget among it and its parents carries the
        // message, and without one nothing is shown.
        if (auto *widget = qobject_cast<QWidget *>(object)) {
            showError(widget, messageOf(error, PageTexts::pageActionFailed()));
            return;
        }
    }
}

bool TaskLauncher::isApiError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &) {
        return true;
    } catch (...) {
        return false;
    }
}

QString TaskLauncher::messageOf(std::exception_ptr error, const QString &fallback) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return failureText(e);
    } catch (...) {
        return fallback;
    }
}

}  // namespace kelu
