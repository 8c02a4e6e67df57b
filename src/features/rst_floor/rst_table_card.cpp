/*
 * Turns one floor table into a card and paints it, in two steps. RstTableCardLook::of settles the
 * texts, colours, icons and corner radius from the table, palette and strings, with no drawing.
 * RstTableCardPainter::paint then needs just that look and a rectangle: it measures the content
 * with the painter's own fonts, works out one scale and draws everything around the card's centre.
 * The painter keeps its fonts and rendered icons between calls, so one instance can serve many
 * cards.
 */
#include "features/rst_floor/rst_table_card.h"

#include "features/rst_floor/rst_floor_font.h"

#include "rst_kit/table_status.h"

#include "core/theme/app_colors.h"
#include "core/theme/rst_colors.h"
#include "restaurant/domain/rst_format.h"
#include "restaurant/data/rst_json.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace kelu {

QString rstReservedTimeText(const QString &reservedAt) {
    // The string is wrapped as a JSON value because the shared date reader takes JSON. A time that
    // cannot be read gives an empty text, so the caller can append the result unchecked and the
    // line shows just the reservation's name.
    const std::optional<QDateTime> at = J::dateOrNull(nlohmann::ordered_json(reservedAt.toStdString()));
    if (!at || !at->isValid()) return QString();
    return QStringLiteral(" · ") + at->toLocalTime().toString(QStringLiteral("HH:mm"));
}

RstTableCardLook RstTableCardLook::of(const RstFloorTable &table, double width, double height, const QString &currency,
                                      const RstStrings &strings, const AppPalette &palette) {
    using Font = RstTableCardLine::Font;
    RstTableCardLook look;
    const bool withSession = table.sessionUuid.has_value();
    look.width = width;
    look.height = height;
    // Half the shorter side is the largest radius that fits: a round table of 120 by 90 gets 45,
    // which makes a pill, and an equal-sided one becomes a circle.
    look.radius = table.shape == RstTableShape::round ? std::min(width, height) / 2 : 16;
    look.surface = palette.surface;
    look.colour = tableStatusColor(table.status);
    look.fill = look.colour;
    // Busy outranks the session: a busy table gets 0.26 whether or not it has a session.
    look.fill.setAlphaF(table.busy() ? 0.26 : withSession ? 0.18 : 0.10);
    look.statusIcon = tableStatusIcon(table.status);
    look.number = table.number;
    look.numberColour = palette.text;
    // Ready is tested first, so a table with both ready items and items in the kitchen shows the
    // bell. Without a session neither flag has an effect.
    if (withSession && table.hasReady) {
        look.mark = RstIcon::bell;
        look.markColour = RstColor::green;
    } else if (withSession && table.inKitchen) {
        look.mark = RstIcon::restaurantMenu;
        look.markColour = RstColor::amber;
    }
    look.lines.push_back({strings.tableStatus(table.statusKey()), Font::status, AppColors::textFor(look.colour, palette)});
    if (withSession) {
        look.lines.push_back({QStringLiteral("%1 %2").arg(table.guestCount).arg(strings[QStringLiteral("guests")]),
                              Font::guests, palette.text});
        look.lines.push_back({QString::fromStdString(rstMoney(nlohmann::ordered_json(table.total), currency.toStdString())),
                              Font::money, palette.text});
    } else {
        look.lines.push_back({QStringLiteral("%1 %2").arg(table.capacity).arg(strings[QStringLiteral("guests")]),
                              Font::seats, palette.textSecondary});
    }
    // Independent of the session, so an occupied table that is also reserved carries four lines:
    // status, guests, money and reservation.
    if (table.reservationUuid)
        look.lines.push_back({table.reservationName + rstReservedTimeText(table.reservedAt), Font::reservation,
                              AppColors::textFor(RstColor::pink, palette)});
    return look;
}

// The fonts are derived from the base once, here; a later change of the base font needs a new
// painter.
RstTableCardPainter::RstTableCardPainter(const QFont &base)
    : _number(rstFloorFont(base, TextSize::headlineLarge, QFont::ExtraBold)), _status(rstFloorFont(base, TextSize::note, QFont::Bold)),
      _guests(rstFloorFont(base, TextSize::note, QFont::Normal)), _money(rstFloorFont(base, TextSize::heading, QFont::ExtraBold)),
      _seats(rstFloorFont(base, TextSize::caption, QFont::Normal)), _reservation(rstFloorFont(base, TextSize::caption, QFont::Bold)) {}

const QFont &RstTableCardPainter::_font(RstTableCardLine::Font font) const {
    switch (font) {
    case RstTableCardLine::Font::status: return _status;
    case RstTableCardLine::Font::guests: return _guests;
    case RstTableCardLine::Font::money: return _money;
    case RstTableCardLine::Font::seats: return _seats;
    case RstTableCardLine::Font::reservation: return _reservation;
    }
    return _status;
}

const QPixmap &RstTableCardPainter::_mark(RstIcon icon, const QColor &colour) {
    // Colour is part of the key because the pixmap is rendered already tinted. Entries are not
    // evicted here, so the cache grows with each new pair of icon and colour.
    const auto key = std::make_pair(static_cast<int>(icon), colour.rgba());
    auto found = _marks.find(key);
    if (found == _marks.end()) found = _marks.emplace(key, rstIconPixmap(icon, colour, 36)).first;
    return found->second;
}

void RstTableCardPainter::paint(QPainter &p, const RstTableCardLook &look, const QRectF &card) {
    p.save();
    const double radius = look.radius;
    p.setPen(Qt::NoPen);
    // The surface goes down first because the status fill is translucent and would otherwise let
    // whatever lies behind the card show through.
    p.setBrush(look.surface);
    p.drawRoundedRect(card.adjusted(1, 1, -1, -1), radius, radius);
    p.setBrush(look.fill);
    p.setPen(QPen(look.colour, 2));
    // The 2-wide pen is centred on the path, so the inset of 1 keeps the border's outer edge on
    // the card's bounds.
    p.drawRoundedRect(card.adjusted(1, 1, -1, -1), radius, radius);

    // The content at its natural size, then scaled down as a whole to fit.
    const QFontMetricsF numberMetrics(_number);
    const double iconSide = 18;
    const double numberW = numberMetrics.horizontalAdvance(look.number);
    const double headW = iconSide + 4 + numberW + (look.mark ? 4 + iconSide : 0);
    const double headH = std::max(iconSide, numberMetrics.height());
    double contentW = headW;
    double contentH = headH;
    // Heights are kept from the measuring pass so that the drawing pass below advances by the same
    // amounts that made up contentH.
    std::vector<double> lineHeights;
    lineHeights.reserve(look.lines.size());
    for (const RstTableCardLine &line : look.lines) {
        const QFontMetricsF m(_font(line.font));
        contentW = std::max(contentW, m.horizontalAdvance(line.text));
        lineHeights.push_back(m.height());
        contentH += 2 + m.height();
    }
    const QRectF inner = card.adjusted(8, 8, -8, -8);
    // The cap of 1.0 means content is never enlarged, and the lower bounds avoid dividing by zero.
    // A 116 by 96 card leaves 100 by 80 inside; content of 125 by 90 gives 0.8 and 0.89, so 0.8
    // applies to both axes.
    const double scale = std::min({1.0, inner.width() / std::max(contentW, 1.0), inner.height() / std::max(contentH, 1.0)});
    // Moving the origin to the centre before scaling keeps the content centred at any scale; from
    // here on, coordinates are in unscaled content units.
    p.translate(inner.center());
    p.scale(scale, scale);
    double y = -contentH / 2;
    double x = -headW / 2;
    p.drawPixmap(QRectF(x, y + (headH - iconSide) / 2, iconSide, iconSide).toRect(), _mark(look.statusIcon, look.colour));
    x += iconSide + 4;
    p.setFont(_number);
    p.setPen(look.numberColour);
    p.drawText(QRectF(x, y, numberW + 1, headH), Qt::AlignCenter, look.number);
    x += numberW + 4;
    if (look.mark)
        p.drawPixmap(QRectF(x, y + (headH - iconSide) / 2, iconSide, iconSide).toRect(), _mark(*look.mark, look.markColour));
    y += headH;
    for (std::size_t i = 0; i < look.lines.size(); ++i) {
        const RstTableCardLine &line = look.lines[i];
        y += 2;
        p.setFont(_font(line.font));
        p.setPen(line.colour);
        p.drawText(QRectF(-contentW / 2, y, contentW, lineHeights[i]), Qt::AlignCenter, line.text);
        y += lineHeights[i];
    }
    // Undoes the translation and scale as well as pen, brush and font, so the next card starts
    // from the caller's state.
    p.restore();
}

}  // namespace kelu
