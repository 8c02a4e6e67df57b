// The kitchen ticket as a picture for raster printers: the lines of the text form drawn in an
// Arabic-capable font, sized from one unit u = width / 19.2 with a margin of 0.03 x width, then
// sent as ESC/POS raster bands.
#pragma once

#include "domain/printing/esc_pos.h"

#include <QImage>
#include <QString>
#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace kelu {

class KitchenTicketImageRenderer {
public:
    using Json = nlohmann::ordered_json;

    // One drawn line: a text, a divider or a gap.
    struct Line {
        std::optional<QString> text;
        double size = 0;  // font size in dots
        bool bold = false;
        bool centred = false;
        bool indented = false;
        bool divider = false;
        std::optional<double> gap;
    };

    KitchenTicketImageRenderer(int widthDots, QString fontFamily);

    double unit() const { return _width / 19.2; }
    double margin() const { return 0.03 * _width; }

    // `time`: "HH:mm" of the moment of printing.
    std::vector<Line> lines(const Json &ticket, const std::string &lang, bool reprint, const std::string &stationName,
                            const std::optional<std::string> &waiterName, const std::string &time) const;
    QImage renderImage(const Json &ticket, const std::string &lang, bool reprint, const std::string &stationName,
                       const std::optional<std::string> &waiterName, const std::string &time) const;
    // ESC @, the raster image, ESC d 3, GS V 1.
    QCoro::Task<kelu::EscPosBytes> render(Json ticket, std::string lang, bool reprint, std::string stationName,
                                          std::optional<std::string> waiterName, std::string time) const;

private:
    int _width;
    QString _family;
};

}  // namespace kelu
