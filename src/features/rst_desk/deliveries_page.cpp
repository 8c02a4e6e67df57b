/*
 * Shows the open deliveries as cards and moves an order on when its button is pressed. An answer
 * of the gateway goes through _show() into _list, and _redraw() builds the cards anew from that
 * list, so the cards hold no state that must be carried over. A press looks the order up in _list,
 * sends the next stage as a command and then reads the list again; the new stage shows when that
 * answer comes, not before. Loading, empty and failure views come from the DeskPage base.
 */
#include "features/rst_desk/deliveries_page.h"
#include "core/theme/app_tokens.h"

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
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>


namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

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
        // The inset of 1 pixel on each side leaves a circle of 42 in the 44 pixel square, so its
        // smoothed edge isn't cut off at the widget's border.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        QFont f = font();
        f.setPixelSize(AppTokens::px(TextSize::subtitle));
        f.setBold(true);
        p.setFont(f);
        p.setPen(AppColor::white);
        p.drawText(rect(), Qt::AlignCenter, _number);
    }

private:
    QString _number;
};

// Rethrows the stored exception so that the catch clauses can pick the text by type; the pointer
// must not be null. RstException stands first so that its toString() is used and not what(). An
// exception of another type gives an empty text.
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

// Goes from text to stage and back to text, so the order of the stages is kept by
// rstNextDeliveryStage alone.
std::optional<QString> deliveryNextStage(const QString &stage) {
    const std::optional<RstDeliveryStage> next = rstNextDeliveryStage(rstDeliveryStageOf(stage));
    return next ? std::optional<QString>(rstDeliveryStageText(*next)) : std::nullopt;
}

namespace {

DeskPageDecl dlvPageDecl(const LanStrings &strings) {
    DeskPageDecl decl = deskListDecl(QStringLiteral("rstDeliveriesScreen"), QStringLiteral("dlv"), strings[QStringLiteral("dlv_empty")],
                                     strings[QStringLiteral("dlv_load_failed")]);
    // Replaces the failure text function set by deskListDecl; the kit's own text, the second
    // argument, is left unused.
    decl.failureText = [](std::exception_ptr error, const QString &) { return dlvFailureText(error); };
    return decl;
}

}  // namespace

// The base class is built before _strings is bound, so its declaration looks the strings up by
// itself. The page keeps the strings of the language that was current when it was built.
DeliveriesPage::DeliveriesPage(RstDeskDeps deps, QWidget *parent)
    : DeskPage(dlvPageDecl(LanStrings::of(currentLanguageCode())), parent), _deps(std::move(deps)),
      _strings(LanStrings::of(currentLanguageCode())) {
    setBar(rstScreenBar(this, _strings[QStringLiteral("deliveries")]));
    _scroll = deskScrollColumn(&_column);
    setContent(_scroll);

    connect(_deps.gateway, &RstGateway::changes, this, [this](const RstChange &) { load(); });
    // The content and the loader must be in place before refresh(), which starts the first read
    // through this loader.
    setLoader([this] { run(_deps.gateway->openDeliveries(), [this](const Json &answer) { return _show(answer); }); });
    refresh();
}

std::optional<QString> DeliveriesPage::failure() const {
    return failed() ? std::optional<QString>(failureLabel()->text()) : std::nullopt;
}

void DeliveriesPage::load() {
    reload(_deps.gateway->openDeliveries(), [this](const Json &answer) { return _show(answer); });
}

void DeliveriesPage::retry() { refresh(); }

// Rebuilds the cards before it returns, so they are ready when the base shows the content. The
// result is false for an empty list, which has nothing to show as content.
bool DeliveriesPage::_show(const Json &answer) {
    _list = RstOpenDelivery::listOf(answer);
    _redraw();
    return !_list.empty();
}

// Takes the stage from the list last read, not from the card. A uuid that isn't in the list does
// nothing, and the search ends at the first match, also when that order has no next stage.
void DeliveriesPage::advance(const QString &orderUuid) {
    for (const RstOpenDelivery &delivery : _list) {
        if (delivery.orderUuid != orderUuid) continue;
        const std::optional<RstDeliveryStage> next = rstNextDeliveryStage(delivery.stage);
        if (next) tasks()->start(_advance(orderUuid, *next), [] {});
        return;
    }
}

// The arguments are taken by value because the coroutine goes on after its caller has returned. An
// order at NEW sends its order_uuid with the status CONFIRMED.
QCoro::Task<void> DeliveriesPage::_advance(QString orderUuid, RstDeliveryStage next) {
    QPointer<DeliveriesPage> self = this;
    Json payload{{"order_uuid", orderUuid.toStdString()}, {"status", rstDeliveryStageText(next).toStdString()}};
    const QString command = QStringLiteral("UPDATE_DELIVERY_STATUS");
    QCoro::Task<bool> running = runDeskCommand(this, _deps.gateway, command, std::move(payload));
    co_await std::move(running);
    // The page may have been destroyed during the wait, so members are reached through self from
    // here on. The command's result isn't looked at: the list is read again and acted() is sent
    // either way.
    if (!self) co_return;
    self->load();
    emit self->acted();
}

void DeliveriesPage::_redraw() {
    deskDropCards(_cards);
    for (const RstOpenDelivery &delivery : _list) {
        QWidget *card = _card(delivery);
        // Inserting at count() - 1 keeps the column's last item below the cards: with three cards
        // and that item, count() is 4 and the next card goes to index 3.
        _column->insertWidget(_column->count() - 1, card);
        _cards.push_back(card);
    }
}

QWidget *DeliveriesPage::_card(const RstOpenDelivery &delivery) {
    const AppPalette &palette = AppColors::paletteOf(this);
    // Copied because the button's handler outlives this call, while the delivery itself goes when
    // the next answer replaces _list.
    const QString uuid = delivery.orderUuid;
    const QString &stage = delivery.stageText;
    auto *card = new DeskCard;
    card->setObjectName(QStringLiteral("dlvCard"));
    card->setProperty("uuid", uuid);
    card->setProperty("stage", stage);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(AppSpace::ml, AppSpace::m, AppSpace::ml, AppSpace::m);
    row->setSpacing(AppSpace::m);
    row->addWidget(new DlvNumberCircle(delivery.displayNumber), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpace::hair);
    QLabel *title = rstTextLabel(delivery.customerName + QStringLiteral(" · ") + delivery.customerMobile, TextSize::subtitle, true);
    title->setObjectName(QStringLiteral("dlvTitle"));
    texts->addWidget(title);
    // An address of nothing but spaces counts as none.
    const QString address = delivery.address.trimmed();
    QLabel *where = rstTextLabel(address.isEmpty() ? _strings[QStringLiteral("dlv_no_address")] : address, TextSize::body, false,
                              palette.textSecondary);
    where->setObjectName(QStringLiteral("dlvAddress"));
    texts->addWidget(where);
    // The stage's text is part of the string's key, so NEW is looked up as "dlv.NEW".
    QLabel *stageLabel = rstTextLabel(_strings[QStringLiteral("dlv.") + stage], TextSize::body, true, palette.accent);
    stageLabel->setObjectName(QStringLiteral("dlvStage"));
    texts->addWidget(stageLabel);
    row->addLayout(texts, 1);
    if (_deps.hub) {
        const bool assigned = delivery.hasDriver;
        auto *driver = new QToolButton;
        driver->setObjectName(QStringLiteral("dlvDriver"));
        driver->setProperty("assigned", assigned);
        driver->setAutoRaise(true);
        driver->setIcon(rstIcon(RstIcon::delivery, assigned ? palette.success : palette.textSecondary, 26));
        driver->setIconSize(QSize(26, 26));
        driver->setMinimumSize(44, 44);
        driver->setToolTip(_strings[QStringLiteral("dlv_driver")]);
        driver->setCursor(Qt::PointingHandCursor);
        QPointer<DeliveriesPage> self = this;
        connect(driver, &QToolButton::clicked, this, [self] {
            if (self) showRstMessage(self, self->_strings[QStringLiteral("dlv_no_drivers")], true);
        });
        row->addWidget(driver, 0, Qt::AlignVCenter);
    }
    QPointer<DeliveriesPage> self = this;
    auto *next = deskButton(_strings[QStringLiteral("dlv_next")], [self, uuid] {
        if (self) self->advance(uuid);
    });
    next->setObjectName(QStringLiteral("dlvNext"));
    next->setProperty("uuid", uuid);
    row->addWidget(next, 0, Qt::AlignVCenter);
    return card;
}

}  // namespace kelu
