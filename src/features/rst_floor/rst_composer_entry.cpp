/*
 * Builds the page name that asks for an order composer and waits for the uuid the composer leaves
 * behind. A watcher owned by the composer copies the uuid into shared storage, so openRstComposer
 * can still return it once the page is gone.
 */
#include "features/rst_floor/rst_composer_entry.h"

#include "features/rst_floor/rst_screen_stack.h"


#include <QEvent>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace kelu {

namespace {

// Keeps the new order's uuid as the composer leaves it in "rstOrderUuid", so it outlives the page.
class SentOrderWatch : public QObject {
public:
    SentOrderWatch(QObject *page, std::shared_ptr<std::optional<QString>> sent) : QObject(page), _sent(std::move(sent)) {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::DynamicPropertyChange) return false;
        const QString uuid = watched->property("rstOrderUuid").toString();
        // An empty value is ignored, so clearing the property later does not lose a uuid already
        // kept.
        if (!uuid.isEmpty()) *_sent = uuid;
        return false;
    }

private:
    std::shared_ptr<std::optional<QString>> _sent;
};

}  // namespace

QWidget *rstComposerPage(const RstFloorDeps &deps, const QString &orderType, std::optional<QString> sessionUuid, int seats,
                         std::optional<QString> title) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("type"), orderType);
    if (sessionUuid) query.addQueryItem(QStringLiteral("session"), *sessionUuid);
    // Seats of zero or less are left out of the name, as is an empty title. Type "x" with 3 seats,
    // no session and title "Table 4" gives "composer?type=x&seats=3&title=Table%204".
    if (seats > 0) query.addQueryItem(QStringLiteral("seats"), QString::number(seats));
    if (title && !title->isEmpty()) query.addQueryItem(QStringLiteral("title"), *title);
    const QString name = QStringLiteral("composer?") + query.toString(QUrl::FullyEncoded);
    // Calling an unset function would throw, so it gives null instead, which openRstComposer
    // answers with none.
    return deps.page ? deps.page(name) : nullptr;
}

QCoro::Task<std::optional<QString>> openRstComposer(RstScreenStack *stack, QWidget *composerPage) {
    if (!composerPage) co_return std::nullopt;
    auto sent = std::make_shared<std::optional<QString>>();
    // Has to watch before the stack opens the page, since only changes from here on are seen.
    new SentOrderWatch(composerPage, sent);
    QCoro::Task<void> opening = stack->open(composerPage);
    co_await std::move(opening);
    const std::optional<QString> out = *sent;
    co_return out;
}

}  // namespace kelu
