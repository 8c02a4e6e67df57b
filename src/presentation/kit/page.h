// Page: the base of every screen that shows what it loads. It owns the title, the permission
// lock and the states a screen passes through: locked (the session lacks the view right: only
// the lock message shows and nothing loads), loading, error (the message and a retry), empty
// and content. Work goes through the page's one launcher: run() loads what the page shows (only
// the latest run's answer applies, and nothing runs after the page is gone; reload() keeps what
// is shown until its answer), act() runs an action whose failure shows in an error snackbar.
// refresh() runs the page's loader again. A bare page (the restaurant's screens) brings its own
// bar and its own look of the states.
// A screen on the kit declares its loader and its content; it handles none of these states.
#pragma once

#include "core/session/app_session.h"
#include "presentation/kit/task_launcher.h"

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace kelu {

class EditWatch;
class EmptyView;
class ErrorRetryView;
class LoadingView;

// What a page is, before what it shows.
struct PageDecl {
    QString title;
    QString objectName;
    // The right needed to see the page at all; empty: every session sees it.
    std::string viewPermission;
    // The lock's message; empty: the kit's "you may not see this screen".
    QString lockText;
    // A failed load's message when the failure carries none; empty: the kit's.
    QString loadFailedText;
    // The empty state's message (empty: the kit's "no data yet") and icon.
    QString emptyText;
    QIcon emptyIcon;
    // A page that brings its own bar and scrolls its own content (the restaurant's screens): no
    // title, no margins, and the states fill the page between top() and bottom() unscrolled.
    bool bare = false;
    // Further rights the page needs beside the view right, every one of them (a screen whose
    // one action needs two); without any of them only the lock shows.
    std::vector<std::string> alsoNeeded;

    // A bare page of this object name.
    static PageDecl bareNamed(QString objectName) {
        PageDecl decl;
        decl.objectName = std::move(objectName);
        decl.bare = true;
        return decl;
    }
};

// A page's own look of its states, in place of the kit's (each view given replaces the kit's
// view of that state; the page takes it). An own error view is told each failure (with the text
// the kit's view would show) through `showError` and wires its retry to refresh().
struct PageStateViews {
    QWidget *loading = nullptr;
    QWidget *error = nullptr;
    std::function<void(std::exception_ptr error, const QString &text)> showError;
    QWidget *empty = nullptr;
};

class Page : public QWidget {
    Q_OBJECT
public:
    enum class State { locked, loading, error, empty, content };

    Page(PageDecl decl, std::optional<AppSession> session, QWidget *parent = nullptr);

    State state() const { return _state; }
    // Whether a load started by run() or reload() has not answered yet.
    bool loadRunning() const { return _loadRunning; }
    bool locked() const { return _state == State::locked; }
    // Whether the session holds a right (no session holds none).
    bool can(std::string_view permission) const { return _session && _session->can(permission); }
    const std::optional<AppSession> &session() const { return _session; }
    const PageDecl &decl() const { return _decl; }
    TaskLauncher *tasks() const { return _tasks; }
    QLabel *titleLabel() const { return _title; }
    ErrorRetryView *errorView() const { return _error; }
    EmptyView *emptyView() const { return _empty; }
    QWidget *content() const { return _content; }
    // The empty state's message and icon: the decl's, else the kit's.
    QString emptyText() const;
    QIcon emptyIcon() const;

    // The loader refresh() runs; a page without one shows its content at once.
    void setLoader(std::function<void()> loader) { _loader = std::move(loader); }
    // Runs the loader again (the retry of the error view, F5, after a change).
    void refresh();

    // Whether the page may go, asked before every way a person leaves it (the back control and
    // Escape, a menu entry, Home, signing out; see LeaveGuard): true to let it go. A page that
    // holds what a person typed and has not kept answers with its question; the page's own
    // answer is the one of guardEdits(), else yes. Closing a page after its work was kept
    // (closeWithResult) asks nothing.
    virtual QCoro::Task<bool> mayLeave();
    // Guards the page as a form: once a person changed its fields, leaving it by any way
    // (back, a menu entry, Home, signing out) asks "leave without saving?" first.
    void guardEdits();
    // What the fields hold now is kept (after a save that leaves the page open).
    void keptEdits();
    // Whether a person changed the fields of a guarded page since they were kept.
    bool editsChanged() const;
    // The question before changes are dropped: true when the person chooses to leave.
    static QCoro::Task<bool> askLeaveUnsaved(QWidget *context);

    // Loads what the page shows: the loading state shows until `load` ends; then `show` gets
    // the value and says whether there is anything to show (false: the empty state), or the
    // failure shows in the error view. A newer run supersedes an older one.
    template <typename T>
    void run(QCoro::Task<T> load, std::type_identity_t<std::function<bool(T)>> show) {
        _load(std::move(load), std::move(show), true);
    }
    // As run(), but what the page shows stays until the answer (a reload on a change notice): the
    // loading state shows only while the page is loading already or shows an error. A failure
    // shows in the error view as run()'s does.
    template <typename T>
    void reload(QCoro::Task<T> load, std::type_identity_t<std::function<bool(T)>> show) {
        _load(std::move(load), std::move(show), _state != State::content && _state != State::empty);
    }

    // Runs an action (a save, a delete); its success shows `successText` in a snackbar when
    // given and then runs `done`; its failure shows in an error snackbar.
    template <typename T, typename Done>
    void act(QCoro::Task<T> task, Done done, QString successText = {}) {
        QPointer<Page> self = this;
        _tasks->start(
            std::move(task),
            [self, done = std::move(done), successText](auto &&...value) {
                if (!self) return;
                self->tellSuccess(successText);
                done(std::forward<decltype(value)>(value)...);
            },
            [self](std::exception_ptr error) {
                if (self) self->tellFailure(error);
            });
    }

protected:
    // The page's content, shown in the content state; the page takes it.
    void setContent(QWidget *content);
    // The layout above the states (filters, a note) and below them (the page's actions).
    QVBoxLayout *top() const { return _top; }
    QVBoxLayout *bottom() const { return _bottom; }
    // The page's actions below its scrolling content, in view whatever the window's height; they
    // replace those set before (a page that builds its content again builds them again). The page
    // takes the widget.
    void setActions(QWidget *actions);
    // The page's create action below its content, at the end of its row: a button whose press,
    // and Ctrl+N while the page is on top, runs `run` (in the lists' pill look when `pill`).
    QPushButton *addCreateAction(const QString &label, std::function<void()> run, bool pill);
    // A page whose content shows its own states (a paged list) reports them here.
    void noteState(State state);
    // What the page shows changed without a load (a change put in place): its content, or the
    // empty state once nothing is left. Nothing changes while the page loads or shows an error.
    void showChanged(bool anything);
    // An action's outcome: the success text (when not empty) or the failure, in a snackbar (see FailureTold).
    void tellSuccess(const QString &text);
    // A failure the server said nothing of is told as `fallback` (empty: the kit's "failed").
    void tellFailure(std::exception_ptr error, const QString &fallback = {});

    // Replaces the kit's views of the states by the page's own (before the first load).
    void setStateViews(PageStateViews views);
    // A bare page that lays out its own frame around the states (a side list beside them, a page
    // stack of its own around them) takes them out of the page's column to put them where it
    // wants; they stay the page's, and F5 with them.
    QWidget *takeStates();

signals:
    // A load's answer was shown (its content, the empty state or the error).
    void loadEnded();

private:
    template <typename T>
    void _load(QCoro::Task<T> load, std::function<bool(T)> show, bool showLoading) {
        if (locked()) return;
        _loadRunning = true;
        if (showLoading) _setState(State::loading);
        QPointer<Page> self = this;
        _tasks->start(
            std::move(load),
            [self, show = std::move(show)](T value) {
                if (!self) return;
                self->_loadRunning = false;
                self->_setState(show(std::move(value)) ? State::content : State::empty);
                emit self->loadEnded();
            },
            [self](std::exception_ptr error) {
                if (self) self->_showError(error);
            },
            QStringLiteral("load"));
    }
    void _setState(State state);
    void _showError(std::exception_ptr error);

    PageDecl _decl;
    std::optional<AppSession> _session;
    TaskLauncher *_tasks;
    std::function<void()> _loader;
    State _state = State::content;
    bool _loadRunning = false;
    QLabel *_title;
    QVBoxLayout *_top;
    QVBoxLayout *_bottom;
    QStackedWidget *_stack;
    QWidget *_states;
    QWidget *_lock = nullptr;
    LoadingView *_loading;
    ErrorRetryView *_error;
    EmptyView *_empty;
    PageStateViews _own;
    QWidget *_content = nullptr;
    EditWatch *_edits = nullptr;
    QPointer<QWidget> _actions;
};

}  // namespace kelu
