/*
 * Reads a page name into the order a composer is opened for, and builds the screen from such an
 * order.
 */
#include "features/rst_composer/rst_composer_pages.h"

#include "features/rst_composer/order_composer.h"

#include <QUrl>
#include <QUrlQuery>

namespace kelu {

namespace features::rst_composer {

std::optional<RstComposerOrder> composerOrderOf(const QString &pageName) {
    const QString prefix = QStringLiteral("composer?");
    if (!pageName.startsWith(prefix)) return std::nullopt;
    const QUrlQuery query(pageName.mid(prefix.size()));
    RstComposerOrder order;
    order.orderType = query.queryItemValue(QStringLiteral("type"), QUrl::FullyDecoded);
    static const QStringList types = {QStringLiteral("DINE_IN"), QStringLiteral("COUNTER"), QStringLiteral("TAKEAWAY"),
                                      QStringLiteral("DELIVERY")};
    // A name without a type reads as an empty string and is refused here, so the struct's default
    // DINE_IN never stands in for it.
    if (!types.contains(order.orderType)) return std::nullopt;
    const QString session = query.queryItemValue(QStringLiteral("session"), QUrl::FullyDecoded);
    if (!session.isEmpty()) order.sessionUuid = session;
    // Missing or unreadable text gives 0 and a negative count is raised to 0, the value that hides
    // the seat choices: "4" gives 4, "-2" gives 0.
    order.seats = std::max(0, query.queryItemValue(QStringLiteral("seats")).toInt());
    const QString title = query.queryItemValue(QStringLiteral("title"), QUrl::FullyDecoded);
    if (!title.isEmpty()) order.title = title;
    return order;
}

QWidget *orderComposer(RstComposerDeps deps, RstComposerOrder order) {
    return new OrderComposer(std::move(deps), std::move(order));
}

void registerPages(PageRegistry &) {}

}  // namespace features::rst_composer

}  // namespace kelu
