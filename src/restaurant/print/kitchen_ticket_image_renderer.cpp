/*
 * Draws a kitchen ticket as one picture and turns it into printer bytes. The ticket content first
 * becomes a flat list of texts, dividers and gaps, and a measuring pass then lays out each text
 * and adds up the height, so that the image can be created at its exact size. A second pass walks
 * the same list with the same step sizes and paints it. The picture is finally reduced to
 * monochrome and sent as a raster block. All sizes are multiples of one unit taken from the paper
 * width, so narrow and wide paper share the same proportions.
 */
#include "restaurant/print/kitchen_ticket_image_renderer.h"

#include "data/services/printing/image_to_monochrome.h"
#include "data/services/printing/print_fonts.h"
#include "restaurant/print/kitchen_ticket_content.h"

#include <QPainter>
#include <QPen>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>
#include <memory>

namespace kelu {

namespace {

// One text line laid out at its size, wrapped within `width`, 1.25 x size per line.
struct LaidOut {
    // Held by pointer because a QTextLayout can be neither copied nor moved, while LaidOut must
    // move into the vector of laid out texts. It stays null for dividers and gaps.
    std::unique_ptr<QTextLayout> layout;
    double height = 0;
    // The width the glyphs of each wrapped line really take, by line index; centring and right
    // alignment are computed from it.
    std::vector<double> lineWidths;
};

// Wraps the text to `width` and stacks the lines in boxes of 1.25 x size. With size 36 each box is
// 45 dots high, so a text that wraps to two lines is 90 high.
LaidOut layOut(const QString &text, const QString &family, double size, bool bold, bool rtl, double width) {
    kelu::PrintFonts::ensureLoaded();
    QFont font(family);
    // Pixel sizes are whole numbers in Qt and must be above zero, hence the rounding and the floor
    // of 1.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setWeight(QFont::Weight(bold ? 700 : 600));
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    LaidOut out;
    out.layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // AlignAbsolute keeps Qt from mirroring the alignment in right-to-left text. Each line stays
    // at the left of its box, and renderImage alone decides where it goes on the paper.
    option.setAlignment(Qt::AlignAbsolute | Qt::AlignLeft);
    // A word wider than the line is broken inside rather than running off the paper.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    out.layout->setTextOption(option);
    const double lineHeight = 1.25 * size;
    out.layout->beginLayout();
    int count = 0;
    for (;;) {
        QTextLine line = out.layout->createLine();
        if (!line.isValid()) break;
        line.setLineWidth(std::max(1.0, width));
        // Centres the font's own line height in the fixed box, so the spacing depends on the size
        // alone and not on the font's metrics.
        line.setPosition(QPointF(0, count * lineHeight + (lineHeight - line.height()) / 2));
        ++count;
    }
    out.layout->endLayout();
    // Natural widths are read rather than the line widths, which were all set to the full
    // available width above.
    for (int i = 0; i < out.layout->lineCount(); ++i) out.lineWidths.push_back(out.layout->lineAt(i).naturalTextWidth());
    // At least one box is counted, so an empty text still takes up a line.
    out.height = std::max(1, count) * lineHeight;
    return out;
}

}  // namespace

KitchenTicketImageRenderer::KitchenTicketImageRenderer(int widthDots, QString fontFamily)
    : _width(widthDots), _family(std::move(fontFamily)) {}

// Builds the list that both passes of renderImage walk. The order of the calls below is the order
// on the paper, from the station name down to the repeated cancel banner.
std::vector<KitchenTicketImageRenderer::Line> KitchenTicketImageRenderer::lines(
    const Json &ticket, const std::string &lang, bool reprint, const std::string &stationName,
    const std::optional<std::string> &waiterName, const std::string &time) const {
    const double u = unit();
    const KitchenTicketContent c = KitchenTicketText::content(ticket, lang, reprint, waiterName, time);
    std::vector<Line> out;
    const auto text = [&out](const std::string &t, double size, bool bold, bool centred, bool indented) {
        Line line;
        line.text = QString::fromStdString(t);
        line.size = size;
        line.bold = bold;
        line.centred = centred;
        line.indented = indented;
        out.push_back(std::move(line));
    };
    const auto divider = [&out] {
        Line line;
        line.divider = true;
        out.push_back(line);
    };
    text(stationName, 1.55 * u, true, true, false);
    if (!c.banner.empty()) text(c.banner, 1.55 * u, true, true, false);
    if (!c.reprintMark.empty()) text(c.reprintMark, u, true, true, false);
    divider();
    text(c.where, 1.55 * u, true, false, false);
    text(c.orderLine, 1.2 * u, true, false, false);
    // The waiter part brings its own separating spaces, so without a waiter the line starts
    // directly with the time.
    std::string meta = c.waiterPart.empty() ? std::string() : c.waiterPart + "   ";
    meta += c.time + "   #" + c.ticketNo;
    text(meta, 0.9 * u, false, false, false);
    divider();
    for (const KitchenTicketItemText &item : c.items) {
        text(item.title, 1.25 * u, true, false, false);
        for (const std::string &option : item.options) text("+ " + option, u, false, false, true);
        if (!item.note.empty()) text(item.note, u, true, false, true);
        if (item.seat) text(*item.seat, 0.9 * u, false, false, true);
        Line gap;
        // The gap follows every item, the last one included, and comes on top of the spacing each
        // text already has.
        gap.gap = 0.3 * u;
        out.push_back(gap);
    }
    if (!c.orderNote.empty()) {
        divider();
        text(c.orderNote, 1.1 * u, true, false, false);
    }
    // A cancelled ticket shows its banner a second time at the bottom, so it can be noticed from
    // either end.
    if (c.cancel) {
        divider();
        text(c.banner, 1.55 * u, true, true, false);
    }
    return out;
}

QImage KitchenTicketImageRenderer::renderImage(const Json &ticket, const std::string &lang, bool reprint,
                                               const std::string &stationName,
                                               const std::optional<std::string> &waiterName,
                                               const std::string &time) const {
    const bool rtl = lang != "en";
    const double u = unit();
    const double m = margin();
    const std::vector<Line> drawn = lines(ticket, lang, reprint, stationName, waiterName, time);
    // Runs parallel to `drawn`: the layout of drawn[i] is texts[i], so the second pass need not
    // lay anything out again.
    std::vector<LaidOut> texts(drawn.size());
    // Starts with the top margin; the bottom one is added when the image is created. Each step
    // added here must equal the step of `y` in the drawing loop, or the ticket is cut off or ends
    // in blank paper.
    double height = m;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Line &line = drawn[i];
        if (line.text) {
            // At 576 dots the unit is 30 and the margin 17.28, which leaves 541.44 for a text and
            // 505.44 for an indented one.
            const double available = _width - 2 * m - (line.indented ? 1.2 * u : 0);
            texts[i] = layOut(*line.text, _family, line.size, line.bold, rtl, available);
            height += texts[i].height + 0.15 * u;
        } else if (line.divider) {
            height += 0.7 * u;
        } else {
            height += line.gap.value_or(0.3 * u);
        }
    }
    // The painter's native format: drawn without converting each span (every dot stays opaque).
    QImage image(_width, int(std::ceil(height + m)), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the paper colour has to be filled in before
    // drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    double y = m;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Line &line = drawn[i];
        if (line.divider) {
            QPen pen(Qt::black);
            pen.setWidthF(2);
            painter.setPen(pen);
            // The rule runs through the middle of its 0.7 unit strip: at a unit of 30 the strip is
            // 21 dots high and the line lies 10.5 below its top.
            painter.drawLine(QPointF(m, y + 0.35 * u), QPointF(_width - m, y + 0.35 * u));
            painter.setPen(Qt::black);
            y += 0.7 * u;
            continue;
        }
        if (!line.text) {
            y += line.gap.value_or(0.3 * u);
            continue;
        }
        const LaidOut &laid = texts[i];
        const double indent = line.indented ? 1.2 * u : 0;
        for (int n = 0; n < laid.layout->lineCount(); ++n) {
            const double w = laid.lineWidths[std::size_t(n)];
            double x;
            if (line.centred) x = m + (_width - 2 * m - w) / 2;
            else if (rtl) x = _width - m - indent - w;
            else x = m + indent;
            QTextLine tl = laid.layout->lineAt(n);
            // The line's own offset is its left edge; its glyphs start there.
            tl.draw(&painter, QPointF(x - tl.x(), y));
        }
        // `y` moves on once per text, not per wrapped line, because each line carries its own
        // vertical offset from layOut.
        y += laid.height + 0.15 * u;
    }
    painter.end();
    return image;
}

// The arguments are taken by value so that they live in the coroutine's own frame while it waits
// for the conversion.
QCoro::Task<kelu::EscPosBytes> KitchenTicketImageRenderer::render(Json ticket, std::string lang, bool reprint,
                                                                  std::string stationName,
                                                                  std::optional<std::string> waiterName,
                                                                  std::string time) const {
    QImage image = renderImage(ticket, lang, reprint, stationName, waiterName, time);
    QCoro::Task<kelu::MonochromeImage> converting = kelu::imageToMonochrome(std::move(image));
    const kelu::MonochromeImage mono = co_await converting;
    kelu::EscPos out;
    out.init().rasterBitmap(mono.data, mono.width, mono.height).feed(3).cut();
    co_return out.take();
}

}  // namespace kelu
