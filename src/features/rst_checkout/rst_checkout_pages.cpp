/*
 * Reads the bill to open out of a checkout page name and builds the page for such a target; the
 * widget comes back without a parent, so the caller has to give it one or delete it.
 */
#include "features/rst_checkout/rst_checkout_pages.h"

#include "features/rst_checkout/rst_checkout_page.h"

#include <QUrl>
#include <QUrlQuery>

namespace kelu::features::rst_checkout {

std::optional<RstCheckoutTarget> checkoutTargetOf(const QString &pageName) {
    const QString prefix = QStringLiteral("checkout?");
    if (!pageName.startsWith(prefix)) return std::nullopt;
    const QUrlQuery query(pageName.mid(prefix.size()));
    RstCheckoutTarget target;
    const QString session = query.queryItemValue(QStringLiteral("session"), QUrl::FullyDecoded);
    const QString order = query.queryItemValue(QStringLiteral("order"), QUrl::FullyDecoded);
    // The session wins when both are named, and an empty value counts as absent:
    // "checkout?session=&order=b2" opens order b2.
    if (!session.isEmpty()) target.sessionUuid = session;
    else if (!order.isEmpty()) target.orderUuid = order;
    else return std::nullopt;
    target.title = query.queryItemValue(QStringLiteral("title"), QUrl::FullyDecoded);
    return target;
}

QWidget *checkoutScreen(RstCheckoutDeps deps, RstCheckoutTarget target) {
    return new RstCheckoutPage(std::move(deps), std::move(target));
}

void registerPages(PageRegistry &) {}

}  // namespace kelu::features::rst_checkout
