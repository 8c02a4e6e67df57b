/*
 * Builds one scrolling column and refills it from the declaration's `cards` callback. A load set
 * up by loadWith stores its answer and then calls showCards, whose result says whether there is
 * anything to show. Actions go through askThen and actThenReload, which hold the page weakly
 * because it may be gone when their task ends.
 */
#include "presentation/kit/card_list_page.h"

#include "core/theme/app_tokens.h"
#include "presentation/kit/layout_emptying.h"
#include "presentation/kit/pull_to_refresh.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelu {

// The base reads `decl.page` before `decl` is moved into the member, since bases are initialised
// first.
CardListPage::CardListPage(CardListDecl decl, std::optional<AppSession> session, QWidget *parent)
    : Page(decl.page, std::move(session), parent), _cardList(std::move(decl)) {
    // A locked page keeps `_column` and `_add` null, which is why the methods below test them
    // before use.
    if (locked()) return;
    auto *scroll = new QScrollArea;
    if (!_cardList.listName.isEmpty()) scroll->setObjectName(_cardList.listName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    _column = new QVBoxLayout(body);
    _column->setContentsMargins(_cardList.margins);
    _column->setSpacing(AppSpace::s);
    _column->addStretch(1);
    scroll->setWidget(body);
    if (_cardList.pullToRefresh) {
        auto *pull = new PullToRefresh(scroll);
        connect(pull, &PullToRefresh::pulled, this, [this] { refresh(); });
    }
    setContent(scroll);
    if (_cardList.add && can(_cardList.add->permission)) _add = addCreateAction(_cardList.add->label, _cardList.add->run, _cardList.add->pill);
}

bool CardListPage::showCards() {
    if (!_column) return false;
    emptyLayout(_column, 1);
    const std::vector<QWidget *> cards = _cardList.cards ? _cardList.cards() : std::vector<QWidget *>{};
    int at = 0;
    // Cards go in from index 0, ahead of the constructor's stretch, which takes the spare height
    // and keeps a short list at the top.
    for (QWidget *card : cards) _column->insertWidget(at++, card);
    return !cards.empty();
}

std::vector<QWidget *> CardListPage::_shown() const {
    std::vector<QWidget *> out;
    if (!_column) return out;
    for (int i = 0; i < _column->count(); ++i) {
        // The stretch is a layout item without a widget, so it is skipped here.
        if (QWidget *card = _column->itemAt(i)->widget()) out.push_back(card);
    }
    return out;
}

void CardListPage::askThen(const QString &message, const QString &title, const ConfirmOptions &options, std::function<void()> yes) {
    QPointer<CardListPage> self = this;
    tasks()->start(confirmAction(this, message, title, options), [self, yes = std::move(yes)](bool confirmed) {
        if (self && confirmed) yes();
    });
}

void CardListPage::actThenReload(QCoro::Task<void> task, const QString &successText) {
    QPointer<CardListPage> self = this;
    act(std::move(task), [self] {
        if (self) self->refresh();
    }, successText);
}

void CardListPage::tabToListAfter(QWidget *last) {
    if (!last || !content()) return;
    setTabOrder(last, content());
    // Continues the chain from the list, giving `last`, list, add button; without an add button it
    // ends at the list.
    if (_add) setTabOrder(content(), _add);
}

}  // namespace kelu
