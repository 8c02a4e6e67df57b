// One laid-out text of a printout: shaped and ordered by the toolkit's text engine, broken into
// lines of a given width, each line 1.2 times the font size high.
#pragma once

#include <QFont>
#include <QPointF>
#include <QString>

#include <memory>

class QPainter;
class QTextLayout;

namespace kelu {

enum class PrintAlign { left, center, right };

struct PrintTextStyle {
    QFont font;
    double width = 1;      // the box the text is laid out in, in dots
    PrintAlign align = PrintAlign::left;
    bool rtl = false;      // base direction of the paragraph
    int maxLines = 0;      // 0: as many as needed
    bool singleLineElided = false;  // one line, cut text ended with "…"
};

class PrintText {
public:
    PrintText(const QString &text, const PrintTextStyle &style);
    ~PrintText();
    PrintText(PrintText &&) noexcept;
    PrintText &operator=(PrintText &&) noexcept;

    double height() const { return _height; }
    int lineCount() const { return _lines; }
    // Draws the box with its top-left corner at `topLeft`.
    void draw(QPainter &painter, QPointF topLeft) const;

private:
    std::unique_ptr<QTextLayout> _layout;
    double _height = 0;
    int _lines = 0;
};

}  // namespace kelu
