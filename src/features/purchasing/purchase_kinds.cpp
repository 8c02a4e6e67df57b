/*
 * Maps purchase documents to the kind strings used to address them and to the names shown for
 * them.
 */
#include "features/purchasing/purchase_kinds.h"
#include "features/purchasing/purchasing_texts.h"


#include <string>

namespace kelu::features::purchasing {

QString purchaseKind(bool isReturn) {
    return isReturn ? QStringLiteral("purchase-returns") : QStringLiteral("purchase-invoices");
}

// Also covers orders and goods receipts, which purchaseKind never returns.
QString purchaseKindLabel(const QString &kind, bool plural) {
    if (kind == QLatin1String("purchase-orders")) return plural ? PurchasingTexts::purchaseOrders() : PurchasingTexts::purchaseOrder();
    if (kind == QLatin1String("goods-receipts")) return plural ? PurchasingTexts::goodsReceipts() : PurchasingTexts::goodsReceipt();
    if (kind == QLatin1String("purchase-invoices")) return plural ? PurchasingTexts::purchaseInvoices() : PurchasingTexts::purchaseInvoice();
    if (kind == QLatin1String("purchase-returns")) return plural ? PurchasingTexts::purchaseReturns() : PurchasingTexts::purchaseReturn();
    // An unknown kind is shown as it came, so the label is empty only if its text is.
    return kind;
}

QString purchaseDocTitle(const std::string &number, std::int64_t id) {
    // A document without a number is titled by its id, put in place of {id} in the draft text.
    if (!number.empty()) return QString::fromStdString(number);
    return PurchasingTexts::purDraftNumber().replace(QStringLiteral("{id}"), QString::number(id));
}

}  // namespace kelu::features::purchasing
