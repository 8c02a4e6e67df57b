/*
 * Builds the page name that asks for a checkout and waits for that page's outcome. The outcome is
 * a property the page sets on itself, so a watcher copies it into storage shared with the waiting
 * coroutine, which reads it after the stack is done with the page.
 */
#include "features/rst_floor/rst_checkout_entry.h"

#include "features/rst_floor/rst_screen_stack.h"

#include <QEvent>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace kelu {

namespace {

// Keeps the page's "rstResult" as it is set, so it outlives the page.
class CheckoutResultWatch : public QObject {
public:
    CheckoutResultWatch(QObject *page, std::shared_ptr<std::optional<bool>> result)
        : QObject(page), _result(std::move(result)) {
        // The page owns the watcher, so both go together; the shared pointer keeps the result
        // alive for the coroutine.
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::DynamicPropertyChange) {
            const QVariant value = watched->property("rstResult");
            // A change of another property, or clearing this one, does not erase a result; the
            // last valid value counts.
            if (value.isValid()) *_result = value.toBool();
        }
        return false;
    }

private:
    std::shared_ptr<std::optional<bool>> _result;
};

}  // namespace

QWidget *rstCheckoutPage(const RstFloorDeps &deps, const QString &sessionUuid) {
    return rstCheckoutPage(deps, sessionUuid, std::nullopt, QString());
}

QWidget *rstCheckoutPage(const RstFloorDeps &deps, std::optional<QString> sessionUuid, std::optional<QString> orderUuid,
                         const QString &title) {
    QUrlQuery query;
    // The session wins when both are given. Session "a1" with title "Table 4" gives
    // "checkout?session=a1&title=Table%204".
    if (sessionUuid) query.addQueryItem(QStringLiteral("session"), *sessionUuid);
    else if (orderUuid) query.addQueryItem(QStringLiteral("order"), *orderUuid);
    if (!title.isEmpty()) query.addQueryItem(QStringLiteral("title"), title);
    const QString name = QStringLiteral("checkout?") + query.toString(QUrl::FullyEncoded);
    return deps.page ? deps.page(name) : nullptr;
}

QCoro::Task<std::optional<bool>> openRstCheckout(RstScreenStack *stack, QWidget *checkoutPage) {
    if (!checkoutPage) co_return std::nullopt;
    auto result = std::make_shared<std::optional<bool>>();
    // Installed before the page opens, because a value set earlier raises no event here and would
    // be missed.
    new CheckoutResultWatch(checkoutPage, result);
    QCoro::Task<void> opening = stack->open(checkoutPage);
    co_await std::move(opening);
    const std::optional<bool> out = *result;
    co_return out;
}

}  // namespace kelu
