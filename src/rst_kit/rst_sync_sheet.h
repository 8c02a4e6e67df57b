// The sheet of cloud documents the hub has not delivered: how many outbox rows wait, and the rows
// the cloud refused (red, "rejected") or keeps failing on (amber, "will retry"), each titled by its
// document kind and described by the bill's number and total where it concerns a bill, its time
// and its attempts, with its last error. Sync now sends every waiting row at once, retry all puts
// the refused rows back first (offered only while there are some), retry puts one row back. One
// send at a time: every button is disabled while it runs. Until the outbox was first read the
// sheet says it is loading; a read that failed shows what failed with a retry that reads again,
// never "all good".
#pragma once

#include "data/db/tables/restaurant/bill_tables.h"
#include "data/db/tables/restaurant/hub_log_tables.h"

#include "core/l10n/rst_strings.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kelu {

class AppDatabase;
class DialogActionButton;
class RstLoadFailure;
class RstOutboxSender;
class RstProblemList;
class RstProblemTile;
class RstSheetFrame;
class TaskLauncher;
template <typename R>
class QueryWatch;

struct RstOutboxDescription {
    QString title;
    QString subtitle;
};

// The uuid of the bill a row concerns: an invoice's "bill_uuid", or a bill row's entity.
std::optional<QString> outboxBillUuid(const RstOutboxEntry &row);
RstOutboxDescription describeOutboxRow(const RstOutboxEntry &row, const std::optional<RstBill> &bill,
                                       const RstStrings &strings);

class RstSyncSheet : public QWidget {
    Q_OBJECT
public:
    RstSyncSheet(RstOutboxSender &sender, AppDatabase &db, QWidget *parent = nullptr);
    ~RstSyncSheet() override;

    RstSheetFrame *frame() const { return _frame; }
    std::vector<RstProblemTile *> tiles() const;
    bool busy() const { return _busy; }
    DialogActionButton *syncNowButton() const { return _syncNow; }
    QPushButton *retryAllButton() const { return _retryAll; } // null without refused rows
    QLabel *allGoodLabel() const;
    // The failed read's view ("rstSyncFailure"), shown in place of the list.
    RstLoadFailure *failure() const { return _failure; }

    void syncNow(bool retryErrors = false);
    void retry(std::int64_t id);

private:
    void _rebuild();
    void _setBusy(bool busy);

    RstOutboxSender &_sender;
    AppDatabase &_db;
    const RstStrings &_strings;
    std::unique_ptr<QueryWatch<std::vector<RstOutboxEntry>>> _problems;
    std::unique_ptr<QueryWatch<std::int64_t>> _pending;
    RstSheetFrame *_frame = nullptr;
    RstProblemList *_list = nullptr;
    QLabel *_loading = nullptr;
    RstLoadFailure *_failure = nullptr;
    DialogActionButton *_syncNow = nullptr;
    QPushButton *_retryAll = nullptr;
    TaskLauncher *_tasks = nullptr;
    std::vector<RstProblemTile *> _tiles;
    std::vector<QPointer<QWidget>> _rowButtons;
    bool _busy = false;
};

QCoro::Task<void> showRstSyncSheet(QWidget *parent, RstOutboxSender &sender, AppDatabase &db);

}  // namespace kelu
