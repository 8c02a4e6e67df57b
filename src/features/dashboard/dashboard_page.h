// The owner dashboard ("/erp/dashboard"): one summary of the store, for every branch or one:
// the sales of today, the week and the month against the period before, the cash, what needs
// attention (tiles that open their screen when the session may), the month's profit (with the
// cost right) and the month's top items. The branch bar shows with two active branches or more.
#pragma once

#include "data/models/platform/branch.h"
#include "data/models/reports/dashboard_summary.h"
#include "presentation/kit/page.h"

#include <QColor>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QScrollArea;
class QToolButton;

namespace kelu {

class PlatformApi;
class ReportsApi;

namespace features::dashboard {

// The change of a period against the one before, in percent; none when the earlier is 0.
std::optional<double> salesChange(double current, double earlier);
// "+50.0%", "-50.0%", "+0.0%".
QString changeText(double change);
// The number under the first of the keys that gives one: a number as it is, a text that reads
// as one; 0 when none does.
double itemNumber(const Json &item, std::initializer_list<const char *> keys);
// The label of a top item: the first of "item", "item_sku", "name" that is not empty, else "—".
QString itemLabel(const Json &item);

// A tile that needs attention: its colour by its count.
struct AlertTile {
    QString name;
    QString title;
    QColor colour;
    QString value;
    QString subtitle;
    std::string route;  // empty: the tile does not react
};

struct DashboardApis {
    std::shared_ptr<ReportsApi> reports;
    std::shared_ptr<PlatformApi> platform;
};

class DashboardPage : public Page {
    Q_OBJECT
public:
    DashboardPage(DashboardApis apis, std::optional<AppSession> session, std::function<void(const std::string &)> push,
                  QWidget *parent = nullptr);

    const std::optional<rest::DashboardSummary> &summary() const { return _summary; }
    QComboBox *branchChoice() const { return _branchChoice; }   // null without the bar
    QToolButton *refreshButton() const { return _refreshAction; }
    bool branchesLoaded() const { return _branchesLoaded; }
    // The attention tiles as shown now.
    std::vector<AlertTile> alertTiles() const;
    // Opens a tile by its name (as a tap does); false when it does not react.
    bool tap(const QString &tile);

private:
    static QCoro::Task<rest::DashboardSummary> _fetch(QPointer<DashboardPage> page, std::shared_ptr<ReportsApi> reports,
                                                     std::optional<std::int64_t> branchId);
    void _setLoading(bool loading);
    void _load();
    void _showBranches(std::vector<rest::Branch> branches);
    void _rebuild();
    QWidget *_salesSection() const;
    QWidget *_cashSection() const;
    QWidget *_alertsSection();
    QWidget *_profitSection() const;
    QWidget *_topItemsSection() const;

    DashboardApis _apis;
    std::function<void(const std::string &)> _push;
    std::optional<rest::DashboardSummary> _summary;
    std::optional<std::int64_t> _branchId;
    std::vector<rest::Branch> _branches;
    bool _branchesLoaded = false;
    QComboBox *_branchChoice = nullptr;
    QWidget *_branchBar = nullptr;
    QToolButton *_refreshAction = nullptr;
    QScrollArea *_scroll = nullptr;
};

}  // namespace features::dashboard

}  // namespace kelu
