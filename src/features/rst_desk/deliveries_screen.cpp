/*
 * Shows the open deliveries as cards and keeps its own loading, failure and empty states. Answers
 * and failures of the gateway arrive in the callbacks of load(), which change _list, _failure and
 * _loading and then call _redraw(); that method alone decides from these fields which view is
 * visible. The deliveries stay as JSON and their fields are read by key when a card is built or an
 * order is moved on. Moving an order sends a command and then reads the list again, so a card
 * changes its stage with the next answer.
 */
#include "features/rst_desk/deliveries_screen.h"

#include "features/rst_desk/rst_desk_parts.h"

#include "base/json/json_utils.h"
#include "core//i18n/current_language_code.h"
#include "core/l10n/lan_strings.h"
#include "core/theme/app_colors.h"
#include "core/theme/rst_colors.h"
#include "presentation/kit/task_launcher.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/domain/rst_exception.h"
#include "rst_kit/rst_big_button.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_run.h"
#include "rst_kit/rst_screen_bar.h"
#include "rst_kit/rst_top_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// The order of the entries is the order an order moves through. The same words are compared with
// delivery_status and sent as the new status, so they must match the gateway's spelling exactly.
constexpr std::array<const char *, 7> kDeliveryStages{"NEW", "CONFIRMED", "PREPARING", "READY_FOR_DELIVERY",
                                                       "ASSIGNED", "OUT_FOR_DELIVERY", "DELIVERED"};

// The order's number in a teal circle.
class DlvNumberCircle : public QWidget {
public:
    explicit DlvNumberCircle(QString number, QWidget *parent = nullptr) : QWidget(parent), _number(std::move(number)) {
        setObjectName(QStringLiteral("dlvNumber"));
        setFixedSize(44, 44);
    }
    QString number() const { return _number; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(RstColor::teal);
        // The circle is 42 pixels wide in the 44 pixel square, which leaves room for its smoothed
        // edge.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        QFont f = font();
        f.setPixelSize(16);
        f.setBold(true);
        p.setFont(f);
        // The pen was switched off for the circle and must be set again, since drawText paints
        // with it.
        p.setPen(AppColor::white);
        p.drawText(rect(), Qt::AlignCenter, _number);
    }

private:
    QString _number;
};

// Finds the text by rethrowing the exception and catching it by type, so the pointer must not be
// null. The RstException clause comes before the general one to win with its toString(). Anything
// that is neither gives an empty text.
QString dlvFailureText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const RstException &e) {
        return QString::fromStdString(e.toString());
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return {};
}

}  // namespace

std::optional<QString> deliveryNextStage(const QString &stage) {
    // The loop stops one short of the end so that i + 1 stays in range: with seven stages the last
    // i is 5, which turns OUT_FOR_DELIVERY into DELIVERED. DELIVERED itself is not compared and
    // falls through to none, as does an unknown text.
    for (std::size_t i = 0; i + 1 < kDeliveryStages.size(); ++i)
        if (stage == QLatin1String(kDeliveryStages[i])) return QString::fromLatin1(kDeliveryStages[i + 1]);
    return std::nullopt;
}

DeliveriesScreen::DeliveriesScreen(RstDeskDeps deps, QWidget *parent)
    : QWidget(parent), _deps(std::move(deps)), _strings(LanStrings::of(currentLanguageCode())),
      _tasks(new TaskLauncher(this, QStringLiteral("deliveries"))) {
    setObjectName(QStringLiteral("rstDeliveriesScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(rstScreenBar(this, _strings[QStringLiteral("deliveries")]));
    _progress = deskProgress();
    layout->addWidget(_progress);

    // Inside the handler the plain name would mean this local button, so the method is called
    // through this.
    auto *retry = deskButton(_strings[QStringLiteral("dlv_retry")], [this] { this->retry(); }, RstIcon::sync);
    retry->setObjectName(QStringLiteral("dlvRetry"));
    _failureView = deskFailurePanel(QStringLiteral("dlvFailure"), RstIcon::cancel, AppColor::error,
                                    _strings[QStringLiteral("dlv_load_failed")], &_failureText, retry);
    layout->addWidget(_failureView, 1);

    _empty = deskCentred(_strings[QStringLiteral("dlv_empty")]);
    _empty->setObjectName(QStringLiteral("dlvEmpty"));
    layout->addWidget(_empty, 1);
    _scroll = deskScrollColumn(&_column);
    layout->addWidget(_scroll, 1);

    // With this as the context object, the connection ends when the screen is destroyed.
    connect(_deps.gateway, &RstGateway::changes, this, [this](const RstChange &) { load(); });
    // _loading starts as true, so this first pass shows the running bar and hides the other views
    // before the read begins.
    _redraw();
    load();
}

// Leaves _loading as it is, so a read after a change notice keeps the present view until its
// answer. Both callbacks hold the screen through a QPointer, as an answer may come after it is
// gone.
void DeliveriesScreen::load() {
    QPointer<DeliveriesScreen> self = this;
    _tasks->start(
        _deps.gateway->openDeliveries(),
        [self](const Json &answer) {
            if (!self) return;
            self->_list.clear();
            for (const Json &delivery : J::mapList(answer)) self->_list.push_back(delivery);
            // Must be cleared before _redraw(), which would otherwise go on showing the failure
            // panel over a good answer.
            self->_failure.reset();
            self->_loading = false;
            ++self->_loads;
            self->_redraw();
            emit self->loaded();
        },
        [self](std::exception_ptr error) {
            if (!self) return;
            // The list of the last good read stays in _list; it is hidden by the failure and
            // replaced by the next good answer.
            self->_failure = dlvFailureText(error);
            self->_loading = false;
            ++self->_loads;
            self->_redraw();
            emit self->loaded();
        },
        QStringLiteral("load"));
}

// Sets _loading first so that the bar replaces the failure panel at once. The old failure stays
// stored but doesn't show while loading.
void DeliveriesScreen::retry() {
    _loading = true;
    _redraw();
    load();
}

void DeliveriesScreen::advance(const QString &orderUuid) {
    for (const Json &delivery : _list) {
        if (deskText(delivery, "order_uuid") != orderUuid) continue;
        // The stage comes from the list last read. At the last or an unknown stage there is no
        // next one, and no command is sent.
        const std::optional<QString> next = deliveryNextStage(deskText(delivery, "delivery_status"));
        if (next) _tasks->start(_advance(orderUuid, *next), [] {});
        return;
    }
}

// Both texts are taken by value, since the coroutine can still be waiting when the caller's
// strings are gone.
QCoro::Task<void> DeliveriesScreen::_advance(QString orderUuid, QString next) {
    QPointer<DeliveriesScreen> self = this;
    Json payload{{"order_uuid", orderUuid.toStdString()}, {"status", next.toStdString()}};
    const QString command = QStringLiteral("UPDATE_DELIVERY_STATUS");
    QCoro::Task<bool> running = runDeskCommand(this, _deps.gateway, command, std::move(payload));
    // A false result is treated like a true one: the new read shows what the gateway really holds.
    // The check on self guards against a screen destroyed during the wait.
    co_await std::move(running);
    if (!self) co_return;
    self->load();
    emit self->acted();
}

void DeliveriesScreen::_redraw() {
    deskDropCards(_cards);
    // Loading wins over a failure, and a failure over the list, so one view is visible at a time.
    // With loading over, no failure and an empty list, the empty label shows; with the same and
    // two deliveries, the scroll area does.
    const bool failed = !_loading && _failure.has_value();
    _progress->setVisible(_loading);
    _failureView->setVisible(failed);
    _failureText->setText(_failure.value_or(QString()));
    _empty->setVisible(!_loading && !failed && _list.empty());
    _scroll->setVisible(!_loading && !failed && !_list.empty());
    // The old cards are already dropped here, and the scroll area is hidden, so none are built
    // until there is a list to show.
    if (_loading || failed) return;
    for (const Json &delivery : _list) {
        QWidget *card = _card(delivery);
        // The index count() - 1 places each card before the column's last item, which keeps the
        // cards in list order with that item at the end.
        _column->insertWidget(_column->count() - 1, card);
        _cards.push_back(card);
    }
}

QWidget *DeliveriesScreen::_card(const Json &delivery) {
    const AppPalette &palette = AppColors::paletteOf(this);
    // The button handlers below keep a copy of this, as the JSON entry is destroyed when _list is
    // filled again.
    const QString uuid = deskText(delivery, "order_uuid");
    const QString stage = deskText(delivery, "delivery_status");
    auto *card = new DeskCard;
    card->setObjectName(QStringLiteral("dlvCard"));
    card->setProperty("uuid", uuid);
    card->setProperty("stage", stage);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(new DlvNumberCircle(deskText(delivery, "display_number")), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = deskLabel(deskText(delivery, "customer_name") + QStringLiteral(" · ") + deskText(delivery, "customer_mobile"), 16, true);
    title->setObjectName(QStringLiteral("dlvTitle"));
    texts->addWidget(title);
    const QString address = deskText(delivery, "address").trimmed();
    QLabel *where = deskLabel(address.isEmpty() ? _strings[QStringLiteral("dlv_no_address")] : address, 14, false,
                              palette.textSecondary);
    where->setObjectName(QStringLiteral("dlvAddress"));
    texts->addWidget(where);
    QLabel *stageLabel = deskLabel(_strings[QStringLiteral("dlv.") + stage], 14, true, palette.accent);
    stageLabel->setObjectName(QStringLiteral("dlvStage"));
    texts->addWidget(stageLabel);
    row->addLayout(texts, 1);
    if (_deps.hub) {
        // The driver's id isn't shown; its presence alone colours the icon and sets the property.
        const bool assigned = !deskText(delivery, "driver_id").isEmpty();
        auto *driver = new QToolButton;
        driver->setObjectName(QStringLiteral("dlvDriver"));
        driver->setProperty("assigned", assigned);
        driver->setAutoRaise(true);
        driver->setIcon(rstIcon(RstIcon::delivery, assigned ? palette.success : palette.textSecondary, 26));
        driver->setIconSize(QSize(26, 26));
        driver->setMinimumSize(44, 44);
        driver->setToolTip(_strings[QStringLiteral("dlv_driver")]);
        driver->setCursor(Qt::PointingHandCursor);
        QPointer<DeliveriesScreen> self = this;
        connect(driver, &QToolButton::clicked, this, [self] {
            if (self) showRstMessage(self, self->_strings[QStringLiteral("dlv_no_drivers")], true);
        });
        row->addWidget(driver, 0, Qt::AlignVCenter);
    }
    QPointer<DeliveriesScreen> self = this;
    auto *next = deskButton(_strings[QStringLiteral("dlv_next")], [self, uuid] {
        if (self) self->advance(uuid);
    });
    next->setObjectName(QStringLiteral("dlvNext"));
    next->setProperty("uuid", uuid);
    row->addWidget(next, 0, Qt::AlignVCenter);
    return card;
}

}  // namespace kelu
