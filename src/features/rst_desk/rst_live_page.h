// RstLivePage: the live monitor of the restaurant as the cloud sees it, in three tabs: the open
// bills, the paid bills the cloud refused to post ("unposted", each with a retry), and the guests'
// QR requests. It reads "/rst/bills/open", "/rst/bills/unposted" and "/rst/qr/requests" one after
// the other, on opening, on refresh and every 30 s while it is the top screen, no dialog covers it
// and the program is not hidden; a load under way makes any other wait. A 403 on the QR requests
// turns them off for the screen's life (the tab reads "QR"). The first load that finds unposted
// bills opens on their tab. A failed load keeps the last lists under a red banner (or, before any
// load succeeded, shows the offline view); without a linked account it says so. A retry posts the
// bill again (only a bill whose uuid is a UUID goes into the path) and loads again.
#pragma once

#include "features/rst_desk/desk_page.h"
#include "features/rst_desk/rst_desk_deps.h"
#include "restaurant/rst_call_results.h"

#include <QCoro/QCoroTask>
#include <QTime>

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <set>
#include <vector>

class QLabel;
class QProgressBar;
class QStackedWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace kelu {

class RstLiveStrings;

// A time of a reply as the monitor writes it: "HH:mm" on today's local date, else "yyyy-MM-dd HH:mm";
// a text that is no date-time as it is; "—" when absent. A time ending in "Z" is UTC.
QString liveTimeText(const std::optional<QString> &value, const QDateTime &now);

class RstLivePage : public DeskPage {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    static constexpr int kPollMs = 30000;
    static constexpr int kWideFrom = 720;
    enum Tab { openTab = 0, unpostedTab = 1, qrTab = 2 };

    explicit RstLivePage(RstDeskDeps deps, QWidget *parent = nullptr);

    const std::vector<RstLiveBill> &openBills() const { return _open; }
    const std::vector<RstLiveBill> &unpostedBills() const { return _unposted; }
    const std::vector<RstLiveQrRequest> &qrRequests() const { return _qr; }
    // A load under way.
    bool busy() const { return loadRunning(); }
    // The last load failed (the offline view, or the banner over the last lists).
    bool failed() const { return DeskPage::failed() || _pollFailure.has_value(); }
    bool qrEnabled() const { return _qrEnabled; }
    // The error shown (the no-account or refused text), else the offline text.
    QString errorText() const;
    int tab() const { return _tab; }
    int loadsStarted() const { return _loadsStarted; }
    int loadsEnded() const { return loads(); }
    bool retrying(const QString &uuid) const { return _retrying.count(uuid) != 0; }
    const QTimer *pollTimer() const { return _timer; }
    QToolButton *tabButton(int tab) const { return _tabs[std::size_t(tab)]; }
    QToolButton *refreshButton() const { return _refresh; }
    QWidget *offlineView() const { return failureView(); }
    QWidget *banner() const { return _banner; }
    bool wide() const { return width() >= kWideFrom; }
    // Whether another screen or a dialog is above it, or the program is hidden.
    bool covered() const;

    // The poll's tick: a load unless one runs or the screen is covered.
    void tick();
    void load();
    void retry(const QString &uuid);
    void showTab(int tab);

signals:
    void retried();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // What one load read; a load after one that ended well keeps its failure here instead of
    // failing, so the last lists stay under the banner.
    struct Read {
        std::vector<RstLiveBill> open;
        std::vector<RstLiveBill> unposted;
        std::vector<RstLiveQrRequest> qr;
        bool askedQr = false;
        bool qrCame = false;
        std::exception_ptr failure;
    };
    void _start(bool first);
    QCoro::Task<Read> _read(bool keepFailure);
    bool _show(Read read);
    QCoro::Task<void> _retry(QString uuid);
    void _redraw();
    void _fillOpen(QVBoxLayout *page);
    void _fillUnposted(QVBoxLayout *page);
    void _fillQr(QVBoxLayout *page);
    QString _money(double value) const;

    RstDeskDeps _deps;
    const RstLiveStrings &_t;
    bool _qrEnabled = true;
    bool _wasWide = false;
    // The failure of the last load while the last lists show.
    std::optional<QString> _pollFailure;
    std::optional<QTime> _updatedAt;
    std::vector<RstLiveBill> _open;
    std::vector<RstLiveBill> _unposted;
    std::vector<RstLiveQrRequest> _qr;
    std::set<QString> _retrying;
    int _tab = openTab;
    int _loadsStarted = 0;
    QTimer *_timer = nullptr;
    QLabel *_updated = nullptr;
    QToolButton *_refresh = nullptr;
    std::array<QToolButton *, 3> _tabs{};
    std::array<QLabel *, 3> _badges{};
    std::array<QLabel *, 3> _tabLabels{};
    QProgressBar *_progress = nullptr;
    QWidget *_banner = nullptr;
    QLabel *_bannerText = nullptr;
    QStackedWidget *_pages = nullptr;
    std::array<QVBoxLayout *, 3> _pageColumns{};
};

}  // namespace kelu
