// RestaurantReportsPage: the nine restaurant reports for a date range (today at first), one
// titled table each, straight from the tenant's API: one GET a report, one after another, in the
// fixed order; the first failure (no account, a status other than 200, no network) stops the
// rest and the failure panel shows its text ("reports need an internet connection" when there
// is none) with a refresh button. A table's columns are its first row's keys in the reply's order.
// A load runs on opening, after a picked range (730 days back to today) and on refresh; the
// running bar shows in place of the tables meanwhile.
#pragma once

#include "features/rst_desk/desk_page.h"
#include "features/rst_desk/rst_desk_deps.h"

#include <QCoro/QCoroTask>
#include <QDate>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QScrollArea;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

namespace kelu {

class LanStrings;
class RstStrings;

class RestaurantReportsPage : public DeskPage {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    static constexpr int kDaysBack = 730;

    explicit RestaurantReportsPage(RstDeskDeps deps, QWidget *parent = nullptr);

    const QDate &from() const { return _from; }
    const QDate &to() const { return _to; }
    const std::map<std::string, std::vector<Json>> &results() const { return _results; }
    // The failure panel's text.
    QString failureText() const;
    QToolButton *rangeButton() const { return _rangeButton; }
    QLabel *rangeText() const { return _rangeText; }
    QWidget *failurePanel() const { return failureView(); }
    // The table of a report ("waiters"), null while it has no rows or is not shown.
    QTableWidget *table(const std::string &report) const;
    // The request path of a report for the range shown.
    QString pathOf(const std::string &report) const;

    void load();
    void setRange(const QDate &from, const QDate &to);
    void pickRange();

private:
    using Results = std::map<std::string, std::vector<Json>>;
    // The nine reports in order; the first failure ends the read (an RstCloudRefusal for a
    // refused reply).
    QCoro::Task<Results> _read();
    // The range's text and, with `sections`, the tables of the results.
    void _redraw(bool sections);
    QWidget *_section(const std::string &report);

    RstDeskDeps _deps;
    const LanStrings &_strings;
    const RstStrings &_rst;
    QDate _from;
    QDate _to;
    Results _results;
    QToolButton *_rangeButton = nullptr;
    QLabel *_rangeText = nullptr;
    QScrollArea *_scroll = nullptr;
    QVBoxLayout *_column = nullptr;
    std::vector<QWidget *> _sections;
};

}  // namespace kelu
