/*
 * Asks the cloud to enrol this device, checks the answer, then stores the result step by step: the
 * link's enrolment, the role, the enrolment mark and last the sign-out. Each step is awaited
 * before the next begins, so one that throws keeps the later ones from running, and the mark is
 * not set unless the secret and role were saved.
 */
#include "restaurant/lan/lan_cloud_enrollment.h"

#include "core/services/storage_service.h"
#include "data/network/api_client.h"
#include "data/services/lan_enrollment.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/lan/lan_device_link.h"

namespace kelu {

namespace LanEnrollment {

QCoro::Task<std::optional<QString>> enroll(LanEnrollmentServices services, LanDeviceLink &link) {
    using Json = nlohmann::ordered_json;
    const std::optional<QString> base = services.storage.baseUrl();
    if (!base || base->isEmpty()) co_return std::nullopt;
    ApiCallOptions options;
    options.withDevice = true;
    options.withCashier = true;
    const QString path = QStringLiteral("/hub/lan/enroll");
    QCoro::Task<ApiResponse> posting = services.api.post(*base, path, std::nullopt, options);
    const ApiResponse reply = co_await std::move(posting);
    if (reply.statusCode != 200) co_return std::nullopt;
    // A body that is not an object is replaced by null first, because value() throws on
    // non-objects.
    const Json data = J::map(reply.body.is_object() ? reply.body.value("data", Json()) : Json());
    const QString secret = QString::fromStdString(J::string(data.value("lan_secret", Json())));
    // Checked before the first save, so an answer without a secret leaves what was stored earlier
    // untouched.
    if (secret.isEmpty()) co_return std::nullopt;
    QString role = QString::fromStdString(J::string(data.value("device_role", Json())));
    if (role.isEmpty()) role = QStringLiteral("pos");
    const Json hub = J::map(data.value("hub", Json()));
    std::optional<QString> fingerprint;
    // Without a fingerprint in the answer this stays none and is passed on to the link as none.
    if (auto fp = J::stringOrNull(hub.value("fp", Json()))) fingerprint = QString::fromStdString(*fp);
    const QString tag = tenantTag(services.storage.subdomain().value_or(QString()));
    QCoro::Task<void> saving = link.saveEnrollment(fingerprint, secret, tag);
    co_await std::move(saving);
    QCoro::Task<void> storingRole = services.storage.saveDeviceRole(role);
    co_await std::move(storingRole);
    QCoro::Task<void> marking = services.storage.savePrefString(QString::fromLatin1(kEnrolledKey), QStringLiteral("1"));
    co_await std::move(marking);
    // The function may be empty, and then the cashier stays signed in.
    if (services.logout) {
        QCoro::Task<void> signingOut = services.logout();
        co_await std::move(signingOut);
    }
    co_return role;
}

}  // namespace LanEnrollment

}  // namespace kelu
