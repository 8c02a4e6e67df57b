/*
 * Lays a text out once, in the constructor, so that its height is known before draw() paints it,
 * any number of times and at any place. The constructor shortens the text if asked, breaks it into
 * lines and gives each a position relative to the box; draw() adds the caller's corner to those
 * positions.
 */
#include "data/services/printing/print_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace kelu {

PrintText::PrintText(const QString &text, const PrintTextStyle &style) {
    const double width = std::max(1.0, style.width);
    // The font needs its size set in pixels: pixelSize() is -1 for one sized in points, which
    // would make the line height negative.
    const double lineHeight = 1.2 * style.font.pixelSize();
    QString shown = text;
    if (style.singleLineElided) {
        const QFontMetricsF metrics(style.font);
        if (metrics.horizontalAdvance(shown) > width) shown = metrics.elidedText(shown, Qt::ElideRight, width);
    }
    _layout = std::make_unique<QTextLayout>(shown, style.font);
    QTextOption option;
    option.setTextDirection(style.rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // Without AlignAbsolute Qt mirrors left and right in a right-to-left paragraph.
    Qt::Alignment align = Qt::AlignAbsolute;
    switch (style.align) {
    case PrintAlign::left: align |= Qt::AlignLeft; break;
    case PrintAlign::center: align |= Qt::AlignHCenter; break;
    case PrintAlign::right: align |= Qt::AlignRight; break;
    }
    option.setAlignment(align);
    option.setWrapMode(style.singleLineElided ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    _layout->setTextOption(option);
    _layout->setCacheEnabled(true);
    _layout->beginLayout();
    const int maxLines = style.singleLineElided ? 1 : style.maxLines;
    // Lines beyond the limit are dropped: the rest of the text is simply not laid out.
    while (maxLines <= 0 || _lines < maxLines) {
        QTextLine line = _layout->createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, _lines * lineHeight + (lineHeight - line.height()) / 2));
        ++_lines;
    }
    _layout->endLayout();
    // A text without any laid-out line still takes up one line.
    _height = std::max(1, _lines) * lineHeight;
}

PrintText::~PrintText() = default;
PrintText::PrintText(PrintText &&) noexcept = default;
PrintText &PrintText::operator=(PrintText &&) noexcept = default;

void PrintText::draw(QPainter &painter, QPointF topLeft) const {
    for (int i = 0; i < _lines; ++i) _layout->lineAt(i).draw(&painter, topLeft);
}

}  // namespace kelu
