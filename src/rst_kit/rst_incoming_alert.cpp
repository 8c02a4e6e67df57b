/*
 * Turns gateway changes into a sound and a banner over the whole window. A change goes through
 * _onChange, which either raises an alert by _show or asks the gateway by _checkPending whether
 * the banner may go. One banner is reused until dismiss(), while the alert count grows and the
 * repeat count restarts with each alert. The banner is a child of the top-level window rather than
 * of RstIncomingAlert, so its place, stacking and deletion are handled here by hand. Work after an
 * await first checks that the object still exists.
 */
#include "rst_kit/rst_incoming_alert.h"

#include "core/theme/app_tokens.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_label_ink.h"

#include "core/l10n/lan_strings.h"
#include "core/l10n/text_table.h"
#include "core/theme/rst_colors.h"
#include "data/services/scan_sound_service.h"
#include "presentation/kit/task_launcher.h"
#include "restaurant/data/rst_config_repository.h"
#include "restaurant/rst_call_results.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace kelu {

namespace {

constexpr int kBannerMargin = 12;
constexpr int kBannerMaxWidth = 720;

// The alert an event raises, by its type as the hub names it and, for a waiter's call, what the
// guest asked for; none for an event that raises none.
std::optional<RstAlertKind> incomingAlertKindOf(RstEventType type, const std::optional<QString> &asked) {
    switch (type) {
    case RstEventType::qrRequestReceived: return RstAlertKind::order;
    case RstEventType::qrPaymentReceived: return RstAlertKind::payment;
    case RstEventType::waiterCalled:
        // Just a recognised bill request becomes a bill alert; a call with no kind, or with
        // another one, is shown as a plain call.
        return asked && rstQrRequestKindOf(*asked) == RstQrRequestKind::requestBill ? RstAlertKind::bill : RstAlertKind::call;
    default: return std::nullopt;
    }
}

RstIcon iconOf(RstAlertKind kind) {
    switch (kind) {
    case RstAlertKind::call: return RstIcon::bell;
    case RstAlertKind::bill: return RstIcon::receiptLong;
    case RstAlertKind::payment: return RstIcon::payments;
    case RstAlertKind::order: break;
    }
    return RstIcon::qrCode;
}

QString titleKey(RstAlertKind kind) {
    switch (kind) {
    case RstAlertKind::call: return QStringLiteral("alert_waiter_called");
    case RstAlertKind::bill: return QStringLiteral("alert_bill_requested");
    case RstAlertKind::payment: return QStringLiteral("alert_qr_payment");
    case RstAlertKind::order: break;
    }
    return QStringLiteral("alert_qr_order");
}

}  // namespace

RstIncomingBanner::RstIncomingBanner(QWidget *parent, std::function<void()> onView, std::function<void()> onClose)
    : QWidget(parent) {
    setObjectName(QStringLiteral("rstIncomingBanner"));
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 70));
    setGraphicsEffect(shadow);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(AppSpace::ml, AppSpace::sm, AppSpace::s, AppSpace::sm);
    row->setSpacing(AppSpace::m);
    _icon = new QLabel;
    row->addWidget(_icon, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpace::hair);
    _title = new QLabel;
    _title->setObjectName(QStringLiteral("rstIncomingTitle"));
    QFont bold = _title->font();
    bold.setBold(true);
    bold.setPixelSize(AppTokens::px(TextSize::lead));
    _title->setFont(bold);
    _detail = new QLabel;
    _detail->setObjectName(QStringLiteral("rstIncomingDetail"));
    for (QLabel *label : {_title, _detail}) {
        setRstInk(label, RstColor::ink);
        texts->addWidget(label);
    }
    row->addLayout(texts, 1);
    _view = new QPushButton;
    _view->setObjectName(QStringLiteral("rstIncomingView"));
    _view->setCursor(Qt::PointingHandCursor);
    // Calling an empty std::function throws, so both button handlers test theirs first.
    connect(_view, &QPushButton::clicked, this, [onView] { if (onView) onView(); });
    row->addWidget(_view, 0, Qt::AlignVCenter);
    _close = new QPushButton;
    _close->setObjectName(QStringLiteral("rstIncomingClose"));
    _close->setIcon(rstIcon(RstIcon::close, RstColor::ink, 20));
    _close->setFlat(true);
    _close->setCursor(Qt::PointingHandCursor);
    _close->setFixedSize(36, 36);
    connect(_close, &QPushButton::clicked, this, [onClose] { if (onClose) onClose(); });
    row->addWidget(_close, 0, Qt::AlignVCenter);
}

// Hides QWidget::show, which is therefore called by its qualified name below. Texts are fetched
// anew on each call, so a changed language appears with the next alert.
void RstIncomingBanner::show(RstAlertKind kind, const QString &tableLabel, int count, bool canView) {
    const LanStrings &strings = LanStrings::of(TextTable::current());
    _icon->setPixmap(rstIconPixmap(iconOf(kind), RstColor::ink, 26));
    _icon->setProperty("rstIcon", int(iconOf(kind)));
    _title->setText(strings[titleKey(kind)]);
    QStringList parts;
    if (!tableLabel.isEmpty()) parts << strings[QStringLiteral("table")] + QLatin1Char(' ') + tableLabel;
    // Table 7 with three alerts gives the table word followed by "7 · ×3"; a single alert without
    // a table gives no parts, and the line is hidden.
    if (count > 1) parts << QStringLiteral("×") + QString::number(count);
    _detail->setText(parts.join(QStringLiteral(" · ")));
    _detail->setVisible(!parts.isEmpty());
    _view->setText(strings[QStringLiteral("alert_view")]);
    _view->setVisible(canView);
    _close->setToolTip(strings[QStringLiteral("close")]);
    _close->setAccessibleName(strings[QStringLiteral("close")]);
    QWidget::show();
    raise();
}

void RstIncomingBanner::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(RstColor::amber);
    p.drawRoundedRect(QRectF(rect()), 14, 14);
}

RstIncomingAlert::RstIncomingAlert(RstGateway &gateway, RstConfigRepository &config, QWidget *child,
                                   std::function<void()> openInbox, std::function<bool()> canView, Options options,
                                   QWidget *parent)
    : QWidget(parent), _gateway(gateway), _config(config), _child(child), _openInbox(std::move(openInbox)),
      _canView(std::move(canView)), _options(std::move(options)) {
    setObjectName(QStringLiteral("rstIncomingAlert"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (_child) layout->addWidget(_child);
    _tasks = new TaskLauncher(this, QStringLiteral("incoming alert"));
    _repeat = new QTimer(this);
    _repeat->setInterval(_options.repeatEvery);
    // The first sound comes from _show, and five ticks repeat it. The sixth tick finds the count
    // used up and stops the timer, so at the default interval repeating() stays true for 60 s
    // although the last sound starts at 50 s.
    connect(_repeat, &QTimer::timeout, this, [this] {
        if (_banner && _repeatCount < kRepeats) {
            ++_repeatCount;
            _play();
        } else {
            _repeat->stop();
        }
    });
    _subscription = connect(&_gateway, &RstGateway::changes, this, [this](const RstChange &change) {
        // The change is passed to the coroutine by value, because the signal's reference may be
        // gone once the coroutine has suspended. Errors that escape the task are dropped.
        _tasks->start(_onChange(change), [] {}, [](std::exception_ptr) {});
    });
}

RstIncomingAlert::~RstIncomingAlert() {
    disconnect(_subscription);
    _repeat->stop();
    // The window owns the banner, so it would outlive this object, whose callbacks it holds; the
    // QPointer is null if the window has already deleted it.
    if (_banner) delete _banner.data();
    _player.reset();
}

bool RstIncomingAlert::repeating() const { return _repeat->isActive(); }

QCoro::Task<void> RstIncomingAlert::_onChange(RstChange change) {
    const RstEventType type = rstEventTypeOf(change.type);
    std::optional<std::int64_t> tableId;
    std::optional<QString> asked;
    // The payload comes as loose JSON, so a field that is absent or of another type counts as not
    // given and the alert is still raised.
    if (change.payload.is_object()) {
        if (auto it = change.payload.find("table_id"); it != change.payload.end() && it->is_number_integer())
            tableId = it->get<std::int64_t>();
        if (auto it = change.payload.find("kind"); it != change.payload.end() && it->is_string())
            asked = QString::fromStdString(it->get<std::string>());
    }
    if (const std::optional<RstAlertKind> alert = incomingAlertKindOf(type, asked)) {
        const RstAlertKind kind = *alert;
        co_await _show(kind, tableId);
    } else if (type == RstEventType::qrRequestResolved || type == RstEventType::hubConnected) {
        // A resolved request may have been the last one, and requests may have been settled while
        // the hub was not connected, so both events ask for the pending list.
        co_await _checkPending();
    }
}

QCoro::Task<void> RstIncomingAlert::_checkPending() {
    QPointer<RstIncomingAlert> self = this;
    RstGateway::Json pending;
    try {
        pending = co_await _gateway.pendingQrRequests();
    } catch (...) {
        co_return;  // the banner stays as it is
    }
    // Just an empty array takes the banner down; a failed call or an answer of another shape
    // leaves it standing.
    if (self && pending.is_array() && pending.empty()) self->dismiss();
}

QCoro::Task<void> RstIncomingAlert::_show(RstAlertKind kind, std::optional<std::int64_t> tableId) {
    QPointer<RstIncomingAlert> self = this;
    std::optional<RstDiningTable> table;
    if (tableId) {
        try {
            // The lookup merely improves the label, so a failure must not cost the alert.
            table = co_await _config.table(*tableId);
        } catch (...) {
            table.reset();
        }
    }
    if (!self) co_return;
    _kind = kind;
    // With table id 12, a table found with number A3 gives "A3", a failed lookup gives "12", and
    // an alert without an id gives an empty label.
    _tableLabel = table ? table->number : tableId ? QString::number(*tableId) : QString();
    ++_alertCount;
    _repeatCount = 0;
    _play();
    // Starting a running timer restarts its interval, so together with the reset count a new alert
    // gets its full set of repeats.
    _repeat->start();
    QWidget *host = window();
    if (!_banner) {
        _banner = new RstIncomingBanner(host, [this] { open(); }, [this] { dismiss(); });
        // Installed together with the banner and removed in dismiss(), so a reused banner does not
        // install it again.
        host->installEventFilter(this);
    }
    const bool canView = !_canView || _canView();
    // Filled before it is placed, since the hidden or visible detail line changes the size hint
    // that _placeBanner reads.
    _banner->show(_kind, _tableLabel, _alertCount, canView);
    _placeBanner();
}

void RstIncomingAlert::_placeBanner() {
    if (!_banner) return;
    QWidget *host = _banner->parentWidget();
    // A host 1000 wide gives min(976, 720) = 720 at x = 140; one 600 wide gives 576 at x = 12, the
    // bare margin.
    const int width = std::min(host->width() - 2 * kBannerMargin, kBannerMaxWidth);
    const int height = _banner->sizeHint().height();
    _banner->setGeometry((host->width() - width) / 2, kBannerMargin, width, height);
    _banner->raise();
}

bool RstIncomingAlert::eventFilter(QObject *watched, QEvent *event) {
    // A child added to the window would stack above the banner, so it is raised again. The zero
    // timer waits until the event has been handled; the banner may be gone by then, which
    // _placeBanner checks.
    if (_banner && watched == _banner->parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
        QTimer::singleShot(0, this, [this] { _placeBanner(); });
    return QWidget::eventFilter(watched, event);
}

void RstIncomingAlert::_play() {
    try {
        if (_options.play) {
            _options.play();
            return;
        }
        // The player is created at the first sound that needs it and kept for later ones, across
        // dismissals too.
        if (!_player) _player = std::make_unique<ScanSoundService>(QStringLiteral("rst_incoming"),
                                                                   QStringLiteral("qrc:/sounds/qr_alert.wav"));
        _player->beep();
    } catch (...) {
        // No sound: the banner still shows.
    }
}

void RstIncomingAlert::dismiss() {
    _repeat->stop();
    if (_banner) {
        // The filter goes first, because the host is reached through the banner's parent.
        // deleteLater is needed since this can run inside a click on the banner's own button;
        // hiding it and clearing the pointer make it count as gone at once.
        _banner->parentWidget()->removeEventFilter(this);
        _banner->hide();
        _banner->deleteLater();
        _banner = nullptr;
    }
    _alertCount = 0;
}

void RstIncomingAlert::open() {
    // Dismissed first, so the sound and the banner have ended before the inbox callback runs.
    dismiss();
    if (_openInbox) _openInbox();
}

}  // namespace kelu
