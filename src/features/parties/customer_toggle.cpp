/*
 * Asks before a customer is suspended or activated, sends the change and reports the outcome on
 * the page. The direction comes from the party passed in, while the closing message comes from the
 * server's answer. The page is held by a QPointer and tested again after each wait, because it can
 * be closed while the question or the request is open.
 */
#include "features/parties/customer_toggle.h"

#include "features/parties/customer_screen_texts.h"
#include "data/api/parties/parties_api.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/task_launcher.h"

namespace kelu::features::parties {

QCoro::Task<std::optional<rest::Party>> toggleCustomer(QPointer<QWidget> page, std::shared_ptr<PartiesApi> api,
                                                       rest::Party party) {
    if (!page) co_return std::nullopt;
    const QString name = QString::fromStdString(party.name);
    QString message = party.isActive ? CustomerScreenTexts::suspendMessage() : CustomerScreenTexts::activateMessage();
    message.replace(QStringLiteral("{n}"), name);
    QString title = party.isActive ? CustomerScreenTexts::suspendTitle() : CustomerScreenTexts::activateTitle();
    ConfirmOptions options;
    options.confirmLabel = party.isActive ? CustomerScreenTexts::suspend() : CustomerScreenTexts::customerActivate();
    options.destructive = party.isActive;
    const bool yes = co_await confirmAction(page, std::move(message), std::move(title), std::move(options));
    if (!yes || !page) co_return std::nullopt;
    // The failure is kept and shown after the try block, so one test of the page covers both
    // outcomes.
    std::exception_ptr failure;
    std::optional<rest::Party> changed;
    try {
        changed = co_await api->toggleParty(party.id);
    } catch (...) {
        failure = std::current_exception();
    }
    // The request may have succeeded by now, but without a page there is nobody to tell.
    if (!page) co_return std::nullopt;
    if (failure) {
        showError(page, TaskLauncher::messageOf(failure, CustomerScreenTexts::customerStatusFailed()));
        co_return std::nullopt;
    }
    // The message follows the state the server answered with.
    showSuccess(page, changed->isActive ? CustomerScreenTexts::activated() : CustomerScreenTexts::suspended());
    co_return changed;
}

}  // namespace kelu::features::parties
