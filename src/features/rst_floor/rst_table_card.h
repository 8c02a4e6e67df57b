// RstTableCard: one table's card on the floor map. Its look is everything the card shows, read from
// the table, the texts and the palette: the status colour and icon, the number, the bell or flame,
// and the lines under the number (the status, the guests and the bill's total or the seats, the
// reservation due). Two equal looks draw the same pixels, so the map draws a card again only when
// its look changed. The painter draws a look into a card's rectangle: the content at its natural
// size, scaled down as a whole to fit.
#pragma once

#include "rst_kit/rst_icons.h"
#include "restaurant/rst_call_results.h"

#include "core/l10n/rst_strings.h"
#include "core/theme/app_palette.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRectF>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace kelu {

// " · HH:mm" of an ISO-8601 time in local time; "" when it does not read.
QString rstReservedTimeText(const QString &reservedAt);

struct RstTableCardLine {
    enum class Font { status, guests, money, seats, reservation };
    QString text;
    Font font = Font::status;
    QColor colour;

    bool operator==(const RstTableCardLine &) const = default;
};

struct RstTableCardLook {
    double width = 0;
    double height = 0;
    double radius = 0;
    QColor surface;
    QColor colour; // the status colour: the edge, and the fill at a strength by state
    QColor fill;
    RstIcon statusIcon = RstIcon::more;
    QString number;
    QColor numberColour;
    std::optional<RstIcon> mark; // the bell when something is ready, the flame while cooking
    QColor markColour;
    std::vector<RstTableCardLine> lines;

    bool operator==(const RstTableCardLook &) const = default;

    static RstTableCardLook of(const RstFloorTable &table, double width, double height, const QString &currency,
                               const RstStrings &strings, const AppPalette &palette);
};

class RstTableCardPainter {
public:
    explicit RstTableCardPainter(const QFont &base);

    // The card's rectangle in the painter's coordinates, unrotated.
    void paint(QPainter &p, const RstTableCardLook &look, const QRectF &card);

private:
    const QFont &_font(RstTableCardLine::Font font) const;
    // A status or kitchen mark, drawn once per icon and colour and kept.
    const QPixmap &_mark(RstIcon icon, const QColor &colour);

    QFont _number, _status, _guests, _money, _seats, _reservation;
    std::map<std::pair<int, QRgb>, QPixmap> _marks;
};

}  // namespace kelu
