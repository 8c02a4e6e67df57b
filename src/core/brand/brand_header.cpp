/*
 * Builds the header from two nested layouts: the word above its arch in a column, and the mark
 * beside that column in a row. The three widgets are children of the header, which deletes them,
 * so the stored pointers live as long as it does.
 */
#include "core/brand/brand_header.h"

#include "core/brand/brand_mark.h"
#include "core/brand/brand_word_arc.h"
#include "core/theme/app_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelu {

BrandHeader::BrandHeader(const QString &word, int markSize, BrandMarkStyle style, QWidget *parent)
    : QWidget(parent), _mark(new BrandMark(markSize, BrandMarkVariant::smile, style, this)),
      _word(new QLabel(word, this)), _arc(new BrandWordArc(56, this)) {
    _word->setObjectName(QStringLiteral("brandWord"));
    // The word about two thirds of the mark's height (the mark's own size is 44).
    AppStyle::setLook(_word, {.size = TextSize::displaySmall, .weight = TextWeight::heavy});

    auto *wordColumn = new QVBoxLayout;
    wordColumn->setContentsMargins(0, 0, 0, 0);
    wordColumn->setSpacing(0);
    wordColumn->addWidget(_word, 0, Qt::AlignHCenter);
    wordColumn->addWidget(_arc, 0, Qt::AlignHCenter);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpace::m);
    row->addWidget(_mark, 0, Qt::AlignVCenter);
    // The column was created without a parent; adding it here hands its ownership to the row.
    row->addLayout(wordColumn);
}

void BrandHeader::setWord(const QString &word) { _word->setText(word); }

}  // namespace kelu
