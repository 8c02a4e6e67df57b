/*
 * Follows the queue's failed jobs through a watch and rebuilds the sheet when the watch reports.
 * _rebuild picks the loading view, the failure view or the list, makes a tile per job from the
 * job's own facts, and has _describe fill in station and ticket texts later through a task. Retry
 * and cancel act on the queue alone; the tiles change when the watch next reports. A task or a
 * question can outlast the tile or sheet it belongs to, so the code that resumes afterwards checks
 * a QPointer first.
 */
#include "rst_kit/rst_print_failures_sheet.h"

#include "rst_kit/rst_load_failure.h"
#include "rst_kit/rst_sheet_frame.h"
#include "rst_kit/rst_text_label.h"

#include "base/json/json_utils.h"
#include "core/l10n/page_texts.h"
#include "core/logging/app_logger.h"
#include "core/theme/rst_colors.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/task_launcher.h"
#include "restaurant/data/rst_config_repository.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

QString fill(const RstStrings &strings, const char *key, const QString &value) {
    return strings[QString::fromLatin1(key)].replace(QStringLiteral("{n}"), value);
}

struct Described {
    QString title;
    QString subtitle;
};

// The job is taken by value because the coroutine may still be suspended when the watch replaces
// its list. A failing station read ends the task with that exception, whereas a failing ticket
// read falls back to an empty ticket, so that station name, time and attempts can still be shown.
QCoro::Task<Described> describeJob(RstPrintJob job, RstConfigRepository *config, RstPrintQueue::TicketSource tickets,
                                   const RstStrings *strings) {
    std::optional<RstStation> station;
    if (job.stationId) station = co_await config->station(*job.stationId);
    Json ticket = Json::object();
    if (job.ticketUuid && tickets) {
        try {
            ticket = co_await tickets(*job.ticketUuid);
        } catch (...) {
            ticket = Json::object();
        }
    }
    Described out;
    // A job without a station, a station that wasn't found and one with a blank name share the
    // general title.
    out.title = station && !station->name.isEmpty() ? station->name : (*strings)[QStringLiteral("printer_failed")];
    out.subtitle = printJobSubtitle(job, RstPrintTicket::fromJson(ticket), *strings);
    co_return out;
}

}  // namespace

// Collects the parts that are known and joins them. Tables win over the order number, which is
// used when no table is named: tables 3 and 4 put "3+4" into the table text, and the order number
// is left out. An attempt count of 0 is left out too.
QString printJobSubtitle(const RstPrintJob &job, const RstPrintTicket &ticket, const RstStrings &strings) {
    QStringList parts;
    if (ticket.ticketNo) parts << fill(strings, "q_ticket", *ticket.ticketNo);
    if (ticket.cancellation) parts << strings[QStringLiteral("q_ticket_cancel")];
    const QString joined = ticket.tableNumbers.join(QLatin1Char('+'));
    if (!joined.isEmpty()) parts << fill(strings, "q_table", joined);
    else if (ticket.displayNumber) parts << fill(strings, "q_order_no", *ticket.displayNumber);
    if (ticket.itemCount) parts << fill(strings, "q_items", QString::number(*ticket.itemCount));
    parts << rstSheetTime(job.createdAt);
    if (job.attempts > 0) parts << fill(strings, "q_attempts", QString::number(job.attempts));
    return parts.join(QStringLiteral(" · "));
}

RstPrintFailuresSheet::RstPrintFailuresSheet(RstPrintQueue &queue, RstConfigRepository &config,
                                             RstPrintQueue::TicketSource tickets, QWidget *parent)
    : QWidget(parent), _queue(queue), _config(config), _tickets(std::move(tickets)), _strings(RstStrings::current()) {
    setObjectName(QStringLiteral("rstPrintFailuresSheet"));
    _tasks = new TaskLauncher(this, QStringLiteral("print failures sheet"));
    _list = new RstProblemList(_strings[QStringLiteral("q_no_print_failures")], QStringLiteral("rstPrintEmpty"));
    _loading = rstLoadingLabel(_strings[QStringLiteral("loading")], QStringLiteral("rstPrintLoading"));
    _list->addStateView(_loading);
    // _watch is still null here; the handler reads it at click time, after the constructor has set
    // it.
    _failure = new RstLoadFailure(_strings[QStringLiteral("q_print_load_failed")], _strings[QStringLiteral("retry")],
                                  QStringLiteral("rstPrint"), [this] { _watch->refresh(); }, this);
    _list->addStateView(_failure);
    _frame = new RstSheetFrame(_strings[QStringLiteral("q_print_title")], _list, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);
    _watch = _queue.watchFailed(this);
    connect(_watch.get(), &QueryWatchBase::updated, this, &RstPrintFailuresSheet::_rebuild);
    connect(_watch.get(), &QueryWatchBase::failed, this, [this](const QString &error) {
        // The raw message goes to the log only; _rebuild asks the watch for its error state and
        // shows the page kit's words instead.
        AppLogger::instance().error(LogCategory::app, "print failures sheet: reading the failed jobs failed",
                                    error.toStdString());
        _rebuild();
    });
    // Needs _watch, the frame and both state views in place, and gives the sheet its content
    // before the first signal arrives.
    _rebuild();
}

RstPrintFailuresSheet::~RstPrintFailuresSheet() = default;

std::vector<RstProblemTile *> RstPrintFailuresSheet::tiles() const {
    std::vector<RstProblemTile *> out;
    for (const auto &entry : _tiles) out.push_back(entry.second);
    return out;
}

void RstPrintFailuresSheet::_rebuild() {
    // An error takes precedence over a value that is also present, so an earlier list isn't shown
    // as if it were current.
    if (_watch->error() || !_watch->value()) {
        _frame->setSubtitle(std::nullopt);
        _frame->setActions({});
        _failure->setText(PageTexts::pageLoadFailed());
        _list->showStateView(_watch->error() ? static_cast<QWidget *>(_failure) : _loading);
        return;
    }
    const std::vector<RstPrintJob> &jobs = *_watch->value();
    _tiles.clear();
    if (jobs.empty()) {
        _frame->setSubtitle(std::nullopt);
        _frame->setActions({});
    } else {
        _frame->setSubtitle(_strings[QStringLiteral("printer_failed")]);
        auto *retryAll = new DialogActionButton(
            _strings[QStringLiteral("q_retry_all")], [this] { _tasks->start(_queue.retryFailed(), [] {}); },
            DialogActionKind::primary, rstIcon(RstIcon::print, Qt::white, 18));
        retryAll->setObjectName(QStringLiteral("rstPrintRetryAll"));
        QPushButton *cancelAll = rstSheetOutlinedButton(_strings[QStringLiteral("q_cancel_all")], RstIcon::cancel,
                                                        RstColor::red, [this] { cancel(std::nullopt); }, this);
        cancelAll->setObjectName(QStringLiteral("rstPrintCancelAll"));
        retryAll->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        _frame->setActions({retryAll, cancelAll});
    }
    std::vector<RstProblemTile *> tiles;
    for (const RstPrintJob &job : jobs) {
        // Copied for the click handlers, because job refers into the watch's value, which may have
        // been replaced by the time of the click.
        const QString uuid = job.uuid;
        QWidget *cancelOne = rstSheetTextButton(_strings[QStringLiteral("q_cancel")], RstIcon::cancel, RstColor::red,
                                                [this, uuid] { cancel(uuid); }, this);
        QWidget *retryOne = rstSheetTextButton(_strings[QStringLiteral("q_retry")], RstIcon::replay, std::nullopt,
                                               [this, uuid] { _tasks->start(_queue.retryFailed(uuid), [] {}); }, this);
        // The tile starts with the general title and the time, and keeps them if its description
        // fails.
        auto *tile = new RstProblemTile(RstIcon::printDisabled, _strings[QStringLiteral("printer_failed")],
                                        rstSheetTime(job.createdAt), job.lastError.value_or(QString()),
                                        _strings[QStringLiteral("q_failed")], RstColor::red, {cancelOne, retryOne},
                                        _list->column());
        tiles.push_back(tile);
        _tiles.emplace_back(uuid, tile);
        _describe(job, tile);
    }
    _list->setTiles(tiles);
}

void RstPrintFailuresSheet::_describe(const RstPrintJob &job, RstProblemTile *tile) {
    // A rebuild can replace the tile while its texts are being read; an answer for a destroyed
    // tile is dropped.
    QPointer<RstProblemTile> target = tile;
    _tasks->start(describeJob(job, &_config, _tickets, &_strings), [target](Described described) {
        if (target) target->setTexts(described.title, described.subtitle);
    }, [](std::exception_ptr) {});
}

// The missing uuid that stands for all jobs picks the label, title and question, and is passed on
// unchanged to cancelFailed.
void RstPrintFailuresSheet::cancel(std::optional<QString> jobUuid) {
    ConfirmOptions options;
    options.destructive = true;
    const bool all = !jobUuid;
    options.confirmLabel = _strings[all ? QStringLiteral("q_cancel_all") : QStringLiteral("q_cancel")];
    QPointer<RstPrintFailuresSheet> self = this;
    // The lambda must capture nothing: a coroutine keeps its parameters in its own frame, but
    // captures stay in the lambda object, which is gone once cancel returns, while the question
    // may still be open.
    auto flow = [](QPointer<RstPrintFailuresSheet> sheet, std::optional<QString> uuid, ConfirmOptions confirm,
                   QString message, QString title) -> QCoro::Task<void> {
        const bool yes = co_await confirmAction(sheet, message, title, confirm);
        // The sheet may have been destroyed while the question was open, so it is checked before
        // its queue is used.
        if (!yes || !sheet) co_return;
        co_await sheet->_queue.cancelFailed(uuid);
    };
    const QString message = _strings[all ? QStringLiteral("q_cancel_all_confirm") : QStringLiteral("q_cancel_one_confirm")];
    const QString title = _strings[all ? QStringLiteral("q_cancel_all") : QStringLiteral("q_cancel")];
    _tasks->start(flow(self, jobUuid, options, message, title), [] {});
}

// The sheet keeps references to queue and config, so the caller must keep both alive for as long
// as it is open.
QCoro::Task<void> showRstPrintFailuresSheet(QWidget *parent, RstPrintQueue &queue, RstConfigRepository &config,
                                            RstPrintQueue::TicketSource tickets) {
    auto *content = new RstPrintFailuresSheet(queue, config, std::move(tickets));
    QDialog *sheet = makeRstSheet(parent, content, QStringLiteral("rstPrintFailuresDialog"));
    co_await openRstSheet(sheet);
}

}  // namespace kelu
