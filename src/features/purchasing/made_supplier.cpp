/*
 * Passes a newly saved supplier from its form to the page beneath by way of a property on the page
 * stack that holds them both. The form writes the supplier there as JSON text; the waiting
 * coroutine empties the property, opens the form, sleeps until the return callback raises a
 * signal, then reads the property and empties it again.
 */
#include "features/purchasing/made_supplier.h"

#include "presentation/kit/page_return.h"
#include "presentation/shell/page_stack.h"

#include <QCoro/QCoroSignal>

#include <memory>

namespace kelu::features::purchasing {

namespace {

const char *const kMadeSupplier = "madeSupplier";

}  // namespace

// Tells once that the page is on top again.
class SupplierReturnWaiter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void returned(bool saved);
};

void handOverSupplier(QWidget *form, const rest::PartyRef &supplier) {
    if (PageStack *stack = PageStack::around(form)) {
        stack->setProperty(kMadeSupplier, QString::fromStdString(supplier.toJson().dump()));
    }
}

QCoro::Task<std::optional<rest::PartyRef>> newSupplierOver(QPointer<QWidget> page,
                                                           std::function<void(const std::string &)> push) {
    if (!page || !push) co_return std::nullopt;
    PageStack *stack = PageStack::around(page);
    if (!stack) co_return std::nullopt;
    // Without this, a supplier left by an earlier form could be returned for a save that hands
    // nothing over.
    stack->setProperty(kMadeSupplier, QVariant());
    auto *waiter = new SupplierReturnWaiter(page);
    QPointer<SupplierReturnWaiter> guard = waiter;
    pushForResult(page, push, "/erp/inventory/suppliers/new", [guard](bool saved) {
        if (guard) emit guard->returned(saved);
    });
    const bool saved = co_await qCoro(waiter, &SupplierReturnWaiter::returned);
    std::optional<rest::PartyRef> made;
    if (page && saved) {
        if (PageStack *around = PageStack::around(page)) {
            const QString kept = around->property(kMadeSupplier).toString();
            around->setProperty(kMadeSupplier, QVariant());
            // With exceptions turned off, text that does not parse gives a discarded value instead
            // of throwing out of the coroutine.
            if (!kept.isEmpty()) made = rest::PartyRef::fromJson(Json::parse(kept.toStdString(), nullptr, false));
        }
    }
    if (guard) guard->deleteLater();
    co_return made;
}

}  // namespace kelu::features::purchasing

#include "made_supplier.moc"
