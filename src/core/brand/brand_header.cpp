#include "core/brand/brand_header.h"

#include "core/brand/brand_mark.h"
#include "core/brand/brand_word_arc.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelu {

BrandHeader::BrandHeader(const QString &word, int markSize, BrandMarkStyle style, QWidget *parent)
    : QWidget(parent), _mark(new BrandMark(markSize, BrandMarkVariant::smile, style, this)),
      _word(new QLabel(word, this)), _arc(new BrandWordArc(56, this)) {
    _word->setObjectName(QStringLiteral("brandWord"));
    QFont font = _word->font();
    font.setPixelSize(markSize * 2 / 3);
    font.setWeight(QFont::ExtraBold);
    _word->setFont(font);
    _word->setStyleSheet(QStringLiteral("font-size: %1px; font-weight: 800;").arg(markSize * 2 / 3));

    auto *wordColumn = new QVBoxLayout;
    wordColumn->setContentsMargins(0, 0, 0, 0);
    wordColumn->setSpacing(0);
    wordColumn->addWidget(_word, 0, Qt::AlignHCenter);
    wordColumn->addWidget(_arc, 0, Qt::AlignHCenter);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(_mark, 0, Qt::AlignVCenter);
    row->addLayout(wordColumn);
}

void BrandHeader::setWord(const QString &word) { _word->setText(word); }

}  // namespace kelu
