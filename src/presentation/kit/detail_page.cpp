/*
 * Gives detail pages their action buttons, a scrolling column and a common way to run requests. A
 * page is rebuilt by resetActions(), then the add calls, then settleActions(), which shows the bar
 * if it has buttons and applies the busy state to them. An action goes from startAction() to
 * runAction(), directly or after a question; runAction() turns the controls off, awaits the
 * request, reports the result and reloads after success. _busy and _actionKey are shared by these
 * steps.
 */
#include "presentation/kit/detail_page.h"

#include "core/theme/app_tokens.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/prompt_text.h"
#include "presentation/kit/snackbar.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelu {

namespace {

// Takes out every item after the first `keepFirst`; their widgets leave the page at once, so
// nothing finds the old actions before they are deleted.
void takeOut(QLayout *layout, int keepFirst) {
    // Later items move down after each takeAt, so the index stays at `keepFirst`.
    while (layout->count() > keepFirst) {
        QLayoutItem *item = layout->takeAt(keepFirst);
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            // Deletion is deferred because the widget may be the button whose click led here.
            widget->deleteLater();
        }
        delete item;
    }
}

}  // namespace

DetailPage::DetailPage(PageDecl decl, std::optional<AppSession> session, QWidget *parent)
    : Page(std::move(decl), std::move(session), parent) {}

QPushButton *DetailPage::barButton(const char *name) const {
    return _bar ? _bar->findChild<QPushButton *>(QString::fromLatin1(name)) : nullptr;
}

void DetailPage::startLoading(std::function<void()> loader) {
    // A locked page gets no loader and loads nothing.
    if (locked()) return;
    setLoader(std::move(loader));
    refresh();
}

void DetailPage::addTopActions() {
    _topActions = new QHBoxLayout;
    // The stretch is item 0 and pushes the actions to the far end; resetActions() keeps this one
    // item.
    _topActions->addStretch(1);
    top()->addLayout(_topActions);
}

QHBoxLayout *DetailPage::addBar(const QString &objectName) {
    _bar = new QWidget;
    _bar->setObjectName(objectName);
    auto *row = new QHBoxLayout(_bar);
    // Stays hidden until settleActions() finds a button in it.
    _bar->hide();
    bottom()->addWidget(_bar);
    return row;
}

void DetailPage::resetActions() {
    if (_topActions) takeOut(_topActions, 1);
    if (_bar) takeOut(_bar->layout(), 0);
    _resting.clear();
}

void DetailPage::addTopAction(QWidget *action) { _topActions->addWidget(action); }

QPushButton *DetailPage::addBarButton(const char *name, const QString &text, std::function<void()> press) {
    auto *button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    connect(button, &QPushButton::clicked, this, [press = std::move(press)] { press(); });
    _bar->layout()->addWidget(button);
    return button;
}

// Held as a QPointer, so a control deleted before the next reset is skipped by setBusy().
void DetailPage::restWhileBusy(QWidget *control) { _resting.emplace_back(control); }

void DetailPage::settleActions() {
    if (_bar) _bar->setVisible(_bar->layout()->count() > 0);
    // Buttons added during a running action start enabled; this brings them in line with _busy.
    setBusy(_busy);
}

void DetailPage::setBusy(bool on) {
    _busy = on;
    if (_bar) {
        for (QPushButton *button : _bar->findChildren<QPushButton *>()) button->setEnabled(!on);
    }
    for (const QPointer<QWidget> &control : _resting) {
        if (control) control->setEnabled(!on);
    }
}

// Pairs with showColumn(), which hands the body to a scroll area and resets both pointers. Content
// has to be added between the two calls.
QVBoxLayout *DetailPage::openColumn(const QMargins &margins) {
    _body = new QWidget;
    _column = new QVBoxLayout(_body);
    _column->setContentsMargins(margins);
    _column->setSpacing(AppSpace::m);
    return _column;
}

void DetailPage::showColumn() {
    _column->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(_body);
    _body = nullptr;
    _column = nullptr;
    setContent(scroll);
}

void DetailPage::startAction(const QString &action, const std::function<QCoro::Task<void>()> &make) {
    if (_busy) return;
    _actionKey.begin(action);
    // The handlers are empty because runAction() shows the outcome itself.
    tasks()->start(make(), [] {}, [](std::exception_ptr) {}, action);
}

QCoro::Task<void> DetailPage::runAction(ActionRequest make, QString successText, QString failedText) {
    QPointer<DetailPage> self = this;
    setBusy(true);
    std::exception_ptr failure;
    try {
        // The request is made inside the try, so an exception thrown while making it is reported
        // like one thrown while it runs.
        QCoro::Task<void> request = make(_actionKey.forTry());
        co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    // If the page was destroyed during the wait, nothing is shown or reloaded.
    if (!self) co_return;
    // `failure` is null after a success.
    _actionKey.ended(failure);
    setBusy(false);
    if (failure) {
        showError(this, TaskLauncher::messageOf(failure, failedText));
        co_return;
    }
    showSuccess(this, successText);
    // A page's own reload, when set, replaces the plain refresh.
    if (_reloadAfterAction) {
        _reloadAfterAction();
    } else {
        refresh();
    }
}

QCoro::Task<void> DetailPage::runAfterYes(DetailQuestion question, ActionRequest make, QString successText, QString failedText) {
    QPointer<DetailPage> self = this;
    ConfirmOptions options;
    options.confirmLabel = question.confirmLabel;
    options.destructive = false;
    const bool yes = co_await confirmAction(this, question.message, question.title, options);
    // A "no" ends here, before any request is made or the page turns busy.
    if (!yes || !self) co_return;
    co_await runAction(std::move(make), std::move(successText), std::move(failedText));
}

QCoro::Task<void> DetailPage::runWithReason(DetailQuestion question, int length,
                                            std::function<QCoro::Task<void>(QString reason, QString key)> make, QString successText,
                                            QString failedText) {
    QPointer<DetailPage> self = this;
    PromptOptions options;
    options.confirmLabel = question.confirmLabel;
    const std::optional<QString> reason = co_await promptText(this, question.message, length, question.title, options);
    if (!reason || !self) co_return;
    const QString why = reason->trimmed();
    // Binds the trimmed reason, so runAction() can call it with the key alone, like any other
    // request.
    ActionRequest request = [make = std::move(make), why](QString key) { return make(why, std::move(key)); };
    co_await runAction(std::move(request), std::move(successText), std::move(failedText));
}

}  // namespace kelu
