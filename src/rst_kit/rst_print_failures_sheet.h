// The sheet of kitchen tickets whose printing failed: it follows the print queue's failed jobs,
// titles each by its station and describes it by its ticket (number, cancellation, tables or
// order number, items), its time and its attempts; staff retry or cancel one job or all of them
// (a cancel is confirmed first; a cancelled ticket can be printed later with the order's reprint).
// Until the first read the sheet says it is loading; a read that failed shows what failed with a
// retry that reads again, never an empty list.
#pragma once

#include "restaurant/print/rst_print_queue.h"
#include "restaurant/rst_call_results.h"

#include "core/l10n/rst_strings.h"

#include <QWidget>

#include <map>
#include <memory>
#include <utility>

class QLabel;
class QVBoxLayout;

namespace kelu {

class RstConfigRepository;
class RstLoadFailure;
class RstProblemList;
class RstProblemTile;
class RstSheetFrame;
class TaskLauncher;

// The subtitle of a failed job from its ticket (one that names nothing when it could not be read).
QString printJobSubtitle(const RstPrintJob &job, const RstPrintTicket &ticket, const RstStrings &strings);

class RstPrintFailuresSheet : public QWidget {
    Q_OBJECT
public:
    RstPrintFailuresSheet(RstPrintQueue &queue, RstConfigRepository &config, RstPrintQueue::TicketSource tickets,
                          QWidget *parent = nullptr);
    ~RstPrintFailuresSheet() override;

    RstSheetFrame *frame() const { return _frame; }
    // The tiles on show, by job uuid, in list order.
    std::vector<RstProblemTile *> tiles() const;
    // The failed read's view ("rstPrintFailure"), shown in place of the list.
    RstLoadFailure *failure() const { return _failure; }
    // Runs the cancel of one job (or of all, without one), after the confirmation.
    void cancel(std::optional<QString> jobUuid);

private:
    void _rebuild();
    void _describe(const RstPrintJob &job, RstProblemTile *tile);

    RstPrintQueue &_queue;
    RstConfigRepository &_config;
    RstPrintQueue::TicketSource _tickets;
    const RstStrings &_strings;
    std::unique_ptr<QueryWatch<std::vector<RstPrintJob>>> _watch;
    RstSheetFrame *_frame = nullptr;
    RstProblemList *_list = nullptr;
    QLabel *_loading = nullptr;
    RstLoadFailure *_failure = nullptr;
    TaskLauncher *_tasks = nullptr;
    std::vector<std::pair<QString, RstProblemTile *>> _tiles;
};

QCoro::Task<void> showRstPrintFailuresSheet(QWidget *parent, RstPrintQueue &queue, RstConfigRepository &config,
                                            RstPrintQueue::TicketSource tickets);

}  // namespace kelu
