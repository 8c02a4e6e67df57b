#include "features/rst_desk/rst_desk_parts.h"

#include "base/json/json_utils.h"
#include "core//i18n/current_language_code.h"
#include "core/l10n/lan_strings.h"
#include "core/l10n/rst_strings.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/data/rst_json.h"
#include "rst_kit/rst_run.h"

#include <QLabel>
#include <QPainter>

namespace kelu {

DeskCard::DeskCard(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("deskCard")); }

void DeskCard::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppPalette &palette = AppColors::paletteOf(this);
    p.setPen(palette.border);
    p.setBrush(palette.surface);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

QLabel *deskLabel(const QString &text, int px, bool bold, std::optional<QColor> colour) {
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    // The app's style sheet sets the labels' font: a text of its own size says so in its own.
    const QString shape = QStringLiteral("font-size: %1px; font-weight: %2;").arg(px).arg(bold ? 700 : 400);
    label->setStyleSheet(colour ? AppCss::text(*colour, shape) : shape);
    return label;
}

QLabel *deskChip(const QString &text, const QColor &fill) {
    auto *chip = new QLabel(text);
    chip->setObjectName(QStringLiteral("deskChip"));
    const QColor ink = AppColors::textFor(fill, AppColors::paletteOf(nullptr));
    chip->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 3px 10px; "
                                       "font-size: 13px; font-weight: 700;")
                            .arg(AppCss::color(fill), AppCss::color(ink)));
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

QLabel *deskCentred(const QString &text) {
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("deskCentred"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(AppCss::text(AppColors::paletteOf(nullptr).textSecondary, QStringLiteral("font-size: 16px;")));
    return label;
}

QString deskText(const nlohmann::ordered_json &map, const char *key) {
    return QString::fromStdString(J::string(jsonField(map, key)));
}

QCoro::Task<bool> runDeskCommand(QWidget *screen, ApprovingGateway *gateway, QString command,
                                 nlohmann::ordered_json payload, std::optional<std::int64_t> expectedVersion,
                                 QString idempotencyKey) {
    const QString code = currentLanguageCode();
    const LanStrings *lan = &LanStrings::of(code);
    RstAction action = [gateway, command, payload, expectedVersion](QString key) -> QCoro::Task<RstJson> {
        QCoro::Task<RstJson> sending = gateway->send(command, payload, expectedVersion, key);
        RstJson result = co_await std::move(sending);
        co_return result;
    };
    RstRefusalText words = [lan](const QString &refused) { return lan->error(refused); };
    QCoro::Task<std::optional<RstJson>> running =
        runRst(screen, RstStrings::of(code), std::move(action), std::move(idempotencyKey), std::move(words));
    const std::optional<RstJson> done = co_await std::move(running);
    co_return done.has_value();
}

}  // namespace kelu
