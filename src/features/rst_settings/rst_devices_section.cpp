/*
 * Reads the paired devices through the settings API and draws one card for each, with a single
 * button that revokes an active device or deletes a revoked one. RstSectionRead runs the read and
 * passes its answer to a callback that stores the list and calls _show(), which rebuilds the
 * cards. Both button actions end in _change(), which asks first, sends the call and then runs the
 * same read again, so the cards follow the server's answer and are not edited in place. The _busy
 * flag spans the call and that second read, and keeps the card buttons disabled meanwhile.
 */
#include "features/rst_settings/rst_devices_section.h"
#include "core/theme/app_tokens.h"
#include "rst_kit/rst_label_ink.h"
#include "core/theme/app_style.h"

#include "base/json/json_utils.h"

#include "features/rst_settings/rst_section_read.h"
#include "features/rst_settings/rst_settings_parts.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/rst_colors.h"
#include "presentation/kit/task_launcher.h"
#include "restaurant/domain/rst_json_readers.h"
#include "restaurant/rst_call_results.h"
#include "rst_kit/rst_icons.h"

#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

using J = RstJsonReaders;

QString deviceText(const Json &value) { return QString::fromStdString(J::string(value)); }

// A role outside the three named ones falls to the till icon, so an unfamiliar role still gets a
// picture.
RstIcon roleIcon(const QString &role) {
    switch (rstDeviceRoleOf(role)) {
    case RstDeviceRole::waiter: return RstIcon::people;
    case RstDeviceRole::kds: return RstIcon::restaurantMenu;
    case RstDeviceRole::queueDisplay: return RstIcon::devices;
    default: return RstIcon::pointOfSale;
    }
}

}  // namespace

// Sets up the list and its read, with the request and the handling of its answer as two callbacks.
// The list layout must exist before the read starts, because the answer's callback ends in
// _show(), which fills it.
RstDevicesSection::RstDevicesSection(RstSettingsHost host, QWidget *parent) : RstSettingsSection(std::move(host), parent) {
    setObjectName(QStringLiteral("rstDevicesSection"));
    column()->addWidget(rstSettingsHint(text("devices_hint")));
    auto *list = new QWidget;
    _list = new QVBoxLayout(list);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(AppSpace::sm);
    _read = new RstSectionRead(
        tasks(), list, text("devices_load_failed"), text("retry"), QStringLiteral("rstDevices"),
        [this] { return this->host().api->get(QStringLiteral("/rst/devices")); },
        [this](const RstApiResult &result) {
            // A failed read stores an empty array, so _devices holds a value after any answer and
            // _show() can use it without a check.
            _devices = result.ok() ? result.list() : Json::array();
            _show();
        });
    column()->addWidget(_read);
    column()->addStretch();
    _read->start();
}

bool RstDevicesSection::loaded() const { return _read->answered(); }

// Tries the form with milliseconds first, then the plain ISO form. On a machine at UTC+3,
// "2024-03-05T10:15:00.250Z" becomes "2024-03-05 13:15".
QString RstDevicesSection::when(const Json &value) {
    const QString text = deviceText(value);
    const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    const QDateTime parsed = at.isValid() ? at : QDateTime::fromString(text, Qt::ISODate);
    if (text.isEmpty() || !parsed.isValid()) return QStringLiteral("—");
    return parsed.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

std::optional<QString> RstDevicesSection::devicePath(const Json &device, const QString &tail) {
    const QString uuid = deviceText(jsonField(device, "device_uuid"));
    if (uuid.trimmed().isEmpty()) return std::nullopt;
    // Encoding keeps the uuid within one path segment: "a/b" with the tail "/revoke" gives
    // "/rst/devices/a%2Fb/revoke". The encoded bytes are plain ASCII, so reading them as Latin-1
    // loses nothing.
    return QStringLiteral("/rst/devices/") + QString::fromLatin1(QUrl::toPercentEncoding(uuid)) + tail;
}

// Finds a card by the object name and uuid property that _show() sets, so those must change
// together. The first match wins, and null means no card has that uuid.
QWidget *RstDevicesSection::cardOf(const QString &uuid) const {
    for (QWidget *card : findChildren<QWidget *>(QStringLiteral("rstDeviceCard")))
        if (card->property("uuid").toString() == uuid) return card;
    return nullptr;
}

void RstDevicesSection::reload() { _read->start(); }

// Reaches the buttons that exist now; cards built later while busy take their state from _busy in
// _show().
void RstDevicesSection::_setBusy(bool on) {
    _busy = on;
    for (QWidget *button : findChildren<QWidget *>(QStringLiteral("rstDeviceAction"))) button->setEnabled(!on);
}

// Drops the old cards and builds new ones, so card pointers held from before a read are no longer
// valid after it. It needs _devices to be set, which the read's callback does just before calling
// it.
void RstDevicesSection::_show() {
    clearList(_list);
    if (_devices->empty()) {
        _list->addWidget(new RstEmpty(text("no_devices")));
        return;
    }
    const AppPalette &palette = AppColors::paletteOf(this);
    for (const Json &device : *_devices) {
        const QString uuid = deviceText(jsonField(device, "device_uuid"));
        const QString name = deviceText(jsonField(device, "name"));
        const QString platform = deviceText(jsonField(device, "platform"));
        // A device with no role text is shown as "pos", for the icon and the role label alike.
        const QString role = deviceText(jsonField(device, "device_role")).isEmpty() ? QStringLiteral("pos")
                                                                                   : deviceText(jsonField(device, "device_role"));
        // What revoked_at contains does not matter: a value other than null marks the device as
        // revoked, which decides the badge, the button and the fading.
        const bool revoked = !jsonField(device, "revoked_at").is_null();
        auto *card = new QFrame;
        card->setObjectName(QStringLiteral("rstDeviceCard"));
        card->setProperty("uuid", uuid);
        auto *layout = new QVBoxLayout(card);
        auto *top = new QHBoxLayout;
        auto *icon = new QLabel;
        icon->setPixmap(rstIconPixmap(roleIcon(role), palette.accent, 28));
        top->addWidget(icon);
        auto *names = new QVBoxLayout;
        auto *title = new QLabel(name.isEmpty() ? uuid : name);
        title->setObjectName(QStringLiteral("rstDeviceName"));
        setRstType(title, TextSize::subtitle, TextWeight::bold, palette.text);
        names->addWidget(title);
        auto *sub = new QLabel((platform.isEmpty() ? QString() : platform + QStringLiteral(" · ")) + uuid);
        sub->setObjectName(QStringLiteral("rstDeviceLine"));
        // Platform and uuid read left to right, so the line keeps its order and alignment in a
        // right-to-left interface too.
        sub->setLayoutDirection(Qt::LeftToRight);
        sub->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        AppStyle::setSize(sub, TextSize::caption);
        setRstInk(sub, palette.textSecondary);
        names->addWidget(sub);
        top->addLayout(names, 1);
        top->addWidget(revoked ? new RstBadge(text("revoked"), RstColor::grey, card)
                               : new RstBadge(text("active_device"), RstColor::green, card),
                       0, Qt::AlignTop);
        layout->addLayout(top);
        const bool byCode = rstPairingWayOf(deviceText(jsonField(device, "paired_via"))) == RstPairingWay::code;
        const QString via = byCode ? text("paired_code") : text("paired_cloud");
        // The facts label is rich text, so the value is escaped; a "<" in it would otherwise be
        // read as markup. The label text goes in unescaped.
        const auto pair = [](const QString &label, const QString &value) {
            return label + QStringLiteral(": <b>") + value.toHtmlEscaped() + QStringLiteral("</b>");
        };
        auto *facts = new QLabel(pair(text("device_role"), this->host().t()[QStringLiteral("role.") + role]) + QStringLiteral(" &nbsp;&nbsp; ") +
                                 pair(text("paired_via"), via) + QStringLiteral(" &nbsp;&nbsp; ") +
                                 pair(text("last_seen"), when(jsonField(device, "last_seen_at"))));
        facts->setObjectName(QStringLiteral("rstDeviceFacts"));
        facts->setTextFormat(Qt::RichText);
        facts->setWordWrap(true);
        facts->setStyleSheet(AppCss::text(palette.textSecondary, QStringLiteral("font-size: 12.5px;")));
        layout->addWidget(facts);
        auto *actions = new QHBoxLayout;
        actions->addStretch();
        auto *button = new QPushButton(rstIcon(revoked ? RstIcon::cancel : RstIcon::block, RstColor::red, 18),
                                       revoked ? text("delete_device") : text("revoke_device"));
        button->setObjectName(QStringLiteral("rstDeviceAction"));
        button->setProperty("revoked", revoked);
        // _change() reads the list again while busy, so new cards must start disabled until it
        // clears the flag.
        button->setEnabled(!_busy);
        // The device is copied into the handler because the next read replaces the stored list.
        connect(button, &QPushButton::clicked, this, [this, device, revoked] {
            if (revoked) remove(device);
            else revoke(device);
        });
        actions->addWidget(button);
        layout->addLayout(actions);
        // A revoked device's card is drawn faded; its badge and button keep full strength.
        if (revoked) {
            for (QWidget *part : std::initializer_list<QWidget *>{icon, title, sub, facts}) {
                // Each part needs its own effect, since a graphics effect belongs to one widget at
                // a time and the widget takes ownership of it.
                auto *faded = new QGraphicsOpacityEffect(part);
                faded->setOpacity(0.65);
                part->setGraphicsEffect(faded);
            }
        }
        _list->addWidget(card);
    }
}

// Ignored while another change is being sent or its list read again; remove() holds to the same
// rule.
void RstDevicesSection::revoke(const Json &device) {
    if (_busy) return;
    tasks()->start(_change(device, true), [] {});
}

void RstDevicesSection::remove(const Json &device) {
    if (_busy) return;
    tasks()->start(_change(device, false), [] {});
}

// Takes the device by value because the coroutine outlives the click and the list entry. Each wait
// is followed by a check that the section still exists before it is used again.
QCoro::Task<void> RstDevicesSection::_change(Json device, bool revoking) {
    QPointer<RstDevicesSection> self = this;
    const RstSettingsHost host = this->host();
    const QString message = host.text(revoking ? "revoke_device_confirm" : "delete_device_confirm");
    const QString action = host.text(revoking ? "revoke_device" : "delete_device");
    QCoro::Task<bool> asking = host.confirm(this, message, action);
    const bool yes = co_await std::move(asking);
    // A declined question ends here, before the busy flag is set, so the buttons stay as they
    // were.
    if (!yes || !self) co_return;
    const std::optional<QString> path = devicePath(device, revoking ? QStringLiteral("/revoke") : QString());
    if (!path) {
        // A device without a uuid has no path to call, so a made-up failed result goes through
        // host.check(), the same way as a server's refusal.
        RstApiResult refused;
        refused.error = host.text("err_generic");
        host.check(self, refused);
        co_return;
    }
    self->_setBusy(true);
    RstApiResult result;
    // Revoking is a POST without a body and carries a fresh key; deleting names the record in its
    // path and carries no key.
    if (revoking) {
        QCoro::Task<RstApiResult> sending = host.api->post(*path, std::nullopt, RstSettingsApi::newKey());
        result = co_await std::move(sending);
    } else {
        QCoro::Task<RstApiResult> sending = host.api->del(*path);
        result = co_await std::move(sending);
    }
    if (!self) co_return;
    host.check(self, result);
    RstSectionRead *devices = self->_read;
    // The list is read again even when the call failed, since the device may have changed on the
    // server all the same. Waiting for it here keeps the buttons disabled until the new cards are
    // in place.
    QCoro::Task<void> loading = devices->read();
    co_await std::move(loading);
    if (self) self->_setBusy(false);
}

}  // namespace kelu
