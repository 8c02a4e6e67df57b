/*
 * Turns a report the server computed into text and widgets. formatReportCell gives the text of
 * both the totals lines and the table cells, so a total reads like the column it sums up.
 * reportRowsPassing picks row indexes without copying rows, and the view's constructor uses them
 * to fill the table. The constructor does the whole job in one pass: the totals card first, then
 * the filter, then either the table or the label for no matches. The view keeps no copy of the
 * report and has no update method, so another filter needs a new view.
 */
#include "features/sales/report_view.h"

#include "base/money/money_format.h"
#include "core/l10n/kit_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_tokens.h"
#include "core/utils/fmt.h"
#include "core/utils/json_date.h"
#include "features/sales/sales_doc_texts.h"
#include "features/sales/sales_view_parts.h"
#include "presentation/kit/detail_widgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace kelu::features::sales {

namespace {

// A string is taken out directly because dump() would wrap it in quotes. Null becomes empty text,
// a float goes through shortestDoubleText, and whole numbers, booleans and nested values come out
// as their JSON text.
QString rawText(const Json &value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_null()) return {};
    if (value.is_number_float()) return QString::fromStdString(shortestDoubleText(value.get<double>()));
    return QString::fromStdString(value.dump());
}

const Json &cellOf(const Json &row, const std::string &key) { return jsonField(row, key.c_str()); }

}  // namespace

// The empty test comes before the type tests, so a null money cell shows a dash and not a zero
// amount.
QString formatReportCell(const rest::ReportColumn &column, const Json &value) {
    if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) return KitTexts::dash();
    const std::string &type = column.type;
    if (type == "money") return QString::fromStdString(MoneyFormat::format(asDouble(value)));
    if (type == "number") return QString::fromStdString(MoneyFormat::qty(asDouble(value)));
    if (type == "int") return QString::fromStdString(MoneyFormat::integer(asDouble(value)));
    if (type == "percent") {
        char text[64];
        // The value is printed as it stands, without multiplying by 100: 12.34 gives "12.3%".
        // snprintf stops at the buffer's end, so a huge value is cut off and cannot overrun it.
        std::snprintf(text, sizeof text, "%.1f%%", asDouble(value));
        return QString::fromLatin1(text);
    }
    if (type == "date") {
        const std::optional<QDateTime> date = asDate(value);
        return date ? Fmt::date(date) : KitTexts::dash();
    }
    // Unlike a "date" column, a "day" value that does not read as a date falls through to its raw
    // text instead of a dash.
    if (column.key == "day") {
        if (const std::optional<QDateTime> date = asDate(value)) return Fmt::date(date);
    }
    return rawText(value);
}

// The search looks at rawText, not at the formatted cell. A null cell shown as a dash therefore
// counts as empty text, and searching for the dash does not find it.
std::vector<std::size_t> reportRowsPassing(const rest::ReportResult &result, const QString &filter) {
    std::vector<std::size_t> out;
    // These pointers lead into result.columns, so they hold only while the caller's result lives
    // and its columns stay unchanged.
    std::vector<const rest::ReportColumn *> texts;
    for (const rest::ReportColumn &column : result.columns) {
        if (!column.isNumeric()) texts.push_back(&column);
    }
    const QString wanted = filter.toLower();
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        // Starting at true skips the column loop below. The filter is not trimmed, so a single
        // space is a real search text.
        bool passes = wanted.isEmpty() || texts.empty();
        for (const rest::ReportColumn *column : texts) {
            if (passes) break;
            passes = rawText(cellOf(result.rows[i], column->key)).toLower().contains(wanted);
        }
        if (passes) out.push_back(i);
    }
    return out;
}

ReportResultView::ReportResultView(const rest::ReportResult &result, const QString &filter, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("reportResult"));
    const AppPalette &colours = AppColors::paletteOf(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::l);
    column->setSpacing(AppSpace::m);
    if (result.totals.is_object() && !result.totals.empty()) {
        QVBoxLayout *lines = nullptr;
        QWidget *body = sectionColumn(lines);
        for (const rest::ReportColumn &one : result.columns) {
            // The contains test must come before at(), which throws for a missing key.
            if (!one.isNumeric() || !result.totals.contains(one.key)) continue;
            lines->addWidget(totalLine(qt(one.label), formatReportCell(one, result.totals.at(one.key)), false, colours.accent,
                                       QStringLiteral("reportTotal")));
        }
        // The count is of the whole report, as the totals are: with 40 rows and 3 passing the
        // filter it still says 40.
        auto *count = new QLabel(SalesDocTexts::reportRows().replace(QStringLiteral("{n}"), QString::number(result.rows.size())));
        count->setObjectName(QStringLiteral("reportRowCount"));
        _totals = new SectionCard(SalesDocTexts::reportTotals(), count, body);
        _totals->setObjectName(QStringLiteral("reportTotals"));
        column->addWidget(_totals);
    }
    const std::vector<std::size_t> rows = reportRowsPassing(result, filter);
    if (rows.empty()) {
        auto *none = new QLabel(SalesDocTexts::noSearchResults());
        none->setObjectName(QStringLiteral("reportNoMatches"));
        none->setAlignment(Qt::AlignCenter);
        none->setMinimumHeight(120);
        _noMatches = none;
        column->addWidget(none, 1);
        // Leaving here keeps _table null, which is how table() tells that no row passed.
        return;
    }
    _table = new QTableWidget(int(rows.size()), int(result.columns.size()));
    _table->setObjectName(QStringLiteral("reportTable"));
    _table->verticalHeader()->hide();
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _table->setSelectionMode(QAbstractItemView::NoSelection);
    _table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QFont bold = _table->font();
    bold.setBold(true);
    for (int c = 0; c < int(result.columns.size()); ++c) {
        const rest::ReportColumn &one = result.columns[std::size_t(c)];
        auto *head = new QTableWidgetItem(qt(one.label));
        head->setFont(bold);
        head->setTextAlignment(one.isNumeric() ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        _table->setHorizontalHeaderItem(c, head);
        for (int r = 0; r < int(rows.size()); ++r) {
            // The table row is a position in rows, not in the report: with rows {0, 3}, table row
            // 1 shows report row 3.
            auto *cell = new QTableWidgetItem(formatReportCell(one, cellOf(result.rows[rows[std::size_t(r)]], one.key)));
            if (one.isNumeric()) {
                QFont semi = _table->font();
                semi.setWeight(QFont::DemiBold);
                cell->setFont(semi);
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            // The table takes ownership of the item, so nothing here deletes it.
            _table->setItem(r, c, cell);
        }
    }
    _table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    _table->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(_table, 1);
}

}  // namespace kelu::features::sales
