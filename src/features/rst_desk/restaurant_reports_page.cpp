/*
 * Reads the restaurant reports for a range of days from the cloud and shows each as a card with a
 * table. The base page is given a declaration of its failure panel and a loader. A load clears the
 * old cards, lets _read gather the rows of all reports into one map, and only then stores that map
 * and builds new cards. A failed request leaves _read as an exception, which the declaration's
 * failureText turns into words. The picker feeds setRange, which stores the two days that pathOf
 * writes into the requests and starts a new load.
 */
#include "features/rst_desk/restaurant_reports_page.h"

#include "core/theme/app_tokens.h"
#include "features/rst_desk/rst_desk_cloud.h"
#include "features/rst_desk/rst_desk_parts.h"

#include "base/time/calendar_day.h"
#include "core/i18n/current_language_code.h"
#include "core/l10n/lan_strings.h"
#include "core/l10n/rst_strings.h"
#include "core/theme/app_colors.h"
#include "data/network/api_client.h"
#include "restaurant/domain/rst_report_table.h"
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
#include <QScrollArea>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// Year, month and day joined by "-", the month and day with two digits.
QString repDayText(const QDate &day) {
    // The numbers are written without a locale's own digits or separators, as this text also goes
    // into the request: 5 March 2024 gives 2024-03-05.
    return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month(), 2, 10, QLatin1Char('0')).arg(day.day(), 2, 10, QLatin1Char('0'));
}

// Runs while the base constructor's argument is being made, before the page has any members, so
// the string tables come in as parameters.
DeskPageDecl repPageDecl(const LanStrings &strings, const RstStrings &rst) {
    DeskPageDecl decl;
    decl.objectName = QStringLiteral("rstReportsScreen");
    decl.failureName = QStringLiteral("repFailure");
    decl.failureIcon = RstIcon::cloudOff;
    // There is no page widget to pass yet, hence the null; _section runs later and can pass the
    // page.
    decl.failureColour = AppColors::paletteOf(nullptr).textSecondary;
    decl.retryText = rst[QStringLiteral("retry")];
    decl.retryName = QStringLiteral("repRefresh");
    // A refused reply's words and status; without them (no account, no network, a server
    // failure) "reports need an internet connection".
    const QString offline = strings[QStringLiteral("rep_offline")];
    // The words are captured by value, so a later call does not reach back to the string tables.
    // Rethrowing recovers the type held by the exception_ptr, which must not be null.
    decl.failureText = [offline](std::exception_ptr error, const QString &) {
        try {
            std::rethrow_exception(error);
        } catch (const RstCloudRefusal &refusal) {
            return refusal.text();
        } catch (...) {
        }
        return offline;
    };
    return decl;
}

}  // namespace

// _strings and _rst are not yet bound when the base argument is made, so the tables are looked up
// separately for it. After the move only _deps may be read, and _from depends on _deps being
// declared before it. currentTime is called without a check, so it has to be set.
RestaurantReportsPage::RestaurantReportsPage(RstDeskDeps deps, QWidget *parent)
    : DeskPage(repPageDecl(LanStrings::of(currentLanguageCode()), RstStrings::of(currentLanguageCode())), parent),
      _deps(std::move(deps)), _strings(LanStrings::of(currentLanguageCode())), _rst(RstStrings::of(currentLanguageCode())),
      _from(_deps.currentTime().date()), _to(_from) {
    _rangeButton = deskBarButton(QStringLiteral("repRange"), &_rangeText);
    connect(_rangeButton, &QToolButton::clicked, this, &RestaurantReportsPage::pickRange);
    setBar(rstScreenBar(this, _strings[QStringLiteral("reports")], {_rangeButton}));
    _scroll = deskScrollColumn(&_column);
    setContent(_scroll);
    // The cards go first, so no table of the former range stands under the new range's text.
    // _results is replaced only after a complete read; a failure leaves the last complete set in
    // it.
    setLoader([this] {
        _redraw(false);
        run(_read(), [this](Results results) {
            _results = std::move(results);
            _redraw(true);
            return true;
        });
    });
    // Comes last because the loader writes to _rangeText and fills _column, which must exist by
    // then.
    refresh();
}

QString RestaurantReportsPage::failureText() const {
    return failed() ? failureLabel()->text() : _strings[QStringLiteral("rep_offline")];
}

// For "waiters" from 5 to 7 March 2024 this gives
// /rst/reports/waiters?from=2024-03-05&to=2024-03-07.
QString RestaurantReportsPage::pathOf(const std::string &report) const {
    return QStringLiteral("/rst/reports/") + QString::fromStdString(report) + QStringLiteral("?from=") + repDayText(_from) +
           QStringLiteral("&to=") + repDayText(_to);
}

// Relies on the object name that _section sets, so the prefix must stay the same in both places.
QTableWidget *RestaurantReportsPage::table(const std::string &report) const {
    return findChild<QTableWidget *>(QStringLiteral("repTable_") + QString::fromStdString(report));
}

void RestaurantReportsPage::load() { refresh(); }

// The rows gather in a local map, so if the third request is refused, the rows of the first two
// are dropped as well. After the first await only locals are used, no member of the page.
QCoro::Task<RestaurantReportsPage::Results> RestaurantReportsPage::_read() {
    const std::optional<QString> base = _deps.baseUrl ? _deps.baseUrl() : std::nullopt;
    // A shared copy keeps the client alive across the awaits.
    std::shared_ptr<ApiClient> api = _deps.api;
    // This is not an RstCloudRefusal, so the failure panel shows the offline words.
    if (!base || base->isEmpty() || !api) throw std::runtime_error("no linked account");
    // The range as it was asked for, whatever is picked meanwhile.
    std::vector<QString> paths;
    for (const char *name : kRstReportNames) paths.push_back(pathOf(name));
    Results results;
    for (std::size_t i = 0; i < kRstReportNames.size(); ++i) {
        QCoro::Task<ApiResponse> asking = rstCloudGet(*api, *base, paths[i]);
        const ApiResponse reply = co_await std::move(asking);
        if (reply.statusCode != 200) throw RstCloudRefusal(rstCloudRefusalText(reply));
        results[kRstReportNames[i]] = rstReportRows(reply.body);
    }
    co_return results;
}

// The days may come in either order: 9 March and 2 March are stored as 2 to 9 March. One invalid
// day leaves the range as it was and starts no load.
void RestaurantReportsPage::setRange(const QDate &from, const QDate &to) {
    if (!from.isValid() || !to.isValid()) return;
    _from = std::min(from, to);
    _to = std::max(from, to);
    load();
}

void RestaurantReportsPage::pickRange() {
    const QDate today = _deps.currentTime().date();
    auto *dialog = new DateRangeDialog(this, fromQDate(_from), fromQDate(_to), fromQDate(today));
    dialog->setObjectName(QStringLiteral("repRangePicker"));
    for (QCalendarWidget *calendar : {dialog->firstCalendar(), dialog->lastCalendar()})
        calendar->setDateRange(today.addDays(-kDaysBack), today);
    QPointer<DateRangeDialog> picker = dialog;
    QPointer<RestaurantReportsPage> self = this;
    // The range changes only on acceptance, so a cancelled dialog starts no load; the modal result
    // below is therefore ignored.
    connect(dialog, &QDialog::accepted, this, [self, picker] {
        if (!self || !picker) return;
        const auto [first, last] = picker->chosen();
        self->setRange(toQDate(first), toQDate(last));
    });
    tasks()->start(runModal(dialog), [](int) {});
}

void RestaurantReportsPage::_redraw(bool sections) {
    _rangeText->setText(repDayText(_from) + QStringLiteral(" → ") + repDayText(_to));
    deskDropCards(_sections);
    if (!sections) return;
    for (const char *report : kRstReportNames) {
        QWidget *section = _section(report);
        // Inserting before the column's last item keeps that item at the end and the reports in
        // order: with one item there, the first card goes to index 0, the second to 1.
        _column->insertWidget(_column->count() - 1, section);
        _sections.push_back(section);
    }
}

// The card is returned without a parent; the layout that takes it in _redraw gives it one.
QWidget *RestaurantReportsPage::_section(const std::string &report) {
    const AppPalette &palette = AppColors::paletteOf(this);
    auto *card = new DeskCard;
    card->setObjectName(QStringLiteral("repSection_") + QString::fromStdString(report));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(AppSpace::l, AppSpace::m, AppSpace::l, AppSpace::m);
    column->setSpacing(AppSpace::s);
    column->addWidget(rstTextLabel(_strings[QStringLiteral("rep.") + QString::fromStdString(report)], TextSize::subtitle, true));
    const auto found = _results.find(report);
    // A report missing from the map is treated like one with no rows.
    const std::vector<Json> rows = found == _results.end() ? std::vector<Json>() : found->second;
    if (rows.empty()) {
        QLabel *empty = rstTextLabel(_strings[QStringLiteral("rep_empty")], TextSize::body, false, palette.textSecondary);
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
    // The fixed height set below has room for every row, so vertical scrolling is left to the
    // page's column.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    QStringList headings;
    for (const std::string &key : columns) headings << QString::fromStdString(rstReportHeading(key));
    table->setHorizontalHeaderLabels(headings);
    const RstStrings &rst = _rst;
    // Adapts the QString lookup to the std::string that the cell formatter works with.
    const auto orderType = [&rst](const std::string &type) {
        return rst.orderType(QString::fromStdString(type)).toStdString();
    };
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < columns.size(); ++c)
            table->setItem(int(r), int(c), new QTableWidgetItem(QString::fromStdString(rstReportCell(rows[r], columns[c], orderType))));
    // Must follow the filling of the cells and precede the sum, which reads the final row heights.
    table->resizeRowsToContents();
    int height = table->horizontalHeader()->sizeHint().height() + 4;
    for (int r = 0; r < table->rowCount(); ++r) height += table->rowHeight(r);
    // Room for the horizontal bar is always added, so it cannot cover the last row. With a header
    // of 30, three rows of 24 and a bar of 14, the height is 30 + 4 + 72 + 14 = 120.
    table->setFixedHeight(height + table->horizontalScrollBar()->sizeHint().height());
    column->addWidget(table);
    return card;
}

}  // namespace kelu
