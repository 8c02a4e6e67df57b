// RstFloorPage: the home screen of table service, on the hub till and on a waiter's LAN device.
// Top to bottom: the top bar (the status indicators, the doors to the other restaurant screens and
// the menu, by device, permission and width), the cash-shift strip, the area bar with the counter
// order buttons, the open counter orders, the floor map of the selected area and the legend.
//
// It reads the floor and the open counter orders through the gateway: at once, 80 ms after the
// last of a burst of change notices, every 60 s, and when a screen opened from it closes. One read
// runs at a time; a reload asked for during it makes one more after it. The screen is a bare Page
// under its top bar: "loading" until the first read answers, and a read that fails shows what
// failed with a retry that reads again; a read that ends after the screen is gone is dropped. A
// tap on a table does what its state calls for: open its session, mark it clean, ask about its
// reservation, or open a new session with the table's seats as the guest count.
#pragma once

#include "features/rst_floor/rst_floor_deps.h"
#include "features/rst_floor/rst_floor_widgets.h"
#include "restaurant/domain/rst_settings_model.h"
#include "restaurant/rst_call_results.h"

#include "core/l10n/rst_strings.h"
#include "presentation/kit/page.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class QAbstractButton;
class QLabel;
class QMenu;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

namespace kelu {

class RstAreaBar;
class RstCounterStrip;
class RstFloorMap;
class RstIncomingBadge;
class RstLegend;
class RstLoadFailure;
class RstTopBar;

class RstFloorPage : public Page {
    Q_OBJECT
public:
    static constexpr int kDebounceMs = 80;
    static constexpr int kPollMs = 60000;

    explicit RstFloorPage(RstFloorDeps deps, QWidget *parent = nullptr);
    ~RstFloorPage() override;

    const RstFloorDeps &deps() const { return _deps; }
    bool loaded() const { return _floor.has_value(); }
    const std::optional<RstFloor> &floor() const { return _floor; }
    const std::vector<RstCounterOrder> &counterOrders() const { return _counter; }
    std::optional<std::int64_t> selectedArea() const { return _area; }
    // Reads started and reads whose answer was applied.
    int reloadsStarted() const { return _started; }
    int reloadsApplied() const { return _applied; }
    bool compact() const;

    RstTopBar *topBar() const { return _topBar; }
    RstAreaBar *areaBar() const { return _areaBar; }
    RstCounterStrip *counterStrip() const { return _counterStrip; }
    RstFloorMap *map() const { return _map; }
    RstLegend *legend() const { return _legend; }
    RstIncomingBadge *incomingBadge() const { return _incoming; }
    QLabel *messageLabel() const { return _message; } // no tables
    // The failed read's view, its text (what failed) and its retry.
    QWidget *failureView() const;
    QLabel *failureLabel() const;
    QAbstractButton *retryButton() const;
    const QTimer *debounceTimer() const { return _debounce; }

    // Reads the floor again (one more after the read under way); what shows stays until the answer.
    void reload();
    void scheduleReload();
    void selectArea(std::int64_t areaId);
    // The overflow menu as it opens now (the caller owns it).
    QMenu *buildMenu();
    // The flows, as the screen runs them.
    QCoro::Task<void> tapTable(RstFloorTable table);
    // A counter, takeaway or delivery order: the composer, then the checkout when it is paid first
    // (and the user takes payments), then its session screen unless the checkout closed its bill.
    QCoro::Task<void> newCounterOrder(QString orderType);
    QCoro::Task<void> restoreFromCloud();
    QCoro::Task<void> openSession(std::optional<QString> sessionUuid, std::optional<QString> orderUuid);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // One read, unless one runs (then one more after it); `first` shows "loading".
    void _read(bool first);
    bool _show(RstFloor floor, std::vector<RstCounterOrder> orders);
    void _readEnded();
    void _readSettings();
    void _build();
    void _buildTopBar();
    void _buildAreaBar();
    void _showMap();
    bool _mayCreate(const QString &type) const;
    bool _can(const char *key) const;
    QString _currency() const;
    // The screen another folder builds under that name (RstFloorDeps::page), or null.
    QWidget *_namedPage(const QString &name) const;
    void _openNamed(const QString &name);
    void _openMenu(QWidget *anchor);
    void _onMenu(const QString &value);
    void _onShiftTap();
    void _pickLanguage();

    RstFloorDeps _deps;
    const RstStrings &_t;
    std::optional<RstFloor> _floor;
    std::vector<RstCounterOrder> _counter;
    std::optional<std::int64_t> _area;
    std::optional<RstSettingsModel> _settings;
    int _started = 0;
    int _applied = 0;
    bool _readAgain = false;
    bool _wasCompact = false;
    // What the area bar and the counter strip show now.
    RstAreaBarInput _barInput;
    std::vector<RstCounterOrder> _stripOrders;
    QString _stripCurrency;

    QWidget *_content = nullptr;
    QVBoxLayout *_contentColumn = nullptr;
    QStackedWidget *_floorArea = nullptr;
    RstTopBar *_topBar = nullptr;
    RstAreaBar *_areaBar = nullptr;
    RstCounterStrip *_counterStrip = nullptr;
    RstFloorMap *_map = nullptr;
    RstLegend *_legend = nullptr;
    RstIncomingBadge *_incoming = nullptr;
    QLabel *_message = nullptr;
    RstLoadFailure *_failure = nullptr;
    QTimer *_debounce = nullptr;
    QTimer *_poll = nullptr;
};

}  // namespace kelu
