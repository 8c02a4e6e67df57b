/*
 * Shows the open bills, the unposted bills and the QR requests of the cloud in three tabs, and
 * keeps them fresh. The timer, the return to the foreground, a pull and the refresh buttons all
 * end in _start, which runs one load at a time: _read gathers the replies, _show moves them into
 * the fields, and _redraw rebuilds the tabs from those fields. Until one read has succeeded, a
 * failure goes to the base page's failed state; after that it becomes a banner above the lists
 * already read. A retry posts one bill's id and then loads again.
 */
#include "features/rst_desk/rst_live_page.h"

#include "core/theme/app_tokens.h"
#include "features/rst_desk/rst_desk_cloud.h"
#include "features/rst_desk/rst_desk_parts.h"

#include "base/json/json_utils.h"
#include "core/i18n/current_language_code.h"
#include "features/rst_desk/rst_live_strings.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_style.h"
#include "core/theme/rst_colors.h"
#include "data/network/api_client.h"
#include "restaurant/domain/rst_format.h"
#include "presentation/kit/pull_to_refresh.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/navigation/page_stack.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/rst_call_results.h"
#include "rst_kit/rst_big_button.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_label_ink.h"
#include "rst_kit/rst_run.h"
#include "rst_kit/rst_screen_bar.h"
#include "rst_kit/rst_top_bar.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

QColor liveQrStatusColour(RstQrRequestStatus status) {
    switch (status) {
    case RstQrRequestStatus::accepted: return AppColor::success;
    case RstQrRequestStatus::rejected:
    case RstQrRequestStatus::expired: return AppColor::error;
    // Any status not named above, a pending one among them, is drawn in teal.
    default: return RstColor::teal;
    }
}

// The table is for reading only: no editing, selection or keyboard focus. Columns fit their
// contents and the last takes the width left over. The row count is fixed here, so the caller
// fills exactly that many rows.
QTableWidget *liveTable(const QString &name, const QStringList &headings, int rows) {
    auto *table = new QTableWidget(rows, int(headings.size()));
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headings);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setMinimumHeight(120);
    return table;
}

// The item belongs to nobody until setItem hands it to a table.
QTableWidgetItem *liveCell(const QString &text, bool number = false, bool bold = false) {
    auto *item = new QTableWidgetItem(text);
    if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (bold) {
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
    }
    return item;
}

}  // namespace

// Gives a dash for no value and the text itself when it cannot be parsed. Both times are compared
// as local dates: at three hours ahead of UTC, "22:30Z" is 01:30 of the next day, and it shows as
// "01:30" alone if that day is today, else with its date in front.
QString liveTimeText(const std::optional<QString> &value, const QDateTime &now) {
    if (!value) return QStringLiteral("—");
    const QString &text = *value;
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid()) return text;
    // A time without a zone is a local time; one with a zone (or "Z") is turned into local time.
    at = at.toLocalTime();
    const QString clock = at.toString(QStringLiteral("HH:mm"));
    if (at.date() == now.toLocalTime().date()) return clock;
    return at.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + clock;
}

namespace {

// The offline view's refresh: the sync icon alone.
QToolButton *liveOfflineRefresh(const RstLiveStrings &t) {
    auto *again = new QToolButton;
    again->setObjectName(QStringLiteral("liveOfflineRefresh"));
    again->setIcon(rstIcon(RstIcon::sync, AppColors::paletteOf(nullptr).accent, 28));
    again->setIconSize(QSize(28, 28));
    again->setAutoRaise(true);
    again->setToolTip(t[QStringLiteral("refresh")]);
    return again;
}

// A failed load's words: a refused reply's (or the no-account text), else the offline text.
QString liveFailureText(std::exception_ptr error, const RstLiveStrings &t) {
    try {
        std::rethrow_exception(error);
    } catch (const RstCloudRefusal &refusal) {
        return refusal.text();
    } catch (...) {
    }
    return t[QStringLiteral("offline")];
}

DeskPageDecl livePageDecl(const RstLiveStrings &t) {
    DeskPageDecl decl;
    decl.objectName = QStringLiteral("rstLiveScreen");
    decl.failureName = QStringLiteral("liveOffline");
    decl.failureIcon = RstIcon::cloudOff;
    decl.failureColour = AppColors::paletteOf(nullptr).textSecondary;
    decl.retryButton = liveOfflineRefresh(t);
    // The strings are held by reference, so they must live as long as the page. The base's own
    // wording, the second argument, is ignored in favour of the live monitor's.
    decl.failureText = [&t](std::exception_ptr error, const QString &) { return liveFailureText(error, t); };
    return decl;
}

}  // namespace

// Builds the bar, the banner and the three pages first, since _redraw touches all of them, then
// connects the triggers and starts the first load. The strings are looked up twice because the
// base class is built before _t exists.
RstLivePage::RstLivePage(RstDeskDeps deps, QWidget *parent)
    : DeskPage(livePageDecl(RstLiveStrings::of(currentLanguageCode())), parent), _deps(std::move(deps)),
      _t(RstLiveStrings::of(currentLanguageCode())) {
    _updated = new QLabel;
    _updated->setObjectName(QStringLiteral("liveUpdated"));
    AppStyle::setSize(_updated, TextSize::note);
    setRstInk(_updated, AppColor::white);
    _refresh = new QToolButton;
    _refresh->setObjectName(QStringLiteral("liveRefresh"));
    _refresh->setAutoRaise(true);
    _refresh->setIcon(rstIcon(RstIcon::sync, AppColor::white, 22));
    _refresh->setIconSize(QSize(22, 22));
    _refresh->setToolTip(_t[QStringLiteral("refresh")]);
    _refresh->setCursor(Qt::PointingHandCursor);
    connect(_refresh, &QToolButton::clicked, this, &RstLivePage::load);

    auto *tabs = new QWidget;
    tabs->setObjectName(QStringLiteral("liveTabs"));
    auto *tabRow = new QHBoxLayout(tabs);
    tabRow->setContentsMargins(AppSpace::s, 0, AppSpace::s, 0);
    tabRow->setSpacing(0);
    // A tab's number is shared by _tabs, _tabLabels, _badges, _pageColumns and the stacked pages,
    // so the orders must stay the same in all of them.
    for (int i = 0; i < 3; ++i) {
        auto *button = new QToolButton;
        button->setObjectName(QStringLiteral("liveTab%1").arg(i));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setMinimumHeight(44);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setCursor(Qt::PointingHandCursor);
        // The button's own text stays empty; a label and a count badge lie in its layout, centred
        // by equal stretches. Both let the mouse through so that the click reaches the button.
        auto *inside = new QHBoxLayout(button);
        inside->setContentsMargins(AppSpace::s, AppSpace::xxs, AppSpace::s, AppSpace::xxs);
        inside->setSpacing(AppSpace::xs);
        inside->addStretch(1);
        _tabLabels[std::size_t(i)] = new QLabel;
        _tabLabels[std::size_t(i)]->setAttribute(Qt::WA_TransparentForMouseEvents);
        _badges[std::size_t(i)] = new QLabel;
        _badges[std::size_t(i)]->setObjectName(QStringLiteral("liveBadge"));
        _badges[std::size_t(i)]->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(_tabLabels[std::size_t(i)]);
        inside->addWidget(_badges[std::size_t(i)]);
        inside->addStretch(1);
        // A click on a checkable button flips its checked state, so tapping the chosen tab would
        // uncheck it; the redraw in showTab sets the state again from _tab.
        connect(button, &QToolButton::clicked, this, [this, i] { showTab(i); });
        _tabs[std::size_t(i)] = button;
        tabRow->addWidget(button, 1);
    }
    setBar(rstScreenBar(this, _t[QStringLiteral("title")], {_updated, _refresh}, tabs));

    // The lists, under the running bar of a later load and the banner of its failure.
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _progress = deskProgress();
    layout->addWidget(_progress);

    const AppPalette &palette = AppColors::paletteOf(this);
    // The banner is shown just while _pollFailure is set, that is when a later load failed and the
    // lists below it are from an earlier one.
    _banner = new QWidget;
    _banner->setObjectName(QStringLiteral("liveBanner"));
    _banner->setAttribute(Qt::WA_StyledBackground);
    auto *bannerRow = new QHBoxLayout(_banner);
    bannerRow->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::s);
    _bannerText = rstTextLabel(QString(), TextSize::body, true, palette.error);
    _bannerText->setObjectName(QStringLiteral("liveBannerText"));
    bannerRow->addWidget(_bannerText, 1);
    auto *bannerRefresh = deskButton(_t[QStringLiteral("refresh")], [this] { load(); }, std::nullopt, palette.error, true);
    bannerRefresh->setObjectName(QStringLiteral("liveBannerRefresh"));
    bannerRow->addWidget(bannerRefresh);
    layout->addWidget(_banner);

    _pages = new QStackedWidget;
    // The scroll areas and their columns are made once and kept; a redraw empties and refills the
    // columns alone.
    for (int i = 0; i < 3; ++i) {
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("livePage%1").arg(i));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(AppSpace::l, AppSpace::l, AppSpace::l, AppSpace::l);
        column->setSpacing(AppSpace::m);
        scroll->setWidget(page);
        auto *pull = new PullToRefresh(scroll);
        connect(pull, &PullToRefresh::pulled, this, &RstLivePage::load);
        _pageColumns[std::size_t(i)] = column;
        _pages->addWidget(scroll);
    }
    layout->addWidget(_pages, 1);
    setContent(content);

    // The timer runs for the page's whole life; tick decides each time whether a load is due.
    _timer = new QTimer(this);
    _timer->setInterval(kPollMs);
    connect(_timer, &QTimer::timeout, this, &RstLivePage::tick);
    _timer->start();
    // Back in the foreground: a tick at once.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) tick();
    });
    // The offline view's refresh and the retry of a bill load as the refresh button does.
    setLoader([this] { load(); });
    // Connected before the first load starts, so that the end of that load already reaches
    // _redraw.
    connect(this, &DeskPage::loaded, this, &RstLivePage::_redraw);
    _redraw();
    _start(true);
}

// The failure of a later load goes first, then the text of the base's failure view, then the
// general offline words. The banner's label gets this text at each redraw, even while the banner
// is hidden.
QString RstLivePage::errorText() const {
    if (_pollFailure) return *_pollFailure;
    return DeskPage::failed() ? failureLabel()->text() : _t[QStringLiteral("offline")];
}

// Tells whether something hides the page from the user. An application that is merely inactive,
// visible but without focus, does not count as covered. A page that is not inside a PageStack
// cannot be covered by another page.
bool RstLivePage::covered() const {
    const Qt::ApplicationState state = QGuiApplication::applicationState();
    if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended) return true;
    // A modal window that holds this page itself does not cover it, hence the comparison with
    // window().
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window()) return true;
    PageStack *stack = PageStack::around(this);
    return stack && stack->top() != stack->pageOf(this);
}

// A tick that comes at a bad moment is dropped, not queued; the next one, or the return to the
// foreground, tries again.
void RstLivePage::tick() {
    if (busy() || !rstScreenShown(this) || covered()) return;
    load();
}

// Asked for by hand, so it does not look at whether the page is shown or covered; a load already
// running is the one thing that stops it.
void RstLivePage::load() { _start(false); }

void RstLivePage::_start(bool first) {
    // One load at a time: a second request is ignored while one runs, so an older answer cannot
    // overwrite a newer one. The counter below therefore counts real starts, not requests.
    if (busy()) return;
    ++_loadsStarted;
    // The first load shows the running bar alone; a later one keeps the lists (or the offline
    // view) until its answer, and its failure keeps the lists that were read.
    const bool keepFailure = _updatedAt.has_value();
    if (first) run(_read(keepFailure), [this](Read read) { return _show(std::move(read)); });
    else reload(_read(keepFailure), [this](Read read) { return _show(std::move(read)); });
    // Drawn right after the start, so that the running bar shows and the refresh button is
    // disabled while the load is busy.
    _redraw();
}

// Sends the requests one after another and collects the answers in a local Read, so a failure half
// way leaves the page's lists untouched. What it needs of the page is copied before the first
// co_await; after that it works on its own locals.
QCoro::Task<RstLivePage::Read> RstLivePage::_read(bool keepFailure) {
    Read read;
    // Remembers whether the QR requests were asked for in this read, so that _show can tell a
    // refusal from a question not put.
    read.askedQr = _qrEnabled;
    const std::optional<QString> base = _deps.baseUrl ? _deps.baseUrl() : std::nullopt;
    // A copy of the shared pointer keeps the client alive while the requests, which hold it by
    // reference, are waiting.
    std::shared_ptr<ApiClient> api = _deps.api;
    try {
        // A device without an account takes the same way as a refused reply, so its own words
        // appear instead of the offline text.
        if (!base || base->isEmpty() || !api) throw RstCloudRefusal(_t[QStringLiteral("no_account")]);
        const QString openPath = QStringLiteral("/rst/bills/open");
        QCoro::Task<ApiResponse> asking = rstCloudGet(*api, *base, openPath);
        const ApiResponse openReply = co_await std::move(asking);
        // Nothing but 200 is taken, not even another 2xx status, and a refusal here skips the
        // requests that follow.
        if (openReply.statusCode != 200) throw RstCloudRefusal(rstCloudRefusalText(openReply));
        read.open = RstLiveBill::listOf(jsonField(openReply.body, "data"));
        const QString unpostedPath = QStringLiteral("/rst/bills/unposted");
        QCoro::Task<ApiResponse> second = rstCloudGet(*api, *base, unpostedPath);
        const ApiResponse unpostedReply = co_await std::move(second);
        if (unpostedReply.statusCode != 200) throw RstCloudRefusal(rstCloudRefusalText(unpostedReply));
        read.unposted = RstLiveBill::listOf(jsonField(unpostedReply.body, "data"));
        if (read.askedQr) {
            const QString qrPath = QStringLiteral("/rst/qr/requests");
            QCoro::Task<ApiResponse> third = rstCloudGet(*api, *base, qrPath);
            const ApiResponse qrReply = co_await std::move(third);
            // A 403 is no failure here: the list stays empty, qrCame stays false, and the bills
            // are still shown. Any other status but 200, a 500 for instance, fails the whole read,
            // although both bill lists have already arrived.
            if (qrReply.statusCode == 200) {
                read.qr = RstLiveQrRequest::listOf(jsonField(qrReply.body, "data"));
                read.qrCame = true;
            } else if (qrReply.statusCode != 403) {
                throw RstCloudRefusal(rstCloudRefusalText(qrReply));
            }
        }
    } catch (...) {
        // No network or a server failure: the offline text.
        if (!keepFailure) throw;
        read.failure = std::current_exception();
    }
    co_return read;
}

bool RstLivePage::_show(Read read) {
    // A kept failure changes the banner's text and nothing else: the lists and the "updated" time
    // stay those of the last good read.
    if (read.failure) {
        _pollFailure = liveFailureText(read.failure, _t);
        return true;
    }
    const bool firstLoad = loads() == 0;
    _open = std::move(read.open);
    _unposted = std::move(read.unposted);
    _qr = std::move(read.qr);
    // A 403 turns the QR requests off for good; they are not asked for again.
    _qrEnabled = read.askedQr && read.qrCame;
    _pollFailure.reset();
    // The device's time of the answer. It also marks that a read has succeeded, and _start takes
    // that as the sign to keep later failures in the banner.
    _updatedAt = _deps.currentTime().time();
    // The first load opens the unposted bills when there are any; later loads leave the tab as it
    // is.
    if (firstLoad && !_unposted.empty()) _tab = unpostedTab;
    return true;
}

// Checks in order that no retry of this bill is running, that there is an account and a client,
// and that the id has the form of a UUID. The first two end quietly, the last with a message. A
// bill can thus have one retry under way, while different bills may be retried side by side.
void RstLivePage::retry(const QString &uuid) {
    if (retrying(uuid)) return;
    const std::optional<QString> base = _deps.baseUrl ? _deps.baseUrl() : std::nullopt;
    if (!base || base->isEmpty() || !_deps.api) return;
    if (!rstIsUuid(uuid)) {
        // Only a bill's own id goes into the path; anything else is refused here.
        showRstMessage(this, _t[QStringLiteral("retry_failed")], true);
        return;
    }
    tasks()->start(_retry(uuid), [] {});
}

// Takes the id by value: the redraw below discards the card whose button was pressed, and the
// coroutine must not depend on anything that card owned.
QCoro::Task<void> RstLivePage::_retry(QString uuid) {
    QPointer<RstLivePage> self = this;
    // Marked before the redraw, so that the new card is drawn with its retry button disabled.
    _retrying.insert(uuid);
    _redraw();
    const QString base = _deps.baseUrl ? _deps.baseUrl().value_or(QString()) : QString();
    std::shared_ptr<ApiClient> api = _deps.api;
    const QString path = QStringLiteral("/rst/bills/") + uuid + QStringLiteral("/retry");
    std::optional<ApiResponse> reply;
    try {
        QCoro::Task<ApiResponse> posting = rstCloudPost(*api, base, path);
        reply = co_await std::move(posting);
    } catch (...) {
    }
    // The page may have been closed while the request was waiting. Nothing of it may be touched
    // before this check, and the bill's mark needs no removal once the page is gone.
    if (!self) co_return;
    if (!reply) {
        showRstMessage(this, _t[QStringLiteral("offline")], true);
    } else if (reply->statusCode == 200) {
        showRstMessage(this, _t[QStringLiteral("retried")]);
    } else {
        // Joins the parts that are there: a message "Day closed" and a code "D4" give the failure
        // words, then "Day closed", then "(D4)", with dashes between; a reply with neither leaves
        // the failure words alone.
        QStringList parts{_t[QStringLiteral("retry_failed")]};
        const QString message = deskText(reply->body, "message");
        const QString code = deskText(reply->body, "code");
        if (!message.isEmpty()) parts << message;
        if (!code.isEmpty()) parts << QLatin1Char('(') + code + QLatin1Char(')');
        showRstMessage(this, parts.join(QStringLiteral(" — ")), true);
    }
    // Taken out before the load, so that the next redraw enables the button again. The load
    // follows a refusal as well as a success, since either may have changed what the cloud says of
    // the bill.
    _retrying.erase(uuid);
    emit retried();
    load();
}

void RstLivePage::showTab(int tab) {
    // Clamped because _tab is used as an index: -1 becomes 0 and 7 becomes 2.
    _tab = std::clamp(tab, 0, 2);
    _redraw();
}

void RstLivePage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The wide and the narrow layout use different widgets, so crossing the limit needs a rebuild;
    // a resize on the same side of it does not.
    if (wide() != _wasWide) _redraw();
}

// rstMoney takes a JSON value, so the number is wrapped in one. Without a currency function the
// symbol is empty.
QString RstLivePage::_money(double value) const {
    const std::string symbol = _deps.currency ? _deps.currency().toStdString() : std::string();
    return QString::fromStdString(rstMoney(Json(value), symbol));
}

// Rebuilds everything shown from the fields and busy(), so whoever changes one of them calls this
// afterwards instead of patching single widgets. The layout in use is noted first, for resizeEvent
// to compare with.
void RstLivePage::_redraw() {
    _wasWide = wide();
    _refresh->setEnabled(!busy());
    _updated->setVisible(wide() && _updatedAt.has_value());
    if (_updatedAt) _updated->setText(_t[QStringLiteral("updated_at")] + QLatin1Char(' ') + _updatedAt->toString(QStringLiteral("HH:mm")));
    // The QR badge counts the pending requests, not the whole list: five requests with two pending
    // show 2, while the tab lists all five.
    int pendingQr = 0;
    for (const RstLiveQrRequest &request : _qr) pendingQr += request.pending() ? 1 : 0;
    const std::array<int, 3> counts{int(_open.size()), int(_unposted.size()), pendingQr};
    // After a 403 the third tab stays in its place under the plain name "QR", with an empty list
    // and a count of 0.
    const std::array<QString, 3> labels{_t[QStringLiteral("tab_open")], _t[QStringLiteral("tab_unposted")],
                                        _qrEnabled ? _t[QStringLiteral("tab_qr")] : QStringLiteral("QR")};
    for (int i = 0; i < 3; ++i) {
        // Amber marks work waiting: three unposted bills turn their badge amber, none leave it
        // plain. Open bills are normal business, so their badge is never amber.
        const bool amber = i != openTab && counts[std::size_t(i)] != 0;
        _tabs[std::size_t(i)]->setChecked(i == _tab);
        _tabLabels[std::size_t(i)]->setText(labels[std::size_t(i)]);
        setRstType(_tabLabels[std::size_t(i)], TextSize::body, i == _tab ? TextWeight::bold : TextWeight::regular, AppColor::white);
        _badges[std::size_t(i)]->setText(QString::number(counts[std::size_t(i)]));
        AppStyle::mark(_badges[std::size_t(i)], "amber", amber);
        AppStyle::mark(_tabs[std::size_t(i)], "chosen", i == _tab);
    }
    // The first load's bar is the loading state's; the offline view is the failed state's.
    _progress->setVisible(busy());
    _banner->setVisible(_pollFailure.has_value());
    _bannerText->setText(errorText());
    _pages->setCurrentIndex(_tab);
    for (QVBoxLayout *column : _pageColumns) {
        // takeAt hands over the item, which must be deleted here, but the item does not own its
        // widget. The widget is deleted later because the redraw may have been started by a button
        // inside it, and hidden now so that old and new cards do not show together. Put widgets,
        // spacings and stretches straight into a page column, not bare layouts: the widgets of a
        // nested layout would be left behind by this loop.
        while (QLayoutItem *item = column->takeAt(0)) {
            if (QWidget *widget = item->widget()) {
                widget->hide();
                widget->deleteLater();
            }
            delete item;
        }
    }
    // The fill methods append to their column, so they rely on its having been emptied just above.
    _fillOpen(_pageColumns[openTab]);
    _fillUnposted(_pageColumns[unpostedTab]);
    _fillQr(_pageColumns[qrTab]);
}

// Fills the first tab in one of three shapes: a centred text when there are no bills, one table
// when the page is wide, else a card for each bill. The time is read once, so that all rows are
// measured against the same day.
void RstLivePage::_fillOpen(QVBoxLayout *page) {
    const AppPalette &palette = AppColors::paletteOf(this);
    const QDateTime now = _deps.currentTime();
    const auto typeOf = [this](const RstLiveBill &bill) {
        // The wording's key is built from the value in the reply, "type." and then the order type;
        // an empty value gets a dash instead of a lookup.
        return bill.orderType.isEmpty() ? QStringLiteral("—") : _t[QStringLiteral("type.") + bill.orderType];
    };
    const auto statusOf = [this](const RstLiveBill &bill) {
        return bill.status.isEmpty() ? QStringLiteral("—") : _t[QStringLiteral("bill.") + bill.status];
    };
    const auto openedOf = [&now](const RstLiveBill &bill) { return liveTimeText(bill.openedAt, now); };
    if (_open.empty()) {
        page->addSpacing(80);
        QLabel *empty = deskCentred(_t[QStringLiteral("open_empty")]);
        empty->setObjectName(QStringLiteral("liveOpenEmpty"));
        page->addWidget(empty);
        page->addStretch(1);
        return;
    }
    if (wide()) {
        const QStringList headings{_t[QStringLiteral("col_table")], _t[QStringLiteral("col_type")],  _t[QStringLiteral("col_status")],
                                   _t[QStringLiteral("col_guests")], _t[QStringLiteral("col_total")], _t[QStringLiteral("col_paid")],
                                   _t[QStringLiteral("col_remaining")], _t[QStringLiteral("col_opened_at")]};
        QTableWidget *table = liveTable(QStringLiteral("liveOpenTable"), headings, int(_open.size()));
        for (int r = 0; r < int(_open.size()); ++r) {
            const RstLiveBill &bill = _open[std::size_t(r)];
            table->setItem(r, 0, liveCell(bill.label(), false, true));
            table->setItem(r, 1, liveCell(typeOf(bill)));
            table->setItem(r, 2, liveCell(statusOf(bill)));
            table->setItem(r, 3, liveCell(bill.guestCount.isEmpty() ? QStringLiteral("—") : bill.guestCount, true));
            table->setItem(r, 4, liveCell(_money(bill.grandTotal), true));
            table->setItem(r, 5, liveCell(_money(bill.paidTotal), true));
            // What is left to pay does not go below zero: 120 with 50 paid leaves 70, while 80
            // with 100 paid shows 0 and not -20.
            table->setItem(r, 6, liveCell(_money(std::max(0.0, bill.grandTotal - bill.paidTotal)), true));
            table->setItem(r, 7, liveCell(openedOf(bill)));
        }
        // The table takes all the height, so no closing stretch is added as there is for cards.
        page->addWidget(table, 1);
        return;
    }
    for (const RstLiveBill &bill : _open) {
        auto *card = new DeskCard;
        card->setObjectName(QStringLiteral("liveOpenCard"));
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(AppSpace::ml, AppSpace::sm, AppSpace::ml, AppSpace::sm);
        column->setSpacing(AppSpace::hairPlus);
        auto *head = new QHBoxLayout;
        head->addWidget(rstTextLabel(bill.label(), TextSize::subtitle, true), 1);
        head->addWidget(rstTextLabel(_money(bill.grandTotal), TextSize::subtitle, true));
        column->addLayout(head);
        // The key serves twice, for the wording and for the label's object name: "col_type"
        // becomes "live_col_type".
        const auto line = [&](const char *key, const QString &value) {
            QLabel *label = rstTextLabel(_t[QString::fromLatin1(key)] + QStringLiteral(": ") + value, TextSize::note, false, palette.textSecondary);
            label->setObjectName(QStringLiteral("live_") + QString::fromLatin1(key));
            column->addWidget(label);
        };
        line("col_type", typeOf(bill));
        line("col_status", statusOf(bill));
        if (!bill.guestCount.isEmpty()) line("col_guests", bill.guestCount);
        line("col_opened_at", openedOf(bill));
        // A card names the paid and the remaining sum once something has been paid; before that
        // the remainder would just repeat the total in its head. The table always has both
        // columns.
        if (bill.paidTotal > 0) {
            line("col_paid", _money(bill.paidTotal));
            line("col_remaining", _money(std::max(0.0, bill.grandTotal - bill.paidTotal)));
        }
        page->addWidget(card);
    }
    page->addStretch(1);
}

// Begins with the hint, which stays even when there is nothing to list. Wide and narrow pages use
// the same cards and differ in how they are laid out, so the cards are gathered first and placed
// at the end.
void RstLivePage::_fillUnposted(QVBoxLayout *page) {
    const AppPalette &palette = AppColors::paletteOf(this);
    const QDateTime now = _deps.currentTime();
    auto *hint = new QWidget;
    hint->setObjectName(QStringLiteral("liveHint"));
    hint->setAttribute(Qt::WA_StyledBackground);
    auto *hintRow = new QHBoxLayout(hint);
    hintRow->setContentsMargins(AppSpace::ml, AppSpace::sm, AppSpace::ml, AppSpace::sm);
    auto *warn = new QLabel;
    warn->setPixmap(rstIconPixmap(RstIcon::bell, palette.warning, 22));
    hintRow->addWidget(warn, 0, Qt::AlignTop);
    hintRow->addWidget(rstTextLabel(_t[QStringLiteral("unposted_hint")], TextSize::note, false, palette.text), 1);
    page->addWidget(hint);
    if (_unposted.empty()) {
        page->addSpacing(60);
        QLabel *empty = deskCentred(_t[QStringLiteral("unposted_empty")]);
        empty->setObjectName(QStringLiteral("liveUnpostedEmpty"));
        page->addWidget(empty);
        page->addStretch(1);
        return;
    }
    std::vector<QWidget *> cards;
    for (const RstLiveBill &bill : _unposted) {
        const QString &uuid = bill.uuid;
        auto *card = new DeskCard;
        card->setObjectName(QStringLiteral("liveUnpostedCard"));
        card->setProperty("uuid", uuid);
        if (wide()) card->setFixedWidth(420);
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(AppSpace::ml, AppSpace::sm, AppSpace::ml, AppSpace::sm);
        column->setSpacing(AppSpace::xxs);
        auto *head = new QHBoxLayout;
        head->addWidget(rstTextLabel(bill.label(), TextSize::subtitle, true), 1);
        head->addWidget(rstTextLabel(_money(bill.grandTotal), TextSize::subtitle, true));
        column->addLayout(head);
        const QString &error = bill.postError;
        const QString &code = bill.postErrorCode;
        // The code stands in brackets after the error's text, and alone when there is no text.
        QLabel *refusal = rstTextLabel(error.isEmpty() ? code : error + QStringLiteral(" (") + code + QLatin1Char(')'), TextSize::note, false,
                                    palette.error);
        refusal->setObjectName(QStringLiteral("livePostError"));
        column->addWidget(refusal);
        column->addWidget(rstTextLabel(_t[QStringLiteral("failed_at")] + QLatin1Char(' ') +
                                        liveTimeText(bill.postFailedAt, now),
                                    TextSize::note, false, palette.textSecondary));
        // The id is copied into the handler. The bill it comes from sits in _unposted, which the
        // next good load replaces, and the handler must not point into the old list.
        auto *retry = deskButton(_t[QStringLiteral("retry")], [this, uuid] { this->retry(uuid); }, RstIcon::replay);
        retry->setObjectName(QStringLiteral("liveRetry"));
        retry->setProperty("uuid", uuid);
        // Disabled as long as the bill's id is in _retrying; this is how a redraw during a retry
        // keeps the button off.
        retry->setEnabled(!retrying(uuid));
        column->addWidget(retry, 0, Qt::AlignLeading);
        cards.push_back(card);
    }
    // The count of columns below gives back one gap, since the last card needs none after it: a
    // width of 1340 gives 1320 / 432 = 3, and three cards with two gaps fill 1284. At least one
    // column is kept, because the count is a divisor further down.
    if (wide()) {
        // Cards 420 px wide side by side, as many to a row as the page holds.
        const int columns = std::max(1, (width() - 32 + 12) / (420 + 12));
        auto *grid = new QWidget;
        auto *cells = new QGridLayout(grid);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(AppSpace::m);
        // Fills row by row: with three columns the fifth card, i = 4, goes to row 1, column 1,
        // both counted from 0.
        for (std::size_t i = 0; i < cards.size(); ++i)
            cells->addWidget(cards[i], int(i) / columns, int(i) % columns, Qt::AlignTop);
        // The empty column after the last one takes the spare width, so the cards stay packed
        // together instead of spreading out.
        cells->setColumnStretch(columns, 1);
        page->addWidget(grid);
    } else {
        for (QWidget *card : cards) page->addWidget(card);
    }
    page->addStretch(1);
}

// Fills the third tab with all requests, answered ones included, as a table or as cards. A refused
// QR read ends in the empty text too, because it leaves the list empty.
void RstLivePage::_fillQr(QVBoxLayout *page) {
    const AppPalette &palette = AppColors::paletteOf(this);
    const QDateTime now = _deps.currentTime();
    if (_qr.empty()) {
        page->addSpacing(80);
        QLabel *empty = deskCentred(_t[QStringLiteral("qr_empty")]);
        empty->setObjectName(QStringLiteral("liveQrEmpty"));
        page->addWidget(empty);
        page->addStretch(1);
        return;
    }
    const auto tableOf = [](const RstLiveQrRequest &request) {
        return request.tableNumber.isEmpty() ? QStringLiteral("—") : request.tableNumber;
    };
    const auto kindOf = [this](const RstLiveQrRequest &request) { return _t[QStringLiteral("qr_kind.") + request.kindText]; };
    // Makes a new chip at each call, to be placed in a layout by the caller. The words come from
    // the status text, the colour from the parsed status.
    const auto chipOf = [this](const RstLiveQrRequest &request) {
        QLabel *chip = deskChip(_t[QStringLiteral("qr_status.") + request.statusText], liveQrStatusColour(request.status));
        chip->setObjectName(QStringLiteral("liveQrStatus"));
        return chip;
    };
    if (wide()) {
        const QStringList headings{_t[QStringLiteral("col_table")], _t[QStringLiteral("col_kind")], _t[QStringLiteral("col_status")],
                                   _t[QStringLiteral("col_items")], _t[QStringLiteral("col_total")], _t[QStringLiteral("col_date")]};
        QTableWidget *table = liveTable(QStringLiteral("liveQrTable"), headings, int(_qr.size()));
        for (int r = 0; r < int(_qr.size()); ++r) {
            const RstLiveQrRequest &request = _qr[std::size_t(r)];
            const bool order = request.isOrder();
            const QString &items = request.itemsCount;
            table->setItem(r, 0, liveCell(tableOf(request), false, true));
            table->setItem(r, 1, liveCell(kindOf(request)));
            // A cell widget is stretched over its whole cell; inside this holder, with a stretch
            // behind it, the chip keeps its own width.
            auto *holder = new QWidget;
            auto *holderRow = new QHBoxLayout(holder);
            holderRow->setContentsMargins(AppSpace::xxs, AppSpace::hair, AppSpace::xxs, AppSpace::hair);
            holderRow->addWidget(chipOf(request));
            holderRow->addStretch(1);
            table->setCellWidget(r, 2, holder);
            // Items and total have a meaning for orders alone: other kinds of request show dashes
            // here, and on a card the two lines are left out.
            table->setItem(r, 3, liveCell(order && !items.isEmpty() ? items : QStringLiteral("—"), true));
            table->setItem(r, 4, liveCell(order ? _money(request.estTotal) : QStringLiteral("—"), true));
            table->setItem(r, 5, liveCell(liveTimeText(request.submittedAt, now)));
        }
        // Done after the loop, because the heights are measured from the texts and chips already
        // in the rows.
        table->resizeRowsToContents();
        page->addWidget(table, 1);
        return;
    }
    for (const RstLiveQrRequest &request : _qr) {
        const bool order = request.isOrder();
        auto *card = new DeskCard;
        card->setObjectName(QStringLiteral("liveQrCard"));
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(AppSpace::ml, AppSpace::sm, AppSpace::ml, AppSpace::sm);
        column->setSpacing(AppSpace::hairPlus);
        auto *head = new QHBoxLayout;
        head->addWidget(rstTextLabel(tableOf(request) + QStringLiteral(" · ") + kindOf(request), TextSize::lead, true), 1);
        head->addWidget(chipOf(request));
        column->addLayout(head);
        const auto line = [&](const char *key, const QString &value) {
            column->addWidget(rstTextLabel(_t[QString::fromLatin1(key)] + QStringLiteral(": ") + value, TextSize::note, false, palette.textSecondary));
        };
        if (order) {
            line("col_items", request.itemsCount.isEmpty() ? QStringLiteral("—") : request.itemsCount);
            line("col_total", _money(request.estTotal));
        }
        line("col_date", liveTimeText(request.submittedAt, now));
        // The reason appears only on requests that carry one; the table has no column for it.
        if (!request.rejectReason.isEmpty()) line("reject_reason", request.rejectReason);
        page->addWidget(card);
    }
    page->addStretch(1);
}

}  // namespace kelu
