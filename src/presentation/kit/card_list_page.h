// CardListPage: a back-office screen of a list the server gives whole, shown as cards in one
// scrolling column (the lookup lists, the catalog's item groups, price lists, option library and
// quick products boards). A CardListDecl names the page, the add button (its label, the right
// that shows it and what it opens; Ctrl+N opens it too), the look of the column, and the cards
// of what the screen holds; the screen declares its load and what it keeps of the answer. The
// kit gives the rest: the lock, the loading, error (its retry, F5, and a pull when declared) and
// empty states, the column made again from the screen's cards after each load and after a
// change put in place, the question before an action, and the reload after one that ended well.
#pragma once

#include "presentation/kit/confirm_action.h"
#include "presentation/kit/page.h"

#include <QCoro/QCoroTask>
#include <QMargins>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace kelu {

// The add button: its label, the right that shows it (empty: none needed) and what it opens.
struct CardListAdd {
    QString label;
    std::string permission;
    std::function<void()> run;
    // The pill look of the lookup lists' button.
    bool pill = false;
};

struct CardListDecl {
    PageDecl page;
    std::optional<CardListAdd> add;
    // The cards of what the screen holds now, in their order (none: the empty state). Asked after
    // the screen is made, never while it is being made.
    std::function<std::vector<QWidget *>()> cards;
    QMargins margins{8, 4, 8, 8};
    // The scrolling column's object name (empty: none).
    QString listName;
    // Pulling the list down past its top loads it again.
    bool pullToRefresh = false;
};

class CardListPage : public Page {
    Q_OBJECT
public:
    CardListPage(CardListDecl decl, std::optional<AppSession> session, QWidget *parent = nullptr);

    QPushButton *addButton() const { return _add; }  // null without its right, or while locked
    // The cards in the column that are a W, in their order.
    template <typename W>
    std::vector<W *> cardsOf() const {
        std::vector<W *> out;
        for (QWidget *card : _shown()) {
            if (auto *one = qobject_cast<W *>(card)) out.push_back(one);
        }
        return out;
    }

protected:
    // The list's load: `load` fetches, `keep` takes the answer, and the cards are made again from
    // what the screen then holds. It runs now, and again on refresh() (the retry, F5, a reload).
    template <typename T>
    void loadWith(std::function<QCoro::Task<T>()> load, std::type_identity_t<std::function<void(T)>> keep) {
        QPointer<CardListPage> self = this;
        setLoader([self, load = std::move(load), keep = std::move(keep)] {
            if (!self) return;
            self->run<T>(load(), [self, keep](T value) {
                if (!self) return false;
                keep(std::move(value));
                return self->showCards();
            });
        });
        refresh();
    }
    // Makes the cards again from what the screen holds; whether there is any.
    bool showCards();
    // Asks `message` under `title`; `yes` runs only when the person confirms and the page is still there.
    void askThen(const QString &message, const QString &title, const ConfirmOptions &options, std::function<void()> yes);
    // Runs an action as act() does; once it ended well its success text shows and the list loads again.
    void actThenReload(QCoro::Task<void> task, const QString &successText = {});
    // The list and the add button come after `last` (a control the screen put above the list) when
    // tabbing through the page.
    void tabToListAfter(QWidget *last);

private:
    std::vector<QWidget *> _shown() const;

    CardListDecl _cardList;
    QVBoxLayout *_column = nullptr;
    QPushButton *_add = nullptr;
};

}  // namespace kelu
