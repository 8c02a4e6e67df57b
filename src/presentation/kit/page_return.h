// The one way a page hands back to the page it was opened over. pushForResult opens a route over
// a page (on the page stack that holds it) and calls back once the stack is down to that page
// again, with what the page above closed with: its result (a saved record, an id), or nothing
// when it was left without one (by going back, or closed by a page under it). closeWithResult
// closes the page that holds a widget with its result, for the page under it; a page with
// nothing more to say than "done" closes with `true`. The typed forms hand the result as the
// type the opener awaits; a result of another type reaches it as nothing. resultOf awaits the
// same in a coroutine. A page that was replaced meanwhile, or is gone, hears nothing.
#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace kelu {

using PagePush = std::function<void(const std::string &)>;

// The untyped way under the others: `returned` gets what the page above closed with, empty when
// it closed without a result. False when nothing waits: no page stack holds `from` (the route is
// only pushed), or the route replaced the pages instead of opening one over them.
bool pushForAnyResult(QWidget *from, const PagePush &push, const std::string &route,
                      std::function<void(const std::any &result)> returned);
QCoro::Task<std::any> anyResultOf(QPointer<QWidget> from, PagePush push, std::string route);

// `returned` hears whether the page above closed with a result, whatever it was.
void pushForResult(QWidget *from, const PagePush &push, const std::string &route,
                   std::function<void(bool closedWithResult)> returned);

// `returned` gets the result of type T the page above closed with, or nothing.
template <typename T>
void pushForResult(QWidget *from, const PagePush &push, const std::string &route,
                   std::function<void(std::optional<T> result)> returned) {
    (void)pushForAnyResult(from, push, route, [returned = std::move(returned)](const std::any &result) {
        if (!returned) return;
        const T *value = std::any_cast<T>(&result);
        returned(value ? std::optional<T>(*value) : std::nullopt);
    });
}

// Completes once the stack is down to `from` again, with the result of type T the page above
// closed with; nothing when it closed without one, or `from` went meanwhile.
template <typename T>
QCoro::Task<std::optional<T>> resultOf(QPointer<QWidget> from, PagePush push, std::string route) {
    QCoro::Task<std::any> waiting = anyResultOf(std::move(from), std::move(push), std::move(route));
    const std::any result = co_await std::move(waiting);
    const T *value = std::any_cast<T>(&result);
    if (!value) co_return std::nullopt;
    co_return *value;
}

// Closes the page that holds the widget, leaving `result` for the page under it. False when no
// page lies under it or it is not on top (the page then stays).
bool closeWithAnyResult(QWidget *page, std::any result);
template <typename T = bool>
bool closeWithResult(QWidget *page, T result = true) {
    return closeWithAnyResult(page, std::any(std::move(result)));
}

}  // namespace kelu
