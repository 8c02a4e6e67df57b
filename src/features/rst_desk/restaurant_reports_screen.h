// RestaurantReportsScreen: the nine restaurant reports for a date range (today at first), one
// titled table each, straight from the tenant's API: one GET a report, one after another, in the
// fixed order; the first failure (no account, a status other than 200, no network) stops the
// rest and the failure panel shows its text ("reports need an internet connection" when there
// is none) with a refresh button. A table's columns are its first row's keys in the reply's order.
// A load runs on opening, after a picked range (730 days back to today) and on refresh.
#pragma once

#include "features/rst_desk/rst_desk_deps.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class QScrollArea;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

namespace kelu {

class LanStrings;
class RstStrings;
class TaskLauncher;

class RestaurantReportsScreen : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    static constexpr int kDaysBack = 730;

    explicit RestaurantReportsScreen(RstDeskDeps deps, QWidget *parent = nullptr);

    const QDate &from() const { return _from; }
    const QDate &to() const { return _to; }
    const std::map<std::string, std::vector<Json>> &results() const { return _results; }
    bool loading() const { return _loading; }
    bool failed() const { return _failed; }
    // The failure panel's text.
    QString failureText() const;
    int loads() const { return _loads; }
    QToolButton *rangeButton() const { return _rangeButton; }
    QLabel *rangeText() const { return _rangeText; }
    QWidget *failurePanel() const { return _failurePanel; }
    // The table of a report ("waiters"), null while it has no rows or is not shown.
    QTableWidget *table(const std::string &report) const;
    // The request path of a report for the range shown.
    QString pathOf(const std::string &report) const;

    void load();
    void setRange(const QDate &from, const QDate &to);
    void pickRange();

signals:
    void loaded();

private:
    QCoro::Task<void> _load();
    void _redraw();
    QWidget *_section(const std::string &report);

    RstDeskDeps _deps;
    const LanStrings &_strings;
    const RstStrings &_rst;
    QDate _from;
    QDate _to;
    std::map<std::string, std::vector<Json>> _results;
    bool _loading = true;
    bool _failed = false;
    std::optional<QString> _failure;
    int _loads = 0;
    QToolButton *_rangeButton = nullptr;
    QLabel *_rangeText = nullptr;
    QProgressBar *_progress = nullptr;
    QWidget *_failurePanel = nullptr;
    QLabel *_failureLabel = nullptr;
    QScrollArea *_scroll = nullptr;
    QVBoxLayout *_column = nullptr;
    std::vector<QWidget *> _sections;
    TaskLauncher *_tasks = nullptr;
};

}  // namespace kelu
