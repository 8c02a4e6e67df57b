/*
 * Runs a read and shows one of three views for it: progress bar, failure or list. start and the
 * retry button both go through read, which counts the reads so that a late answer can't replace a
 * newer one, hands the result to the tab and then switches the view.
 */
#include "features/rst_settings/rst_section_read.h"

#include "features/rst_settings/rst_settings_failure_text.h"
#include "presentation/kit/task_launcher.h"
#include "rst_kit/rst_load_failure.h"

#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kelu {

RstSectionRead::RstSectionRead(TaskLauncher *tasks, QWidget *list, const QString &failedTitle, const QString &retry,
                               const QString &prefix, Read read, Show show, QWidget *parent)
    : QWidget(parent), _tasks(tasks), _list(list), _read(std::move(read)), _show(std::move(show)) {
    // One view at a time in a column: the hidden ones take no room, so the list lies as it would
    // on its own.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *progress = new QProgressBar;
    // An empty range makes the bar run without a percentage.
    progress->setRange(0, 0);
    progress->setMaximumWidth(200);
    _loading = progress;
    column->addWidget(_loading, 0, Qt::AlignCenter);
    _failure = new RstLoadFailure(failedTitle, retry, prefix, [this] { start(); });
    column->addWidget(_failure);
    column->addWidget(_list);
    _setState(State::loading);
}

void RstSectionRead::start() { _tasks->start(read(), [] {}); }

QCoro::Task<void> RstSectionRead::read() {
    QPointer<RstSectionRead> self = this;
    const quint64 mine = ++_reads;
    if (_state == State::failed) _setState(State::loading);
    QCoro::Task<RstApiResult> asking = _read();
    const RstApiResult result = co_await std::move(asking);
    // If read 2 starts while read 1 waits, _reads is 2 and read 1 drops its answer. self is tested
    // first because _reads is a member.
    if (!self || mine != _reads) co_return;
    // The tab fills the list before it becomes visible.
    _show(result);
    if (result.ok()) {
        _setState(State::shown);
    } else {
        _failure->setText(settingsFailureText(result.failure, RstSettingsStrings::current()));
        _setState(State::failed);
    }
}

void RstSectionRead::_setState(State state) {
    _state = state;
    _loading->setVisible(state == State::loading);
    _failure->setVisible(state == State::failed);
    _list->setVisible(state == State::shown);
}

}  // namespace kelu
