// DetailPage: the frame of a screen that shows one record as the server holds it (a document, a
// voucher, a transfer, a party) with the actions its status and the session's rights allow. On
// Page's lock and states it gives what every such screen does alike:
// - the places of the actions, made again on each show between `resetActions` and
//   `settleActions`: the row after the title (`addTopAction`: the PDF, icon actions) and the
//   bar below the content (`addBar`, `addBarButton`), which shows only while it holds an
//   action; the old actions leave the page at once, so nothing finds them before they go;
// - the scrolling column the record's sections fill (`openColumn`, then `showColumn`);
// - one action at a time: while one runs the page is busy, its bar's buttons and the controls
//   that rest while busy (`restWhileBusy`) are disabled, and a press does nothing
//   (`startAction`);
// - one idempotency key per action the person takes: its request is made with it, and a press
//   of the same action again after an answer that never came (a lost connection, a server
//   failure) sends the same key, so the server does it once; the action's end with an answer,
//   or another action, is a new key (see ActionKey);
// - an action's run (`runAction`): its failure in an error snackbar (the server's words, else
//   the page's), its success in a snackbar, then the record loaded again (the page's loader, or
//   what `setReloadAfterAction` names); after a yes to a question (`runAfterYes`: a post's) or
//   with the reason asked for (`runWithReason`: a cancel's);
// - a load that keeps the record shown until its answer (`reloadKeeping`).
// A detail screen declares its page, its loader and what it shows of the record.
#pragma once

#include "presentation/kit/action_key.h"
#include "presentation/kit/page.h"

#include <QCoro/QCoroTask>
#include <QMargins>
#include <QPointer>

#include <functional>
#include <vector>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace kelu {

// The question before an action: its title, its message (for a reason, the field's hint) and
// the label of its confirm button.
struct DetailQuestion {
    QString title;
    QString message;
    QString confirmLabel;
};

class DetailPage : public Page {
    Q_OBJECT
public:
    DetailPage(PageDecl decl, std::optional<AppSession> session, QWidget *parent = nullptr);

    // Whether an action runs.
    bool busy() const { return _busy; }
    // The key of the action under way (empty when none is, or the last one ended answered).
    const QString &actionKey() const { return _actionKey.current(); }
    // The bar's button of that object name, or null.
    QPushButton *barButton(const char *name) const;

protected:
    // The margins of the section column most screens take.
    static constexpr QMargins kColumnMargins{16, 8, 16, 16};

    // Runs `loader` now and on every retry (nothing on a locked page).
    void startLoading(std::function<void()> loader);
    // What loads the record again after an action ended well (none given: the loader).
    void setReloadAfterAction(std::function<void()> reload) { _reloadAfterAction = std::move(reload); }

    // The row of actions after the title, at its end; call once, before the first show.
    void addTopActions();
    // The bar below the content, of that object name; call once, before the first show. Its
    // layout, for margins and spacing of its own.
    QHBoxLayout *addBar(const QString &objectName);
    // Takes out the actions of the last show and forgets the controls that rested while busy.
    void resetActions();
    void addTopAction(QWidget *action);
    QPushButton *addBarButton(const char *name, const QString &text, std::function<void()> press);
    // A control disabled while an action runs (the bar's buttons are without asking); it goes
    // with its widget.
    void restWhileBusy(QWidget *control);
    // The bar shows when it holds an action; the busy state holds for the new controls.
    void settleActions();
    void setBusy(bool on);

    // A new column of the record's sections, 12 px apart, inside `margins`.
    QVBoxLayout *openColumn(const QMargins &margins = kColumnMargins);
    // Closes the column with a stretch and makes it, in a frameless scroll area, the content.
    void showColumn();

    // The request of an action, made with the action's idempotency key.
    using ActionRequest = std::function<QCoro::Task<void>(QString key)>;

    // Starts the action `make` makes, named `action`, unless one runs; `make` is called only
    // then. Another action than the last one started has a key of its own.
    void startAction(const QString &action, const std::function<QCoro::Task<void>()> &make);
    // Awaits the request `make` makes with the action's key, while busy; its failure shows the
    // server's words (else `failedText`), its success `successText`, and the record loads again.
    QCoro::Task<void> runAction(ActionRequest make, QString successText, QString failedText);
    // Asks `question` (no destructive one); a yes runs the request `make` makes, as runAction does.
    QCoro::Task<void> runAfterYes(DetailQuestion question, ActionRequest make, QString successText, QString failedText);
    // Asks for a reason of at most `length` characters; an answer runs the request `make` makes
    // of it (trimmed), as runAction does, and none (dismissed, blank) runs nothing.
    QCoro::Task<void> runWithReason(DetailQuestion question, int length,
                                    std::function<QCoro::Task<void>(QString reason, QString key)> make, QString successText,
                                    QString failedText);

    // Loads the record again while the one shown stays: `take` gets it. With nothing shown yet, or
    // when the fetch fails, the page's loader runs, with its loading state and its error's retry.
    template <typename T>
    void reloadKeeping(bool shown, const std::function<QCoro::Task<T>()> &fetch, std::function<void(T)> take) {
        if (!shown) {
            refresh();
            return;
        }
        QPointer<DetailPage> self = this;
        tasks()->start(
            fetch(),
            [self, take = std::move(take)](T value) {
                if (self) take(std::move(value));
            },
            [self](std::exception_ptr) {
                if (self) self->refresh();
            },
            QStringLiteral("reload"));
    }

private:
    bool _busy = false;
    ActionKey _actionKey;
    std::function<void()> _reloadAfterAction;
    QHBoxLayout *_topActions = nullptr;
    QWidget *_bar = nullptr;
    std::vector<QPointer<QWidget>> _resting;
    QWidget *_body = nullptr;
    QVBoxLayout *_column = nullptr;
};

}  // namespace kelu
