/*
 * Shows the waiting requests from the tables as cards: orders to accept or reject, and calls to
 * acknowledge. Each answer fills _list, and redraw() builds the cards from it together with
 * _removed, the struck items, and _busy, the requests with a command running. Both are keyed by
 * the request's uuid and live outside the cards, so they survive the rebuilds caused by reads,
 * clicks and the timer. Accept, reject and acknowledge all end in _run(), which locks the request,
 * sends the command, unlocks it and reads the list again.
 */
#include "features/rst_desk/qr_inbox_page.h"

#include "core/theme/app_tokens.h"
#include "features/rst_desk/rst_desk_parts.h"

#include "core//i18n/current_language_code.h"
#include "core/l10n/lan_strings.h"
#include "core/theme/app_colors.h"
#include "restaurant/domain/rst_format.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/task_launcher.h"
#include "restaurant/approving_gateway.h"
#include "rst_kit/rst_big_button.h"
#include "rst_kit/rst_choice_sheet.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_screen_bar.h"
#include "rst_kit/rst_top_bar.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// Each word is sent as the reason and also forms the key of its label, such as
// "reason.UNAVAILABLE", so a new entry needs a string of that name. The choices appear in this
// order.
constexpr const char *kRejectReasons[] = {"UNAVAILABLE", "KITCHEN_CLOSED", "WRONG_TABLE"};

DeskPageDecl qrPageDecl(const LanStrings &strings) {
    return deskListDecl(QStringLiteral("rstQrInboxScreen"), QStringLiteral("qr"), strings[QStringLiteral("incoming_empty")],
                        strings[QStringLiteral("incoming_load_failed")]);
}

}  // namespace

// _language is kept beside the strings so that the items' names and options are shown in the
// language of the labels, as it was when the page was built.
QrInboxPage::QrInboxPage(RstDeskDeps deps, QWidget *parent)
    : DeskPage(qrPageDecl(LanStrings::of(currentLanguageCode())), parent), _deps(std::move(deps)),
      _strings(LanStrings::of(currentLanguageCode())), _language(currentLanguageCode()) {
    setBar(rstScreenBar(this, _strings[QStringLiteral("incoming")]));
    _scroll = deskScrollColumn(&_column);
    setContent(_scroll);
    connect(_deps.gateway, &RstGateway::changes, this, [this](const RstChange &) { load(); });
    _ticker = new QTimer(this);
    _ticker->setInterval(kRedrawMs);
    // The ages are worked out while the cards are built, so the timer rebuilds them to let the
    // seconds run on without a new read.
    connect(_ticker, &QTimer::timeout, this, &QrInboxPage::redraw);
    _ticker->start();
    setLoader([this] { run(_deps.gateway->pendingQrRequests(), [this](const Json &answer) { return _show(answer); }); });
    refresh();
}

// Gives a copy, and an empty one for an unknown request, without adding an entry to the map.
std::vector<std::int64_t> QrInboxPage::struck(const QString &uuid) const {
    const auto found = _removed.find(uuid);
    return found == _removed.end() ? std::vector<std::int64_t>() : found->second;
}

// The age in whole seconds: received at 12:00:10 and now 12:01:00 gives 50. A time of receipt
// ahead of the current time would be negative and counts as 0, as does a missing one.
int QrInboxPage::ageOf(const RstPendingQrRequest &request) const {
    if (!request.receivedAt) return 0;
    return int(std::max<qint64>(0, request.receivedAt->secsTo(_deps.currentTime())));
}

nlohmann::ordered_json QrInboxPage::acceptPayload(const QString &uuid) const {
    Json payload{{"qr_request_uuid", uuid.toStdString()}};
    const std::vector<std::int64_t> removed = struck(uuid);
    // "edits" is left out when nothing is struck. With the items 5 and 9 struck it holds
    // remove_item_ids with [5, 9].
    if (!removed.empty()) payload["edits"] = Json{{"remove_item_ids", removed}};
    return payload;
}

void QrInboxPage::load() {
    reload(_deps.gateway->pendingQrRequests(), [this](const Json &answer) { return _show(answer); });
}

bool QrInboxPage::_show(const Json &answer) {
    _list = RstPendingQrRequest::listOf(answer);
    redraw();
    return !_list.empty();
}

// A local mark that isn't sent until the order is accepted. Toggling 5 in [5, 9] leaves [9], and
// toggling it again gives [9, 5].
void QrInboxPage::toggleItem(const QString &uuid, std::int64_t itemId) {
    std::vector<std::int64_t> &removed = _removed[uuid];
    const auto found = std::find(removed.begin(), removed.end(), itemId);
    if (found != removed.end()) removed.erase(found);
    else removed.push_back(itemId);
    redraw();
}

void QrInboxPage::accept(const QString &uuid) {
    for (const RstPendingQrRequest &request : _list) {
        if (request.uuid != uuid) continue;
        // Compares counts: with three items, two struck pass and three stop here. The accept
        // button is disabled by the same comparison in _card(), so the two must be changed
        // together.
        if (struck(uuid).size() >= request.items.size()) return;  // nothing would be left to order
        tasks()->start(_run(uuid, QStringLiteral("ACCEPT_QR_REQUEST"), acceptPayload(uuid)), [] {});
        return;
    }
}

void QrInboxPage::reject(const QString &uuid) {
    // Checked here as well as in _run(), so that a busy request doesn't even open the question.
    if (!busy(uuid)) tasks()->start(_askAndReject(uuid), [] {});
}

void QrInboxPage::acknowledge(const QString &uuid) {
    Json payload{{"call_uuid", uuid.toStdString()}};
    tasks()->start(_run(uuid, QStringLiteral("ACK_WAITER_CALL"), std::move(payload)), [] {});
}

QCoro::Task<void> QrInboxPage::_askAndReject(QString uuid) {
    QPointer<QrInboxPage> self = this;
    std::vector<RstChoiceSheet::Choice> choices;
    for (const char *reason : kRejectReasons)
        choices.push_back({QString::fromLatin1(reason), _strings[QStringLiteral("reason.") + QLatin1String(reason)], std::nullopt});
    const QString title = _strings[QStringLiteral("reject_why")];
    QCoro::Task<std::optional<QString>> asking = askChoice(this, title, std::move(choices));
    // The sheet can stay open for long. Closing it without a choice sends nothing, and the page
    // may be gone by then.
    const std::optional<QString> reason = co_await std::move(asking);
    if (!self || !reason) co_return;
    Json payload{{"qr_request_uuid", uuid.toStdString()}, {"reason", reason->toStdString()}};
    const QString command = QStringLiteral("REJECT_QR_REQUEST");
    // _run() tests the lock again, as another command for this request may have started while the
    // sheet was open.
    QCoro::Task<void> running = _run(uuid, command, std::move(payload));
    co_await std::move(running);
}

// The arguments are values because the coroutine outlives the call that started it.
QCoro::Task<void> QrInboxPage::_run(QString uuid, QString command, Json payload) {
    if (busy(uuid)) co_return;  // one command at a time for a request
    QPointer<QrInboxPage> self = this;
    // The lock is set before the first wait, so a second click finds the request busy; the redraw
    // then disables its buttons.
    _busy.insert(uuid);
    redraw();
    QCoro::Task<bool> running = runDeskCommand(this, _deps.gateway, std::move(command), std::move(payload));
    co_await std::move(running);
    if (!self) co_return;
    // Unlocked and redrawn before the read, so the buttons work again even if that read fails.
    // This happens whatever the command's result was.
    self->_busy.erase(uuid);
    self->redraw();
    self->load();
    emit self->acted();
}

void QrInboxPage::redraw() {
    deskDropCards(_cards);
    for (const RstPendingQrRequest &request : _list) {
        QWidget *card = _card(request);
        // Goes in before the column's last item, which therefore stays under the cards.
        _column->insertWidget(_column->count() - 1, card);
        _cards.push_back(card);
    }
}

QWidget *QrInboxPage::_card(const RstPendingQrRequest &request) {
    const AppPalette &palette = AppColors::paletteOf(this);
    const QString uuid = request.uuid;
    const bool order = request.isOrder();
    // Adds an empty entry for a new request and leaves the marks of a known one alone.
    _removed.try_emplace(uuid);
    auto *card = new DeskCard;
    card->setObjectName(QStringLiteral("qrCard"));
    card->setProperty("uuid", uuid);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(AppSpace::l, AppSpace::m, AppSpace::l, AppSpace::m);
    column->setSpacing(AppSpace::s);

    auto *head = new QHBoxLayout;
    head->setSpacing(AppSpace::sm);
    auto *icon = new QLabel;
    icon->setPixmap(rstIconPixmap(order ? RstIcon::qrCode : RstIcon::bell, palette.accent, 24));
    head->addWidget(icon);
    QString title = _strings[QStringLiteral("table")] + QLatin1Char(' ') + request.table;
    if (!order) title += QStringLiteral(" — ") + _strings[QStringLiteral("call.") + request.kindText];
    QLabel *titleLabel = rstTextLabel(title, TextSize::heading, true);
    titleLabel->setObjectName(QStringLiteral("qrTitle"));
    head->addWidget(titleLabel, 1);
    const int age = ageOf(request);
    QLabel *ageLabel = rstTextLabel(QString::number(age) + QLatin1Char(' ') + _strings[QStringLiteral("seconds")], TextSize::body, true,
                                 age > kOldSeconds ? palette.error : palette.textSecondary);
    ageLabel->setObjectName(QStringLiteral("qrAge"));
    // Strictly more than kOldSeconds counts as old, for the property and for the colour alike; an
    // age equal to it doesn't.
    ageLabel->setProperty("old", age > kOldSeconds);
    ageLabel->setWordWrap(false);
    head->addWidget(ageLabel);
    column->addLayout(head);

    const bool isBusy = busy(uuid);
    QPointer<QrInboxPage> self = this;
    // A call has no items to choose from, so its card ends here with a single button that
    // acknowledges it.
    if (!order) {
        auto *done = deskButton(_strings[QStringLiteral("done")], [self, uuid] {
            if (self) self->acknowledge(uuid);
        });
        done->setObjectName(QStringLiteral("qrDone"));
        done->setEnabled(!isBusy);
        column->addWidget(done);
        return card;
    }
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setObjectName(QStringLiteral("qrItemsRule"));
    column->addWidget(line);
    for (const RstQrOrderItem &item : request.items) column->addWidget(_item(uuid, item));
    if (!request.note.trimmed().isEmpty()) column->addWidget(rstTextLabel(request.note, TextSize::body, false, palette.warning));

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(AppSpace::sm);
    auto *reject = deskButton(_strings[QStringLiteral("reject")], [self, uuid] {
        if (self) self->reject(uuid);
    }, std::nullopt, palette.error, true);
    reject->setObjectName(QStringLiteral("qrReject"));
    reject->setEnabled(!isBusy);
    auto *accept = new DialogActionButton(_strings[QStringLiteral("accept")], [self, uuid] {
        if (self) self->accept(uuid);
    }, DialogActionKind::success, QIcon(), isBusy);
    accept->setObjectName(QStringLiteral("qrAccept"));
    accept->setMinimumHeight(56);
    // Set after the constructor because it adds a rule to the busy state: an order with each of
    // its items struck can't be accepted, while reject stays available.
    accept->setEnabled(!isBusy && struck(uuid).size() < request.items.size());
    buttons->addWidget(reject, 1);
    buttons->addWidget(accept, 2);
    column->addLayout(buttons);
    return card;
}

QWidget *QrInboxPage::_item(const QString &uuid, const RstQrOrderItem &item) {
    const AppPalette &palette = AppColors::paletteOf(this);
    const std::int64_t id = item.id;
    const std::vector<std::int64_t> removed = struck(uuid);
    // Decides the look of the whole row: a struck item is faint and its button offers to bring it
    // back.
    const bool out = std::find(removed.begin(), removed.end(), id) != removed.end();
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("qrItem"));
    row->setProperty("itemId", qlonglong(id));
    row->setProperty("struck", out);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, AppSpace::hair, 0, AppSpace::hair);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpace::hair);
    const QString name = item.name.in(_language);
    const QString qty = QString::fromStdString(rstQtyText(Json(item.qty)));
    QLabel *first = rstTextLabel(qty + QStringLiteral("× ") + name, TextSize::lead, true);
    first->setObjectName(QStringLiteral("qrItemName"));
    texts->addWidget(first);
    QStringList options;
    for (const RstLocalText &option : item.options) {
        const QString label = option.in(_language);
        // Options without a text in this language are skipped, so the joined line has no stray
        // separators.
        if (!label.trimmed().isEmpty()) options << label;
    }
    if (!options.isEmpty()) texts->addWidget(rstTextLabel(options.join(QStringLiteral(" · ")), TextSize::note, false, palette.textSecondary));
    if (!item.note.trimmed().isEmpty()) texts->addWidget(rstTextLabel(item.note, TextSize::note, false, palette.warning));
    line->addLayout(texts, 1);
    auto *strike = new QToolButton;
    strike->setObjectName(QStringLiteral("qrStrike"));
    strike->setAutoRaise(true);
    strike->setToolTip(_strings[QStringLiteral("remove")]);
    strike->setIcon(rstIcon(out ? RstIcon::replay : RstIcon::close, palette.textSecondary, 22));
    strike->setIconSize(QSize(22, 22));
    strike->setMinimumSize(40, 40);
    strike->setCursor(Qt::PointingHandCursor);
    QPointer<QrInboxPage> self = this;
    // The ids are captured by value, since the item belongs to a list that the next answer
    // replaces.
    connect(strike, &QToolButton::clicked, this, [self, uuid, id] {
        if (self) self->toggleItem(uuid, id);
    });
    line->addWidget(strike, 0, Qt::AlignVCenter);
    if (out) {
        // The effect covers the row with its button, which stays clickable. The row takes
        // ownership, and an item that isn't struck gets no effect at all.
        auto *faint = new QGraphicsOpacityEffect(row);
        faint->setOpacity(0.35);
        row->setGraphicsEffect(faint);
    }
    return row;
}

}  // namespace kelu
