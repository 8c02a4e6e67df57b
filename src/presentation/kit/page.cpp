/*
 * Builds the frame around a screen's content and keeps one stacked widget in step with the page's
 * state. Loads end in _setState or _showError, which pick the view, preferring the page's own
 * views to the kit's. The constructor decides the lock, and a locked page stays locked, since each
 * later state change returns early. setContent and setStateViews apply the current state again, so
 * a widget given late appears at once if its state is the one showing. Unsaved edits are tracked
 * apart from the states and matter when the page is left.
 */
#include "presentation/kit/page.h"

#include "core/l10n/page_texts.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/edit_watch.h"
#include "presentation/kit/failure_told.h"
#include "presentation/kit/see_through_scroll.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"
#include "presentation/kit/title_label.h"
#include "presentation/navigation/desk_command_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace kelu {

// The launcher's name is read from _decl, as the parameter has been moved from by then; this
// relies on _decl being declared before _tasks.
Page::Page(PageDecl decl, std::optional<AppSession> session, QWidget *parent)
    : QWidget(parent), _decl(std::move(decl)), _session(std::move(session)),
      _tasks(new TaskLauncher(this, _decl.objectName.isEmpty() ? QStringLiteral("page") : _decl.objectName)) {
    if (!_decl.objectName.isEmpty()) setObjectName(_decl.objectName);
    auto *layout = new QVBoxLayout(this);
    _title = makeTitleLabel(_decl.title, 1.3, QStringLiteral("pageTitle"));
    QWidget *body = nullptr;
    QVBoxLayout *column = layout;
    if (_decl.bare) {
        // The page's own bar goes in top(): no title, no margins.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        _title->setParent(this);
        _title->hide();
    } else {
        layout->setContentsMargins(AppSpace::l, AppSpace::m, AppSpace::l, AppSpace::m);
        layout->setSpacing(AppSpace::sm);
        layout->addWidget(_title);
        // Between the title and the actions the page scrolls when its content is taller than the
        // window, so the page asks no height of the window and its actions stay in view.
        body = new QWidget;
        body->setObjectName(QStringLiteral("pageBodyContent"));
        column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(AppSpace::sm);
    }
    _top = new QVBoxLayout;
    _top->setSpacing(_decl.bare ? 0 : 8);
    column->addLayout(_top);

    _stack = new QStackedWidget;
    _loading = new LoadingView;
    _error = new ErrorRetryView(PageTexts::pageLoadFailed(), [this] { refresh(); });
    _empty = new EmptyView(emptyText(), emptyIcon());
    // A stacked widget shows the first widget added to it, so the loading view is what appears
    // until content is set or a state picks another view, although _state starts as content.
    for (QWidget *view : {static_cast<QWidget *>(_loading), static_cast<QWidget *>(_error),
                          static_cast<QWidget *>(_empty)}) {
        _stack->addWidget(view);
    }
    // F5 runs the loader again while the page is on top.
    _states = new DeskCommandScope(DeskCommand::refresh, [this] { refresh(); }, _stack);
    column->addWidget(_states, 1);
    if (body) layout->addWidget(seeThroughScroll(body, QStringLiteral("pageBody")), 1);
    _bottom = new QVBoxLayout;
    layout->addLayout(_bottom);

    // Without a session can() is false, so a page that names any right is locked then. With an
    // empty view right and no further rights the test passes for everyone, as all_of over an empty
    // list is true.
    const bool allowed = (_decl.viewPermission.empty() || can(_decl.viewPermission)) &&
                         std::all_of(_decl.alsoNeeded.begin(), _decl.alsoNeeded.end(), [this](const std::string &right) { return can(right); });
    if (!allowed) {
        const QString message = _decl.lockText.isEmpty() ? PageTexts::pageLocked() : _decl.lockText;
        auto *lock = new EmptyView(message, QIcon::fromTheme(QStringLiteral("object-locked"),
                                                             style()->standardIcon(QStyle::SP_MessageBoxWarning)));
        lock->setObjectName(QStringLiteral("pageLocked"));
        _lock = lock;
        _stack->addWidget(_lock);
        _state = State::locked;
        _stack->setCurrentWidget(_lock);
    }
}

QString Page::emptyText() const { return _decl.emptyText.isEmpty() ? PageTexts::pageNoData() : _decl.emptyText; }

QIcon Page::emptyIcon() const {
    return _decl.emptyIcon.isNull() ? style()->standardIcon(QStyle::SP_DirIcon) : _decl.emptyIcon;
}

void Page::setContent(QWidget *content) {
    // Content for a locked page is deleted on the spot, so a caller must not use the widget after
    // this call unless it knows the page is open.
    if (locked()) {
        delete content;
        return;
    }
    if (_content) {
        _stack->removeWidget(_content);
        // Deleted later, so that a handler of the old content may itself call setContent and still
        // return into a living widget.
        _content->deleteLater();
    }
    _content = content;
    _stack->addWidget(_content);
    // Shows the new content if the state is content; during a load it waits in the stack until the
    // answer.
    _setState(_state);
}

void Page::setStateViews(PageStateViews views) {
    // Replaces a view the page gave earlier, while the kit's view stays in the stack unused. A
    // null view changes nothing, so a page can give just one of the three.
    const auto swap = [this](QWidget *&own, QWidget *given) {
        if (!given) return;
        if (own) {
            _stack->removeWidget(own);
            own->deleteLater();
        }
        own = given;
        _stack->addWidget(given);
    };
    swap(_own.loading, views.loading);
    swap(_own.error, views.error);
    swap(_own.empty, views.empty);
    if (views.showError) _own.showError = std::move(views.showError);
    _setState(_state);
}

QWidget *Page::takeStates() {
    // The parent is the scrolled body on a normal page and the page itself on a bare one. Removing
    // the widget from the layout does not change its parent, so it is still owned until the caller
    // places it elsewhere.
    if (QWidget *holder = _states->parentWidget())
        if (QLayout *column = holder->layout()) column->removeWidget(_states);
    return _states;
}

void Page::refresh() {
    if (locked()) return;
    if (_loader) _loader();
}

void Page::setActions(QWidget *actions) {
    if (_actions) {
        // Hidden at once because deleteLater leaves the old actions alive until the event loop
        // runs, and they would otherwise show beside the new ones. Passing null just removes them.
        _actions->hide();
        _actions->deleteLater();
    }
    _actions = actions;
    if (!actions) return;
    _bottom->addWidget(actions);
    // At once, not from the event loop: the save command reaches only shown actions.
    actions->show();
}

QCoro::Task<bool> Page::mayLeave() {
    if (!editsChanged()) co_return true;
    co_return co_await askLeaveUnsaved(this);
}

QPushButton *Page::addCreateAction(const QString &label, std::function<void()> run, bool pill) {
    auto *button = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder), label);
    button->setObjectName(QStringLiteral("createAction"));
    button->setMinimumHeight(46);
    if (pill) button->setProperty("role", QStringLiteral("pillAction"));
    // Copies `run` for the click, so this has to come before the shortcut's scope takes it by move
    // below.
    connect(button, &QPushButton::clicked, this, run);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(new DeskCommandScope(DeskCommand::newItem, std::move(run), button));
    _bottom->addLayout(row);
    return button;
}

void Page::guardEdits() {
    if (!_edits) _edits = new EditWatch(this);
}

void Page::keptEdits() {
    if (_edits) _edits->kept();
}

bool Page::editsChanged() const { return _edits && _edits->changed(); }

QCoro::Task<bool> Page::askLeaveUnsaved(QWidget *context) {
    QPointer<QWidget> self = context;
    const QString message = PageTexts::leaveUnsaved();
    const QString title = PageTexts::leaveTitle();
    ConfirmOptions options;
    options.confirmLabel = PageTexts::leaveConfirm();
    const bool leave = co_await confirmAction(context, message, title, options);
    // The context can be destroyed while the question is open; the answer is then false, so the
    // caller does not go on to leave a page that is gone.
    co_return leave && self;
}

// Records the state without switching the stack, as the content draws it itself. reload() reads
// it: after error or loading is noted, the next reload shows the loading view.
void Page::noteState(State state) {
    if (locked()) return;
    _state = state;
}

void Page::showChanged(bool anything) {
    if (_state == State::content || _state == State::empty) _setState(anything ? State::content : State::empty);
}

void Page::_setState(State state) {
    if (locked()) return;
    _state = state;
    QWidget *shown = _content;
    switch (state) {
    case State::locked: shown = _lock; break;
    case State::loading: shown = _own.loading ? _own.loading : _loading; break;
    case State::error: shown = _own.error ? _own.error : _error; break;
    case State::empty: shown = _own.empty ? _own.empty : _empty; break;
    case State::content: break;
    }
    // With no content set yet there is nothing to switch to, and the view shown before stays.
    if (shown) _stack->setCurrentWidget(shown);
}

void Page::_showError(std::exception_ptr error) {
    _loadRunning = false;
    const QString fallback = _decl.loadFailedText.isEmpty() ? PageTexts::pageLoadFailed() : _decl.loadFailedText;
    const QString text = TaskLauncher::messageOf(error, fallback);
    // The kit's label gets the text even when the page has its own error view, so errorView()
    // agrees with what showError is told. loadEnded comes last, when state and views are settled.
    _error->messageLabel()->setText(text);
    _setState(State::error);
    if (_own.showError) _own.showError(error, text);
    emit loadEnded();
}

void Page::tellSuccess(const QString &text) {
    if (!text.isEmpty()) showSuccess(this, text);
}

void Page::tellFailure(std::exception_ptr error, const QString &fallback) {
    // A true answer ends it here, so no snackbar is shown as well.
    if (FailureTold::byPage(this, error)) return;
    showError(this, TaskLauncher::messageOf(error, fallback.isEmpty() ? PageTexts::pageActionFailed() : fallback));
}

}  // namespace kelu
