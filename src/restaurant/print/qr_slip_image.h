// The slip printed for a table when QR ordering is limited to open sessions: the store's name,
// the table, an invitation to order from a phone, the QR code of the ordering link and the link
// written out. A fixed layout, printed as one raster picture.
#pragma once

#include "domain/printing/esc_pos.h"

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <string>

namespace kelu {

class QrSlipImage {
public:
    static nlohmann::ordered_json definition(const std::string &paperSize, const std::string &lang);
    QCoro::Task<kelu::EscPosBytes> render(std::string lang, std::string paper, std::string storeName,
                                          std::string tableLabel, std::string url) const;
};

}  // namespace kelu
