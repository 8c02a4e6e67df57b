/*
 * Watches two outbox queries, the problem rows and the count of waiting rows, and rebuilds the
 * sheet whenever either is updated or fails. A row's tile first shows its raw kind and time; a
 * coroutine then looks up the bill and puts in the full title and subtitle. Sending runs as tasks:
 * syncNow() holds the busy flag for the length of a pass, and retry() puts one row back and then
 * hands over to syncNow(). The outcome of a pass is not reported to the sheet directly but shows
 * through the watched rows.
 */
#include "rst_kit/rst_sync_sheet.h"

#include "rst_kit/rst_load_failure.h"
#include "rst_kit/rst_sheet_frame.h"
#include "rst_kit/rst_text_label.h"

#include "base/json/json_utils.h"
#include "core/l10n/page_texts.h"
#include "core/logging/app_logger.h"
#include "core/theme/rst_colors.h"
#include "data/db/app_database.h"
#include "data/db/query_watch.h"
#include "restaurant/domain/rst_format.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/task_launcher.h"
#include "restaurant/rst_call_results.h"
#include "restaurant/sync/rst_outbox_sender.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// The uuid is taken by value and the query is a named local, so both live in the coroutine's frame
// until the awaited read has finished.
QCoro::Task<std::optional<RstBill>> billOf(AppDatabase *db, QString uuid) {
    auto read = [uuid](DbConnection &c) {
        const auto &bills = RstBillsTable::instance();
        return bills.selectOne(c, bills.uuid.eq(uuid));
    };
    std::optional<RstBill> bill = co_await db->run(read);
    co_return bill;
}

// The row is a copy because the watch may replace its rows while the bill is being read. The
// database and the strings are plain pointers and must outlive the task. A row that concerns no
// bill is described without touching the database.
QCoro::Task<RstOutboxDescription> describeRow(RstOutboxEntry row, AppDatabase *db, const RstStrings *strings) {
    std::optional<RstBill> bill;
    if (const std::optional<QString> uuid = outboxBillUuid(row)) bill = co_await billOf(db, *uuid);
    co_return describeOutboxRow(row, bill, *strings);
}

// Runs in two steps: first the rows are made ready, then the outbox is flushed. Exceptions from
// either step end here, so the task finishes normally and syncNow() clears the busy flag through
// its success callback.
QCoro::Task<void> sendPass(RstOutboxSender *sender, bool retryErrors) {
    try {
        if (retryErrors) co_await sender->retryAll();
        else co_await sender->resetBackoff();
    } catch (...) {
        co_return;  // nothing to send after a failed reset
    }
    try {
        co_await sender->flush();
    } catch (...) {
        // A failed pass shows in the rows themselves.
    }
}

// Has no catch of its own: a failure reaches the error callback in retry(), and no pass is
// started.
QCoro::Task<void> retryOne(RstOutboxSender *sender, std::int64_t id) { co_await sender->retry(id); }

}  // namespace

// An invoice is judged by its payload alone and does not fall back to the entity fields; the other
// kinds are judged by the entity fields alone.
std::optional<QString> outboxBillUuid(const RstOutboxEntry &row) {
    if (rstOutboxKindOf(row.kind) == RstOutboxKind::invoice) {
        // Parsing with exceptions turned off gives a discarded value for malformed text. That is
        // not an object, so such a row simply has no bill.
        const Json payload = Json::parse(row.payloadJson.toStdString(), nullptr, false);
        if (payload.is_object()) {
            const std::string uuid = asString(payload.value("bill_uuid", Json()), "");
            if (!uuid.empty()) return QString::fromStdString(uuid);
        }
        return std::nullopt;
    }
    if (row.entityType && *row.entityType == QLatin1String("bill") && row.entityUuid) return *row.entityUuid;
    return std::nullopt;
}

// The title is sought in three steps: the row's kind, then its entity type, then the raw text. A
// row whose kind is not in the first table and whose entity type is "order" gets the "q_doc_order"
// string; with an entity type outside the second table it shows that type as it stands, and with
// none it shows the kind.
RstOutboxDescription describeOutboxRow(const RstOutboxEntry &row, const std::optional<RstBill> &bill,
                                       const RstStrings &strings) {
    static const std::pair<RstOutboxKind, const char *> kinds[] = {{RstOutboxKind::invoice, "q_doc_invoice"},
                                                                   {RstOutboxKind::event, "q_doc_event"},
                                                                   {RstOutboxKind::receipt, "q_doc_receipt"},
                                                                   {RstOutboxKind::qrAck, "q_doc_qr"},
                                                                   {RstOutboxKind::availability, "q_doc_availability"}};
    static const std::pair<const char *, const char *> entities[] = {{"bill", "q_doc_bill"},
                                                                     {"session", "q_doc_session"},
                                                                     {"order", "q_doc_order"},
                                                                     {"reservation", "q_doc_reservation"}};
    RstOutboxDescription out;
    const RstOutboxKind rowKind = rstOutboxKindOf(row.kind);
    for (const auto &[kind, key] : kinds)
        if (rowKind == kind) out.title = strings[QString::fromLatin1(key)];
    if (out.title.isEmpty()) {
        if (!row.entityType) {
            out.title = row.kind;
        } else {
            // The raw type is set first and replaced only when the table knows it, so the title is
            // not left blank for a new type.
            out.title = *row.entityType;
            for (const auto &[entity, key] : entities)
                if (*row.entityType == QLatin1String(entity)) out.title = strings[QString::fromLatin1(key)];
        }
    }
    // Only the time is always there. A row with a numbered bill and two attempts reads number,
    // time, total, attempts; one without a bill that was not yet tried shows the time alone.
    QStringList parts;
    if (bill && bill->invoiceNumber && !bill->invoiceNumber->isEmpty()) parts << QStringLiteral("#") + *bill->invoiceNumber;
    parts << rstSheetTime(row.createdAt);
    if (bill) parts << QString::fromStdString(rstMoney(Json(bill->grandTotal)));
    if (row.attempts > 0) parts << strings.withCount(QStringLiteral("q_attempts"), row.attempts);
    out.subtitle = parts.join(QStringLiteral(" · "));
    return out;
}

// The order matters at the end: the watches must exist before they are connected and before the
// first _rebuild(), which dereferences both.
RstSyncSheet::RstSyncSheet(RstOutboxSender &sender, AppDatabase &db, QWidget *parent)
    : QWidget(parent), _sender(sender), _db(db), _strings(RstStrings::current()) {
    setObjectName(QStringLiteral("rstSyncSheet"));
    _tasks = new TaskLauncher(this, QStringLiteral("sync sheet"));
    _list = new RstProblemList(_strings[QStringLiteral("q_all_good")], QStringLiteral("rstSyncAllGood"));
    _loading = rstLoadingLabel(_strings[QStringLiteral("loading")], QStringLiteral("rstSyncLoading"));
    _list->addStateView(_loading);
    // The callback uses the watches that are created further down. It runs only on a retry, and by
    // then both are set.
    _failure = new RstLoadFailure(_strings[QStringLiteral("q_sync_load_failed")], _strings[QStringLiteral("retry")],
                                  QStringLiteral("rstSync"), [this] {
                                      _problems->refresh();
                                      _pending->refresh();
                                  }, this);
    _list->addStateView(_failure);
    _frame = new RstSheetFrame(_strings[QStringLiteral("q_sync_title")], _list, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);
    _problems = _sender.watchProblems(this);
    _pending = _sender.watchPendingCount(this);
    // A failed read is logged and then goes the same way as an update; _rebuild() finds the error
    // in the watch itself.
    const auto failed = [this](const QString &error) {
        AppLogger::instance().error(LogCategory::app, "sync sheet: reading the outbox failed", error.toStdString());
        _rebuild();
    };
    for (QueryWatchBase *watch : {static_cast<QueryWatchBase *>(_problems.get()), static_cast<QueryWatchBase *>(_pending.get())}) {
        connect(watch, &QueryWatchBase::updated, this, &RstSyncSheet::_rebuild);
        connect(watch, &QueryWatchBase::failed, this, failed);
    }
    // Shows the loading view as long as either watch has no value yet.
    _rebuild();
}

// Defined here because the header only forward-declares QueryWatch, and deleting the unique_ptr
// members needs the complete type.
RstSyncSheet::~RstSyncSheet() = default;

std::vector<RstProblemTile *> RstSyncSheet::tiles() const { return _tiles; }

QLabel *RstSyncSheet::allGoodLabel() const { return _list->emptyLabel(); }

void RstSyncSheet::_rebuild() {
    // An error in either watch wins over values read earlier, so old rows are not passed off as
    // the current state.
    const bool failed = _problems->error() || _pending->error();
    if (failed || !_problems->value() || !_pending->value()) {
        _frame->setSubtitle(std::nullopt);
        // The button pointers are cleared together with the frame's actions, so that _setBusy()
        // does not reach for buttons that are no longer offered.
        _frame->setActions({});
        _syncNow = nullptr;
        _retryAll = nullptr;
        _failure->setText(PageTexts::pageLoadFailed());
        _list->showStateView(failed ? static_cast<QWidget *>(_failure) : _loading);
        return;
    }
    const std::vector<RstOutboxEntry> &rows = *_problems->value();
    const std::int64_t waiting = *_pending->value();
    bool refused = false;
    // One refused row is enough to offer retry all; rows that will be tried again by themselves do
    // not count.
    for (const RstOutboxEntry &row : rows) refused = refused || rstOutboxStatusOf(row.status) == RstOutboxStatus::error;
    _frame->setSubtitle(waiting > 0 ? _strings.withCount(QStringLiteral("q_pending"), waiting)
                                    : _strings[QStringLiteral("synced")]);
    // A pass changes rows and so can cause a rebuild while it runs. The new buttons therefore
    // start from _busy; otherwise they would be enabled in the middle of a pass.
    _syncNow = new DialogActionButton(_strings[QStringLiteral("q_sync_now")], [this] { syncNow(false); },
                                      DialogActionKind::primary, rstIcon(RstIcon::sync, Qt::white, 18), _busy);
    _syncNow->setObjectName(QStringLiteral("rstSyncNow"));
    _syncNow->setEnabled(!_busy);
    _syncNow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    std::vector<QWidget *> actions{_syncNow};
    _retryAll = nullptr;
    if (refused) {
        _retryAll = rstSheetOutlinedButton(_strings[QStringLiteral("q_retry_all")], RstIcon::replay, RstColor::teal,
                                           [this] { syncNow(true); }, this);
        _retryAll->setObjectName(QStringLiteral("rstSyncRetryAll"));
        _retryAll->setEnabled(!_busy);
        actions.push_back(_retryAll);
    }
    _frame->setActions(std::move(actions));
    _tiles.clear();
    _rowButtons.clear();
    for (const RstOutboxEntry &row : rows) {
        const bool error = rstOutboxStatusOf(row.status) == RstOutboxStatus::error;
        // Copied for the click handler, since the row belongs to the watch's value and may be gone
        // by the time of the click.
        const std::int64_t id = row.id;
        QWidget *retry = rstSheetTextButton(_strings[QStringLiteral("q_retry")], RstIcon::replay, std::nullopt,
                                            [this, id] { RstSyncSheet::retry(id); }, this);
        retry->setEnabled(!_busy);
        _rowButtons.emplace_back(retry);
        auto *tile = new RstProblemTile(error ? RstIcon::cloudOff : RstIcon::cloudSync, row.kind,
                                        rstSheetTime(row.createdAt), row.lastError.value_or(QString()),
                                        _strings[error ? QStringLiteral("q_rejected") : QStringLiteral("q_will_retry")],
                                        error ? RstColor::red : RstColor::amber, {retry}, _list->column());
        _tiles.push_back(tile);
        // A later rebuild may destroy the tile before its description arrives, so the callback
        // checks the guarded pointer. If the description fails, the tile keeps its raw kind and
        // time.
        QPointer<RstProblemTile> target = tile;
        _tasks->start(describeRow(row, &_db, &_strings), [target](RstOutboxDescription described) {
            if (target) target->setTexts(described.title, described.subtitle);
        }, [](std::exception_ptr) {});
    }
    _list->setTiles(_tiles);
}

// Either action button may be null: both are while the sheet is loading or failed, and retry all
// is when no row was refused. The row buttons are guarded pointers because their tiles may already
// be gone.
void RstSyncSheet::_setBusy(bool busy) {
    _busy = busy;
    if (_syncNow) {
        _syncNow->setEnabled(!busy);
        _syncNow->setBusy(busy);
    }
    if (_retryAll) _retryAll->setEnabled(!busy);
    for (const QPointer<QWidget> &button : _rowButtons)
        if (button) button->setEnabled(!busy);
}

// A call during a running pass is dropped, not queued. Both callbacks clear the flag, since a flag
// left set would keep the buttons disabled for good, and both check that the sheet still exists.
void RstSyncSheet::syncNow(bool retryErrors) {
    if (_busy) return;
    _setBusy(true);
    QPointer<RstSyncSheet> self = this;
    _tasks->start(sendPass(&_sender, retryErrors), [self] {
        if (self) self->_setBusy(false);
    }, [self](std::exception_ptr) {
        if (self) self->_setBusy(false);
    });
}

// The flag must not be raised here: syncNow() raises it itself and would return at once if it were
// already set.
void RstSyncSheet::retry(std::int64_t id) {
    if (_busy) return;
    QPointer<RstSyncSheet> self = this;
    _tasks->start(retryOne(&_sender, id), [self] {
        if (self) self->syncNow(false);
    }, [](std::exception_ptr) {});
}

// The sender and the database are held by reference throughout, so both must outlive the sheet.
// The content is made without a parent and handed to the dialog.
QCoro::Task<void> showRstSyncSheet(QWidget *parent, RstOutboxSender &sender, AppDatabase &db) {
    auto *content = new RstSyncSheet(sender, db);
    QDialog *sheet = makeRstSheet(parent, content, QStringLiteral("rstSyncDialog"));
    co_await openRstSheet(sheet);
}

}  // namespace kelu
