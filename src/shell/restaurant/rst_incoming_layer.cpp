/*
 * Wraps a screen in the alert layer and gives it a callback that builds the inbox page and pushes
 * it on the screen's stack.
 */
#include "shell/restaurant/rst_incoming_layer.h"

#include "features/rst_floor/rst_screen_stack.h"
#include "rst_kit/rst_incoming_alert.h"
#include "shell/restaurant/restaurant_services.h"
#include "shell/restaurant/rst_named_pages.h"

#include "restaurant/approving_gateway.h"

#include <QPointer>

namespace kelu {

QWidget *withIncomingAlert(RestaurantServices &services, QWidget *screen, std::function<bool()> canView) {
    // The guarded pointer turns null once the screen is destroyed, so a late call returns early.
    QPointer<QWidget> wrapped = screen;
    std::function<QWidget *(const QString &)> pages = rstNamedPages(services);
    auto openInbox = [wrapped, pages] {
        if (!wrapped) return;
        auto *stack = qobject_cast<RstScreenStack *>(wrapped.data());
        // Searched on each call, since a stack inside the wrapped screen may not exist yet at
        // wrapping.
        if (!stack) stack = wrapped->findChild<RstScreenStack *>();
        if (!stack) return;
        const QString name = QStringLiteral("incoming");
        if (QWidget *inbox = pages(name)) stack->push(inbox);
    };
    return new RstIncomingAlert(services.gateway(), services.configRepository(), screen, std::move(openInbox),
                                std::move(canView));
}

}  // namespace kelu
