#include "restaurant/domain/rst_settings_model.h"

#include "base/json/json_utils.h"
#include "restaurant/data/rst_json.h"

#include <QStringList>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace kelu {

using Json = nlohmann::ordered_json;

ServiceChargeConfig ServiceChargeConfig::fromJson(const Json &value) {
    const Json map = J::map(value);
    ServiceChargeConfig out;
    if (map.empty()) return out;
    std::string mode = J::string(jsonField(map, "mode"), "NONE");
    std::transform(mode.begin(), mode.end(), mode.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    out.mode = (mode == "PERCENT" || mode == "FIXED") ? mode : "NONE";
    out.value = std::max(0.0, J::number(jsonField(map, "value")));
    out.taxable = J::boolean(jsonField(map, "taxable"), true);
    auto types = map.find("order_types");
    if (types != map.end() && types->is_array() && !types->empty()) {
        out.orderTypes.clear();
        for (const Json &t : *types) out.orderTypes.push_back(J::string(t));
    }
    return out;
}

bool ServiceChargeConfig::appliesTo(const std::string &orderType) const {
    if (mode == "NONE" || !(value > 0)) return false;
    return std::find(orderTypes.begin(), orderTypes.end(), orderType) != orderTypes.end();
}

RstSettingsModel RstSettingsModel::fromMap(const Json &settings) {
    const Json map = J::map(settings);
    const auto at = [&](const char *key) -> const Json & {
        static const Json none;
        auto it = map.find(key);
        return it == map.end() ? none : *it;
    };
    RstSettingsModel m;
    const Json &types = at("order_types");
    if (types.is_array() && !types.empty()) {
        static const std::vector<std::string> known = {"DINE_IN", "TAKEAWAY", "DELIVERY", "COUNTER"};
        m.orderTypes.clear();
        for (const Json &t : types) {
            const std::string text = J::string(t);
            if (std::find(known.begin(), known.end(), text) != known.end()) m.orderTypes.push_back(text);
        }
    }
    m.serviceCharge = ServiceChargeConfig::fromJson(at("service_charge"));
    m.counterPaymentTiming = J::string(at("counter_payment_timing"), m.counterPaymentTiming);
    m.qrAcceptMode = J::string(at("qr_accept_mode"), m.qrAcceptMode);
    m.tableAfterClose = J::string(at("table_after_close"), m.tableAfterClose);
    m.dayStartTime = J::string(at("day_start_time"), m.dayStartTime);
    m.autoLockSeconds = J::integer(at("auto_lock_seconds"), 30);
    m.reservationWindowMinutes = J::integer(at("reservation_window_minutes"), 30);
    m.defaultStationId = J::intOrNull(at("default_station_id"));
    const Json lists = J::map(at("order_type_price_lists"));
    for (auto it = lists.begin(); it != lists.end(); ++it)
        if (auto id = J::intOrNull(it.value())) m.priceLists[it.key()] = *id;
    return m;
}

std::string RstSettingsModel::businessDay(const QDateTime &at) const {
    const QStringList parts = QString::fromStdString(dayStartTime).split(QLatin1Char(':'));
    bool ok = false;
    int hour = parts.value(0).toInt(&ok);
    if (!ok) hour = 0;
    int minute = parts.size() > 1 ? parts[1].toInt(&ok) : 0;
    if (parts.size() > 1 && !ok) minute = 0;
    QDateTime local = at.toLocalTime();
    const QDateTime start(local.date(), QTime(0, 0).addSecs(qint64(hour) * 3600 + qint64(minute) * 60),
                          Qt::LocalTime);
    if (local < start) local = local.addSecs(-86400);
    const QDate d = local.date();
    char text[32];
    std::snprintf(text, sizeof text, "%d-%02d-%02d", d.year(), d.month(), d.day());
    return text;
}

std::optional<std::int64_t> RstSettingsModel::priceListFor(const std::string &orderType) const {
    auto it = priceLists.find(orderType);
    if (it == priceLists.end()) return std::nullopt;
    return it->second;
}

bool RstSettingsModel::payBeforeKitchen(const std::string &orderType) const {
    return counterPaymentTiming == "BEFORE" && (orderType == "COUNTER" || orderType == "TAKEAWAY");
}

}  // namespace kelu
