/*
 * Fetches the restaurant reports for a range of days from the cloud and shows them as cards, with
 * a progress bar and failure panel of its own. _load raises _loading, asks for the reports in
 * turn, then publishes the outcome in _failed and _failure, counts the load and emits loaded.
 * _redraw derives what is visible from those flags, so it has to run after they change. Opening
 * the screen, the retry button and setRange all lead to load, which hands the coroutine to the
 * task launcher.
 */
#include "features/rst_desk/restaurant_reports_screen.h"

#include "features/rst_desk/rst_desk_cloud.h"
#include "features/rst_desk/rst_desk_parts.h"

#include "base/time/calendar_day.h"
#include "core/i18n/current_language_code.h"
#include "core/l10n/lan_strings.h"
#include "core/l10n/rst_strings.h"
#include "core/theme/app_colors.h"
#include "data/network/api_client.h"
#include "domain/restaurant/rst_report_table.h"
#include "presentation/kit/calendar_day_qt.h"
#include "presentation/kit/date_range_dialog.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/task_launcher.h"
#include "rst_kit/rst_big_button.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_run.h"
#include "rst_kit/rst_screen_bar.h"
#include "rst_kit/rst_top_bar.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// Year, month and day joined by "-", the month and day with two digits.
QString repDayText(const QDate &day) {
    // Width 2 with a zero as fill pads the month and day, so 7 November 2023 gives 2023-11-07; the
    // year is written as it is.
    return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month(), 2, 10, QLatin1Char('0')).arg(day.day(), 2, 10, QLatin1Char('0'));
}

}  // namespace

// The initialisers follow the order of declaration: _from reads the clock from _deps, not from the
// moved-out parameter, and _to copies _from, so the screen opens on a single day.
RestaurantReportsScreen::RestaurantReportsScreen(RstDeskDeps deps, QWidget *parent)
    : QWidget(parent), _deps(std::move(deps)), _strings(LanStrings::of(currentLanguageCode())),
      _rst(RstStrings::of(currentLanguageCode())), _from(_deps.currentTime().date()), _to(_from),
      _tasks(new TaskLauncher(this, QStringLiteral("restaurant reports"))) {
    setObjectName(QStringLiteral("rstReportsScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _rangeButton = deskBarButton(QStringLiteral("repRange"), &_rangeText);
    connect(_rangeButton, &QToolButton::clicked, this, &RestaurantReportsScreen::pickRange);
    layout->addWidget(rstScreenBar(this, _strings[QStringLiteral("reports")], {_rangeButton}));
    _progress = deskProgress();
    layout->addWidget(_progress);

    auto *refresh = deskButton(_rst[QStringLiteral("retry")], [this] { load(); }, RstIcon::sync);
    refresh->setObjectName(QStringLiteral("repRefresh"));
    _failurePanel = deskFailurePanel(QStringLiteral("repFailure"), RstIcon::cloudOff, AppColors::paletteOf(this).textSecondary,
                                     QString(), &_failureLabel, refresh);
    // The panel and the scroll area both have stretch 1, but _redraw never shows them together, so
    // the visible one gets all the remaining height.
    layout->addWidget(_failurePanel, 1);

    _scroll = deskScrollColumn(&_column);
    layout->addWidget(_scroll, 1);
    // Needs every widget above to exist. _loading starts as true, so this first pass shows the
    // progress bar.
    _redraw();
    load();
}

// _failure holds text only after a refused reply; a failure without words of its own falls back to
// the offline sentence.
QString RestaurantReportsScreen::failureText() const { return _failure.value_or(_strings[QStringLiteral("rep_offline")]); }

// The days are those stored at the time of the call: "waiters" for 7 November 2023 alone gives
// /rst/reports/waiters?from=2023-11-07&to=2023-11-07.
QString RestaurantReportsScreen::pathOf(const std::string &report) const {
    return QStringLiteral("/rst/reports/") + QString::fromStdString(report) + QStringLiteral("?from=") + repDayText(_from) +
           QStringLiteral("&to=") + repDayText(_to);
}

QTableWidget *RestaurantReportsScreen::table(const std::string &report) const {
    return findChild<QTableWidget *>(QStringLiteral("repTable_") + QString::fromStdString(report));
}

void RestaurantReportsScreen::load() { _tasks->start(_load(), [] {}); }

// The screen can be destroyed while a request is awaited, so self is checked after each await, on
// the normal path and in the catch, before a member is touched. The outcome is collected in locals
// and published once at the end.
QCoro::Task<void> RestaurantReportsScreen::_load() {
    QPointer<RestaurantReportsScreen> self = this;
    _loading = true;
    _failed = false;
    _failure.reset();
    // Drops the old cards and shows the progress bar before the first request goes out.
    _redraw();
    bool failed = false;
    std::optional<QString> text;
    const std::optional<QString> base = _deps.baseUrl ? _deps.baseUrl() : std::nullopt;
    // Holding a share of the client keeps it alive for the requests even if the screen and its
    // _deps go.
    std::shared_ptr<ApiClient> api = _deps.api;
    // With no account the loop is skipped and nothing is awaited, so the load ends within this
    // call, with the offline words as its text.
    if (!base || base->isEmpty() || !api) failed = true;
    for (std::size_t i = 0; !failed && i < kRstReportNames.size(); ++i) {
        const std::string name = kRstReportNames[i];
        const QString path = pathOf(name);
        try {
            QCoro::Task<ApiResponse> asking = rstCloudGet(*api, *base, path);
            const ApiResponse reply = co_await std::move(asking);
            if (!self) co_return;
            if (reply.statusCode != 200) {
                text = rstCloudRefusalText(reply);
                failed = true;
                break;
            }
            // Rows are stored as each reply arrives. If a later report fails, they stay in
            // _results, but _redraw builds no cards from them.
            self->_results[name] = rstReportRows(reply.body);
        } catch (...) {
            // No network, or the server failed: no text of its own.
            if (!self) co_return;
            // Ends the loop through its condition; text stays unset, which selects the offline
            // words.
            failed = true;
        }
    }
    if (!self) co_return;
    _failed = failed;
    _failure = text;
    _loading = false;
    // The flags, the count and the widgets are all settled before the signal, so a slot on loaded
    // sees the finished state.
    ++_loads;
    _redraw();
    emit loaded();
}

// Sorts the two days, so 20 May and 12 May become 12 to 20 May; equal days make a range of one
// day. If either is invalid, nothing changes.
void RestaurantReportsScreen::setRange(const QDate &from, const QDate &to) {
    if (!from.isValid() || !to.isValid()) return;
    _from = std::min(from, to);
    _to = std::max(from, to);
    load();
}

void RestaurantReportsScreen::pickRange() {
    const QDate today = _deps.currentTime().date();
    auto *dialog = new DateRangeDialog(this, fromQDate(_from), fromQDate(_to), fromQDate(today));
    dialog->setObjectName(QStringLiteral("repRangePicker"));
    // Both calendars get the same limits. With 5 March 2024 as today, the earliest day is 6 March
    // 2022, as the 730 days include a 29 February.
    for (QCalendarWidget *calendar : {dialog->firstCalendar(), dialog->lastCalendar()})
        calendar->setDateRange(today.addDays(-kDaysBack), today);
    QPointer<DateRangeDialog> picker = dialog;
    QPointer<RestaurantReportsScreen> self = this;
    // Both pointers turn null if their object is destroyed, so the slot never reads a dialog or
    // screen that has gone.
    connect(dialog, &QDialog::accepted, this, [self, picker] {
        if (!self || !picker) return;
        const auto [first, last] = picker->chosen();
        self->setRange(toQDate(first), toQDate(last));
    });
    _tasks->start(runModal(dialog), [](int) {});
}

void RestaurantReportsScreen::_redraw() {
    _rangeText->setText(repDayText(_from) + QStringLiteral(" → ") + repDayText(_to));
    deskDropCards(_sections);
    // At most one of the three areas shows: progress while loading, the panel after a failure,
    // otherwise the cards.
    _progress->setVisible(_loading);
    _failurePanel->setVisible(!_loading && _failed);
    _failureLabel->setText(failureText());
    _scroll->setVisible(!_loading && !_failed);
    if (_loading || _failed) return;
    for (const char *report : kRstReportNames) {
        QWidget *section = _section(report);
        // The index is taken anew for each card, just before the column's last item, so the cards
        // keep the order of kRstReportNames.
        _column->insertWidget(_column->count() - 1, section);
        _sections.push_back(section);
    }
}

// The object names set here are what table() searches for. The card has no parent until _redraw
// puts it into the column.
QWidget *RestaurantReportsScreen::_section(const std::string &report) {
    const AppPalette &palette = AppColors::paletteOf(this);
    auto *card = new DeskCard;
    card->setObjectName(QStringLiteral("repSection_") + QString::fromStdString(report));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    column->addWidget(deskLabel(_strings[QStringLiteral("rep.") + QString::fromStdString(report)], 16, true));
    const auto found = _results.find(report);
    const std::vector<Json> rows = found == _results.end() ? std::vector<Json>() : found->second;
    // No rows means no columns to derive either, so a label takes the table's place.
    if (rows.empty()) {
        QLabel *empty = deskLabel(_strings[QStringLiteral("rep_empty")], 14, false, palette.textSecondary);
        empty->setObjectName(QStringLiteral("repEmpty"));
        column->addWidget(empty);
        return card;
    }
    const std::vector<std::string> columns = rstReportColumns(rows);
    auto *table = new QTableWidget(int(rows.size()), int(columns.size()));
    table->setObjectName(QStringLiteral("repTable_") + QString::fromStdString(report));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->hide();
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The last column takes the width the others leave, so a narrow table still fills its card.
    table->horizontalHeader()->setStretchLastSection(true);
    QStringList headings;
    for (const std::string &key : columns) headings << QString::fromStdString(rstReportHeading(key));
    table->setHorizontalHeaderLabels(headings);
    const RstStrings &rst = _rst;
    // The formatter takes and returns std::string, so the localized order type is converted both
    // ways.
    const auto orderType = [&rst](const std::string &type) {
        return rst.orderType(QString::fromStdString(type)).toStdString();
    };
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < columns.size(); ++c)
            table->setItem(int(r), int(c), new QTableWidgetItem(QString::fromStdString(rstReportCell(rows[r], columns[c], orderType))));
    table->resizeRowsToContents();
    // The row heights are final only after the resize above. With a header of 28, two rows of 26
    // and a bar of 12, the fixed height is 28 + 4 + 52 + 12 = 96, so no row needs vertical
    // scrolling.
    int height = table->horizontalHeader()->sizeHint().height() + 4;
    for (int r = 0; r < table->rowCount(); ++r) height += table->rowHeight(r);
    table->setFixedHeight(height + table->horizontalScrollBar()->sizeHint().height());
    column->addWidget(table);
    return card;
}

}  // namespace kelu
