// Whether the texts of a screen can be read: every visible text against what is drawn behind it,
// at least 4.5:1 by the relative luminance of the two colours. Each text is drawn twice, with and
// without its words, so the colours compared are the ones that reach the screen (style sheets,
// states and tints included): the background is the commonest colour under the words, the text
// colour the pixel of the words that stands out most from it, or the widget's own text colour
// when that pixel is a blend towards it (thin strokes of small text never reach their colour).
// The texts item delegates paint are read from the paint calls themselves: each in the colour
// its delegate wrote it in, against the commonest colour where it stands on the screen.
#pragma once

#include <QColor>
#include <QString>

#include <string>
#include <vector>

class QWidget;

namespace kelu {

// The contrast ratio of two opaque colours, from 1 (the same) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// One line per text of `root` and the widgets inside it that reads below `least` (where it is,
// its words, both colours and the ratio); empty when every text reads. Labels, buttons, check
// boxes, the text or placeholder of line edits, combo boxes and the texts the delegates of item
// views paint count; disabled widgets do not, as the standard allows.
std::vector<std::string> unreadableTexts(QWidget *root, double least = 4.5);

}  // namespace kelu
