// The product's header: the brand mark beside the product's word with the amber arch under
// the word. The mark stands at the start of the line (left in English, right in Arabic and
// Hebrew), following the layout direction.
#pragma once

#include "core/brand/brand_mark_painter.h"

#include <QWidget>

class QLabel;

namespace kelu {

class BrandMark;
class BrandWordArc;

class BrandHeader : public QWidget {
    Q_OBJECT
public:
    explicit BrandHeader(const QString &word, int markSize = 44,
                         BrandMarkStyle style = BrandMarkStyle::primary, QWidget *parent = nullptr);

    void setWord(const QString &word);

    BrandMark *mark() const { return _mark; }
    QLabel *wordLabel() const { return _word; }
    BrandWordArc *wordArc() const { return _arc; }

private:
    BrandMark *_mark;
    QLabel *_word;
    BrandWordArc *_arc;
};

}  // namespace kelu
