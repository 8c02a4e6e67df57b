// The cloud's enrolment of this computer as a restaurant LAN device: the signed-in device asks
// the cloud, which answers with a LAN secret, the device's role and its hub's certificate
// fingerprint. The device can then pair with its hub without a code. The offline enrolment and
// the enrolment mark live beside the other services (data/services/lan_enrollment.h).
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace kelu {

class ApiClient;
class LanDeviceLink;
class StorageService;

struct LanEnrollmentServices {
    StorageService &storage;
    ApiClient &api;
    // Signs the cashier out once the device is enrolled.
    std::function<QCoro::Task<void>()> logout;
};

namespace LanEnrollment {

// The device's role, or none when the cloud did not enrol it (no base URL, an answer other than
// 200, or one without a LAN secret; then nothing is stored). A transport failure or a server
// error reaches the caller as ApiException.
QCoro::Task<std::optional<QString>> enroll(LanEnrollmentServices services, LanDeviceLink &link);

}  // namespace LanEnrollment

}  // namespace kelu
