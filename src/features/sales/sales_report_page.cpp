/*
 * Runs one of three catalog reports over a date range and shows its rows. The range button, the
 * salesman box and the item filter each change a kept value; the first two then call load(), which
 * asks the server again, while the item filter only redraws the result already held in _result.
 * Which controls exist and which filters are sent depends on the report: by cashier takes just the
 * range, and only by item has the text filter.
 */
#include "features/sales/sales_report_page.h"

#include "data/api/parties/parties_api.h"
#include "data/api/reports/reports_api.h"
#include "features/sales/report_view.h"
#include "features/sales/sales_doc_texts.h"
#include "features/sales/sales_view_parts.h"
#include "presentation/kit/calendar_day_qt.h"
#include "presentation/kit/date_range_dialog.h"
#include "presentation/kit/kit_icons.h"
#include "presentation/kit/modal_result.h"
#include "presentation/navigation/desk_command_scope.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

namespace kelu::features::sales {

namespace {

// The reports differ only in title and empty text; the object name, the view right and the other
// texts are shared.
PageDecl reportPage(SalesReport report) {
    PageDecl page;
    switch (report) {
    case SalesReport::byPeriod:
        page.title = SalesDocTexts::salesByPeriod();
        page.emptyText = SalesDocTexts::noSalesInPeriod();
        break;
    case SalesReport::byItem:
        page.title = SalesDocTexts::salesByItem();
        page.emptyText = SalesDocTexts::noItemMovement();
        break;
    case SalesReport::byCashier:
        page.title = SalesDocTexts::salesByCashier();
        page.emptyText = SalesDocTexts::noDataInPeriod();
        break;
    }
    page.objectName = QStringLiteral("salesReport");
    page.viewPermission = "reports.builder.view";
    page.lockText = SalesDocTexts::noReportsRight();
    page.loadFailedText = SalesDocTexts::reportLoadFailed();
    return page;
}

QString rangeText(CalendarDay from, CalendarDay to) {
    return QString::fromStdString(displayDate(from)) + QStringLiteral(" — ") + QString::fromStdString(displayDate(to));
}

}  // namespace

// The key under which the catalog knows the report; the by-period report runs as sales_by_day.
const char *reportKey(SalesReport report) {
    switch (report) {
    case SalesReport::byPeriod: return "sales_by_day";
    case SalesReport::byItem: return "sales_by_item";
    case SalesReport::byCashier: break;
    }
    return "sales_by_cashier";
}

// By cashier sends no filters at all, whatever the other arguments say. For the others, measures
// are listed only when cost is hidden: by item then sends measures[0]=qty and measures[1]=net, and
// with the cost right no list is sent.
Json reportFilters(SalesReport report, std::optional<std::int64_t> salesmanId, bool showCost) {
    Json filters = Json::object();
    if (report == SalesReport::byCashier) return filters;
    if (salesmanId) filters["filters[salesman_id]"] = *salesmanId;
    if (!showCost) {
        const std::vector<const char *> measures = report == SalesReport::byPeriod
                                                       ? std::vector<const char *>{"docs", "net", "tax", "gross"}
                                                       : std::vector<const char *>{"qty", "net"};
        for (std::size_t i = 0; i < measures.size(); ++i) filters["measures[" + std::to_string(i) + "]"] = measures[i];
    }
    return filters;
}

// The range starts as the first of the month up to today. Members are initialised in the order the
// class declares them, so _today, which moves the callable away, must be declared after _from and
// _to, which call it.
SalesReportPage::SalesReportPage(SalesReport report, SalesApis apis, std::optional<AppSession> session,
                                     std::function<CalendarDay()> today, QWidget *parent)
    : Page(reportPage(report), std::move(session), parent), _report(report), _apis(std::move(apis)),
      _showCost(can("reports.cost.view")), _from(firstOfMonth(today())), _to(today()), _today(std::move(today)) {
    // A locked page gets no controls and starts no request.
    if (locked()) return;
    auto *controls = new QHBoxLayout;
    _range = new QPushButton(kitIcon(KitIcon::calendar, palette().buttonText().color()), rangeText(_from, _to));
    _range->setObjectName(QStringLiteral("reportRange"));
    connect(_range, &QPushButton::clicked, this, [this] {
        auto *dialog = new DateRangeDialog(this, _from, _to, _today());
        // The result arrives later, when the dialog may already be gone, so it is read only
        // through the guarded pointer.
        QPointer<DateRangeDialog> guard = dialog;
        tasks()->start(runModal(dialog), [this, guard](int result) {
            if (result == QDialog::Accepted && guard) {
                const auto [first, last] = guard->chosen();
                setRange(first, last);
            }
        });
    });
    controls->addWidget(_range);
    if (report != SalesReport::byCashier) {
        _salesman = new QComboBox;
        _salesman->setObjectName(QStringLiteral("reportSalesman"));
        // The first entry holds an invalid value, which the handler below turns into no salesman
        // filter.
        _salesman->addItem(SalesDocTexts::salesDocAllSalesmen(), QVariant());
        connect(_salesman, &QComboBox::activated, this, [this](int index) {
            const QVariant value = _salesman->itemData(index);
            chooseSalesman(value.isValid() ? std::optional<std::int64_t>(value.toLongLong()) : std::nullopt);
        });
        controls->addWidget(_salesman);
        const std::shared_ptr<PartiesApi> parties = _apis.parties;
        // A coroutine lambda must not capture here: its frame outlives this constructor's lambda
        // object, so the API comes in as a parameter, which the frame copies. It drops inactive
        // salesmen before the box is filled.
        auto salesmen = [](std::shared_ptr<PartiesApi> api) -> QCoro::Task<std::vector<rest::Salesman>> {
            std::vector<rest::Salesman> all = co_await api->salesmen();
            std::erase_if(all, [](const rest::Salesman &one) { return !one.isActive; });
            co_return all;
        };
        tasks()->start(salesmen(parties), [this](std::vector<rest::Salesman> all) {
            // The id is stored as qlonglong, the type that chooseSalesman searches with. If the
            // request fails, the empty handler leaves the box with the entry for all salesmen.
            for (const rest::Salesman &one : all) _salesman->addItem(qt(one.name), QVariant::fromValue<qlonglong>(one.id));
        }, [](std::exception_ptr) {});
    }
    if (report == SalesReport::byItem) {
        _filter = new QLineEdit;
        _filter->setObjectName(QStringLiteral("reportItemFilter"));
        _filter->setPlaceholderText(SalesDocTexts::itemNameFilter());
        _filter->setClearButtonEnabled(true);
        _filter->addAction(kitIcon(KitIcon::search, palette().placeholderText().color()), QLineEdit::LeadingPosition);
        connect(_filter, &QLineEdit::textChanged, this, [this](const QString &text) {
            _itemText = text.trimmed();
            // Typing sends no request; with no rows loaded there is nothing to redraw, and the
            // text waits in _itemText for the next result.
            if (_result && !_result->rows.empty()) _show();
        });
        controls->addWidget(new DeskCommandScope(DeskCommand::search, [this] { _filter->setFocus(); }, _filter), 1);
    } else {
        controls->addStretch(1);
    }
    top()->addLayout(controls);
    // The loader is set before refresh() so that the first refresh has something to run.
    setLoader([this] { load(); });
    refresh();
}

// Needs the range button, which is made only on a page that is not locked.
void SalesReportPage::setRange(CalendarDay from, CalendarDay to) {
    _from = from;
    _to = to;
    _range->setText(rangeText(_from, _to));
    load();
}

void SalesReportPage::chooseSalesman(std::optional<std::int64_t> id) {
    _salesmanId = id;
    // An id not in the box gives -1 from findData, raised to 0, the entry for all. Setting the
    // index from code does not emit activated, so this does not call itself again.
    if (_salesman) _salesman->setCurrentIndex(std::max(0, id ? _salesman->findData(QVariant::fromValue<qlonglong>(*id)) : 0));
    load();
}

void SalesReportPage::load() {
    // Captures nothing, since the coroutine goes on after load() has returned; all it needs is
    // passed by value, and the ReportsApi lives in its frame across the wait.
    auto fetch = [](std::shared_ptr<V2Api> api, QString key, QDate from, QDate to, Json filters) -> QCoro::Task<rest::ReportResult> {
        ReportsApi reports(api);
        rest::ReportResult result = co_await reports.runCatalog(key, from, to, std::move(filters));
        co_return result;
    };
    QPointer<SalesReportPage> self = this;
    run(fetch(_apis.v2, QString::fromLatin1(reportKey(_report)), toQDate(_from), toQDate(_to), reportFilters(_report, _salesmanId, _showCost)),
        [self](rest::ReportResult result) {
            if (!self) return false;
            self->_result = std::move(result);
            // False means that nothing was shown, either because the page is gone or because there
            // are no rows; true follows only after _show() has set the content. The empty result
            // is still kept.
            if (self->_result->rows.empty()) return false;
            self->_show();
            return true;
        });
}

// Needs _result to be set, as both callers ensure. It builds a new view on each call, from the
// kept rows and the current item text.
void SalesReportPage::_show() {
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(new ReportResultView(*_result, _itemText));
    setContent(scroll);
}

}  // namespace kelu::features::sales
