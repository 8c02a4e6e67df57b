/*
 * Runs the QR ordering tab: settings that save as they change, and a card with the ordering link
 * for each table. A change goes through update, pause or rotate, which do nothing while _busy is
 * set and otherwise start a coroutine on the tab's launcher. The coroutine marks the tab busy,
 * sends its request, reads the links again through RstSectionRead and then frees the controls; a
 * setting that fails to save skips that read and puts the switch and the mode back. Each answer
 * used lands in _links, from which _showLinks rebuilds the hub badge and the cards.
 */
#include "features/rst_settings/rst_qr_section.h"
#include "rst_kit/rst_label_ink.h"
#include "core/theme/app_style.h"

#include "base/json/json_utils.h"

#include "features/rst_settings/rst_section_read.h"
#include "features/rst_settings/rst_settings_parts.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/rst_colors.h"
#include "restaurant/domain/rst_format.h"
#include "presentation/kit/task_launcher.h"
#include "restaurant/domain/rst_general_settings.h"
#include "restaurant/domain/rst_json_readers.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_run.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

using J = RstJsonReaders;

// takeAt hands the item over, so it is deleted here. A widget is a separate object and goes by
// deleteLater, which lets a signal it is still sending finish. A nested layout is the item itself,
// so it is emptied before the delete.
void clearLayout(QLayout *layout) {
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) w->deleteLater();
        if (QLayout *inner = item->layout()) clearLayout(inner);
        delete item;
    }
}

}  // namespace

RstQrSection::RstQrSection(RstSettingsHost host, QWidget *parent) : RstSettingsSection(std::move(host), parent) {
    setObjectName(QStringLiteral("rstQrSection"));
    auto *card = new RstSettingsCard({}, {}, columnWidget());
    auto *switchRow = new QWidget;
    auto *switchLayout = new QHBoxLayout(switchRow);
    switchLayout->setContentsMargins(0, 0, 0, 0);
    _enabled = new QCheckBox(text("qr_enabled"));
    _enabled->setObjectName(QStringLiteral("rstQrEnabled"));
    // clicked comes only from the user, unlike toggled, so showing a stored value with setChecked
    // can't start a save.
    connect(_enabled, &QCheckBox::clicked, this, [this](bool on) { update(QStringLiteral("enabled"), on); });
    switchLayout->addWidget(_enabled);
    _hubBadgeHolder = new QWidget;
    auto *badgeLayout = new QHBoxLayout(_hubBadgeHolder);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    switchLayout->addWidget(_hubBadgeHolder);
    switchLayout->addStretch();
    card->add(switchRow);
    auto *grid = new RstFieldGrid(280);
    _accept = new QComboBox;
    _accept->setObjectName(QStringLiteral("rstQrAccept"));
    // The mode's code travels as item data and the label is translated, so what is saved doesn't
    // depend on the language.
    for (const char *mode : {"MANUAL", "AUTO_OPEN_TABLES", "AUTO_ALWAYS"})
        _accept->addItem(this->host().t()[QStringLiteral("accept.") + QString::fromLatin1(mode)], QString::fromLatin1(mode));
    connect(_accept, &QComboBox::activated, this, [this](int index) {
        const QString mode = _accept->itemData(index).toString();
        if (!mode.isEmpty()) update(QStringLiteral("accept_mode"), mode.toStdString());
    });
    grid->add(rstSettingsField(text("accept_mode"), _accept));
    _max = new QLineEdit;
    _max->setObjectName(QStringLiteral("rstQrMax"));
    // The pattern also accepts an empty field, which saveMax turns into null.
    _max->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), _max));
    _max->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _max->setLayoutDirection(Qt::LeftToRight);
    // editingFinished also comes when the field loses focus, so saveMax has to compare with the
    // stored text first.
    connect(_max, &QLineEdit::editingFinished, this, [this] { saveMax(); });
    grid->add(rstSettingsField(text("max_order"), _max, text("max_order_hint")));
    card->add(grid);
    column()->addWidget(card);
    column()->addWidget(rstSettingsHint(text("qr_hint")));
    column()->addWidget(rstSettingsHeading(text("qr_tables")));
    _cards = new QWidget;
    _cards->setObjectName(QStringLiteral("rstQrCards"));
    _cardsLayout = new QVBoxLayout(_cards);
    _cardsLayout->setContentsMargins(0, 0, 0, 0);
    // _cards must exist by now, since the read takes it as the list it shows or hides. The request
    // lambda runs again on every read, retries included.
    _read = new RstSectionRead(
        tasks(), _cards, text("links_load_failed"), text("retry"), QStringLiteral("rstQrLinks"),
        [this] { return this->host().api->get(QStringLiteral("/rst/qr/tokens")); },
        [this](const RstApiResult &result) {
            // A failed read is parsed as an empty object, so the links of an earlier read don't
            // stay behind in _links.
            _links = RstQrLinks::fromJson(result.ok() ? result.map() : Json::object());
            _showLinks();
        });
    column()->addWidget(_read);
    column()->addStretch();
    _showStored();
    _max->setText(QString::fromStdString(RstQrSettings::maxOrderText(jsonField(_qr(), "max_order_total"))));
    // With no answer yet this draws only the offline badge; the cards follow when the read started
    // below answers.
    _showLinks();
    _read->start();
}

bool RstQrSection::loaded() const { return _read->answered(); }

Json RstQrSection::_qr() const { return J::map(jsonField(this->host().settings(), "rst.qr")); }

// Puts the switch and the mode back to what the host holds, also after a failed save. The signals
// are blocked so that showing a value is not taken for a change. A mode that isn't in the box
// gives index -1, which leaves the box without a selection.
void RstQrSection::_showStored() {
    const Json qr = _qr();
    {
        const QSignalBlocker block(_enabled);
        _enabled->setChecked(J::boolean(jsonField(qr, "enabled")));
    }
    const QString mode = QString::fromStdString(RstQrSettings::acceptMode(jsonField(qr, "accept_mode")));
    const QSignalBlocker block(_accept);
    _accept->setCurrentIndex(_accept->findData(mode));
    _storedMode = mode;
}

// The links are drawn again without a new read because the cards also show area names, which come
// from the host's setup.
void RstQrSection::hostChanged(bool setupReplaced) {
    if (!setupReplaced) return;
    _showStored();
    _max->setText(QString::fromStdString(RstQrSettings::maxOrderText(jsonField(_qr(), "max_order_total"))));
    _showLinks();
}

// Finds the card buttons by object name, so the names here must match those given in _showLinks.
// Copy stays enabled, as it sends nothing.
void RstQrSection::_setBusy(bool on) {
    _busy = on;
    _enabled->setEnabled(!on);
    _accept->setEnabled(!on);
    for (QWidget *button : _cards->findChildren<QWidget *>(QStringLiteral("rstQrRotate"))) button->setEnabled(!on);
    for (QWidget *button : _cards->findChildren<QWidget *>(QStringLiteral("rstQrPause"))) button->setEnabled(!on);
}

QWidget *RstQrSection::cardOf(std::int64_t tableId) const {
    for (QWidget *card : _cards->findChildren<QWidget *>(QStringLiteral("rstQrCard")))
        if (card->property("tableId").toLongLong() == tableId) return card;
    return nullptr;
}

// Rebuilds everything from _links and the host's areas. It can run while the tab is busy, because
// the read after a change comes before _setBusy(false).
void RstQrSection::_showLinks() {
    clearLayout(_cardsLayout);
    // The holder's children include its layout, which must stay for the new badge, so only widgets
    // are removed. deleteLater leaves the child list unchanged during the loop.
    for (QObject *child : _hubBadgeHolder->children())
        if (child->isWidgetType()) child->deleteLater();
    const bool online = _links && _links->hubOnline;
    _hubBadgeHolder->layout()->addWidget(online ? new RstBadge(text("hub_online"), RstColor::green, _hubBadgeHolder)
                                                : new RstBadge(text("hub_offline"), RstColor::grey, _hubBadgeHolder));
    // The badge comes before this return, so the hub shows as offline even before the first
    // answer.
    if (!_links) return;
    const std::vector<RstQrLink> &tables = _links->tables;
    if (tables.empty()) {
        _cardsLayout->addWidget(new RstEmpty(text("no_tables")));
        return;
    }
    std::map<std::int64_t, QString> areaNames;
    const QString language = RstSettingsHost::language();
    for (const RstSetupArea &area : this->host().areas()) areaNames[area.id.value_or(0)] = area.name.in(language);
    const AppPalette &palette = AppColors::paletteOf(this);
    auto *grid = new RstFieldGrid(260, 5, 10);
    for (const RstQrLink &table : tables) {
        auto *card = new QFrame;
        card->setObjectName(QStringLiteral("rstQrCard"));
        card->setProperty("tableId", qint64(table.tableId));
        auto *layout = new QVBoxLayout(card);
        const bool paused = table.paused;
        auto *titleRow = new QHBoxLayout;
        // Table "12" in an area named "Terrace" becomes "12 · Terrace"; with an unknown or unnamed
        // area it stays "12".
        QString title = table.number;
        const auto area = areaNames.find(table.areaId);
        if (area != areaNames.end() && !area->second.isEmpty()) title += QStringLiteral(" · ") + area->second;
        auto *titleLabel = new QLabel;
        titleLabel->setObjectName(QStringLiteral("rstQrTitle"));
        // The type is set before the title is cut, because the 200 pixels are measured with the
        // label's font metrics. The tooltip keeps the full title.
        setRstType(titleLabel, TextSize::lead, TextWeight::bold, palette.text);
        titleLabel->setText(titleLabel->fontMetrics().elidedText(title, Qt::ElideRight, 200));
        titleLabel->setToolTip(title);
        titleRow->addWidget(titleLabel, 1);
        if (paused) titleRow->addWidget(new RstBadge(text("paused"), RstColor::amber, card));
        layout->addLayout(titleRow);
        auto *url = new QLabel(table.url);
        url->setObjectName(QStringLiteral("rstQrUrl"));
        url->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // An address reads from left to right even when the interface runs the other way.
        url->setLayoutDirection(Qt::LeftToRight);
        url->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        url->setWordWrap(true);
        AppStyle::setSize(url, TextSize::caption);
        setRstInk(url, palette.textSecondary);
        if (paused) {
            auto *faded = new QGraphicsOpacityEffect(url);
            faded->setOpacity(0.5);
            url->setGraphicsEffect(faded);
        }
        layout->addWidget(url);
        auto *buttons = new QHBoxLayout;
        auto *copyButton = new QToolButton;
        copyButton->setObjectName(QStringLiteral("rstQrCopy"));
        copyButton->setIcon(rstIcon(RstIcon::receiptLong, palette.accent, 20));
        copyButton->setToolTip(text("copy_link"));
        copyButton->setAutoRaise(true);
        // The lambda keeps its own copy of the table, here and for the other buttons, because the
        // loop's reference points into _links, which the next read replaces.
        connect(copyButton, &QToolButton::clicked, this, [this, table] { copy(table); });
        buttons->addWidget(copyButton);
        auto *rotateButton = new QToolButton;
        rotateButton->setObjectName(QStringLiteral("rstQrRotate"));
        rotateButton->setIcon(rstIcon(RstIcon::sync, palette.accent, 20));
        rotateButton->setToolTip(text("rotate"));
        rotateButton->setAutoRaise(true);
        // A button made during a change must start disabled, since _setBusy(true) ran before it
        // existed.
        rotateButton->setEnabled(!_busy);
        connect(rotateButton, &QToolButton::clicked, this, [this, table] { rotate(table); });
        buttons->addWidget(rotateButton);
        buttons->addStretch();
        auto *pauseButton = new QPushButton(paused ? text("resume") : text("pause"));
        pauseButton->setObjectName(QStringLiteral("rstQrPause"));
        pauseButton->setFlat(true);
        pauseButton->setEnabled(!_busy);
        connect(pauseButton, &QPushButton::clicked, this, [this, table] { pause(table); });
        buttons->addWidget(pauseButton);
        layout->addLayout(buttons);
        grid->add(card);
    }
    _cardsLayout->addWidget(grid);
}

// Saves only a real difference: with "50" stored, leaving the field at "50" sends nothing, "75"
// passes on the string "75", and an emptied field passes on null.
void RstQrSection::saveMax() {
    const QString typed = _max->text().trimmed();
    const QString stored = QString::fromStdString(RstQrSettings::maxOrderText(jsonField(_qr(), "max_order_total")));
    if (typed == stored) return;
    update(QStringLiteral("max_order_total"), typed.isEmpty() ? Json() : Json(typed.toStdString()));
}

void RstQrSection::update(const QString &key, Json value) {
    if (_busy) return;
    tasks()->start(_update(key, std::move(value)), [] {});
}

// Key and value are taken by value because the coroutine outlives the caller's references. The tab
// may be closed during either wait, so self is tested after each one before a member is touched.
QCoro::Task<void> RstQrSection::_update(QString key, Json value) {
    QPointer<RstQrSection> self = this;
    _setBusy(true);
    QCoro::Task<bool> saving = putSettings(RstQrSettings::body(key.toStdString(), std::move(value)));
    const bool saved = co_await std::move(saving);
    if (!self) co_return;
    if (saved) {
        // The tab stays busy until the links have been read again, so no second change starts from
        // old cards.
        RstSectionRead *links = self->_read;
        QCoro::Task<void> loading = links->read();
        co_await std::move(loading);
    } else {
        self->_showStored();
    }
    if (self) self->_setBusy(false);
}

void RstQrSection::pause(const RstQrLink &table) {
    if (_busy) return;
    tasks()->start(_pause(table), [] {});
}

// Takes the table by value: the reload can delete the button whose lambda holds the caller's copy.
QCoro::Task<void> RstQrSection::_pause(RstQrLink table) {
    QPointer<RstQrSection> self = this;
    _setBusy(true);
    const RstSettingsHost host = this->host();
    const QString path = QStringLiteral("/rst/qr/tokens/%1/pause").arg(table.tableId);
    // Sends the opposite of what the card showed: a paused table sends false and so resumes.
    const Json body{{"paused", !table.paused}};
    QCoro::Task<RstApiResult> asking = host.api->post(path, body, RstSettingsApi::newKey());
    const RstApiResult result = co_await std::move(asking);
    if (!self) co_return;
    host.check(self, result);
    // The links are read again after a failure too, so the cards follow the server rather than the
    // press.
    RstSectionRead *links = self->_read;
    QCoro::Task<void> loading = links->read();
    co_await std::move(loading);
    if (self) self->_setBusy(false);
}

void RstQrSection::rotate(const RstQrLink &table) {
    if (_busy) return;
    tasks()->start(_rotate(table), [] {});
}

// The question comes before _setBusy(true), so answering no leaves nothing to undo. The host is
// copied into the coroutine because it is still used after waits in which the tab may close.
QCoro::Task<void> RstQrSection::_rotate(RstQrLink table) {
    QPointer<RstQrSection> self = this;
    const RstSettingsHost host = this->host();
    QCoro::Task<bool> asking = host.confirm(this, host.text("rotate_confirm"), host.text("rotate"));
    const bool yes = co_await std::move(asking);
    if (!yes || !self) co_return;
    self->_setBusy(true);
    const QString path = QStringLiteral("/rst/qr/tokens/%1/rotate").arg(table.tableId);
    QCoro::Task<RstApiResult> sending = host.api->post(path, std::nullopt, RstSettingsApi::newKey());
    const RstApiResult result = co_await std::move(sending);
    if (!self) co_return;
    // The message appears only if the check passes, but the links are read again either way, so a
    // new address reaches the card.
    if (host.check(self, result)) showRstMessage(self, host.text("saved"));
    RstSectionRead *links = self->_read;
    QCoro::Task<void> loading = links->read();
    co_await std::move(loading);
    if (self) self->_setBusy(false);
}

void RstQrSection::copy(const RstQrLink &table) {
    QApplication::clipboard()->setText(table.url);
    showRstMessage(this, text("copied"));
}

}  // namespace kelu
