// The report view of the sales reports: the cell formatter, the text-column filter of the rows,
// and ReportResultView, a report the server computed: the totals card (one line per numeric
// column the totals hold, with the number of all rows) over a table of the rows that pass the
// filter, or "لا نتائج للبحث" when none does.
#pragma once

#include "data/models/reports/report_result.h"

#include <QIcon>
#include <QString>
#include <QWidget>

#include <vector>

class QTableWidget;

namespace kelu::features::sales {

// A cell's text by its column's type: "—" for nothing; money with its symbol; a number as a
// quantity; an int grouped; a percent with one decimal and "%"; a date as "yyyy/MM/dd" ("—"
// when it does not read); a "day" column of another type as a date when it reads as one; else
// the value's text.
QString formatReportCell(const rest::ReportColumn &column, const Json &value);
// The rows (by index) whose text columns hold the filter, compared in small letters; an empty
// filter, or a report without text columns, passes every row.
std::vector<std::size_t> reportRowsPassing(const rest::ReportResult &result, const QString &filter);

class ReportResultView : public QWidget {
    Q_OBJECT
public:
    ReportResultView(const rest::ReportResult &result, const QString &filter, QWidget *parent = nullptr);

    QWidget *totalsCard() const { return _totals; }  // null without totals
    QTableWidget *table() const { return _table; }   // null when no row passes
    QWidget *noMatches() const { return _noMatches; }

private:
    QWidget *_totals = nullptr;
    QTableWidget *_table = nullptr;
    QWidget *_noMatches = nullptr;
};

}  // namespace kelu::features::sales
