#include "rst_kit/rst_label_ink.h"

namespace kelu {

void setRstInk(QWidget *label, const QColor &colour) {
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name(QColor::HexArgb)));
}

void setRstType(QWidget *label, int pixels, int weight, const QColor &colour) {
    QString sheet = QStringLiteral("font-size: %1px; font-weight: %2; background: transparent;").arg(pixels).arg(weight);
    if (colour.isValid()) sheet += QStringLiteral(" color: %1;").arg(colour.name(QColor::HexArgb));
    label->setStyleSheet(sheet);
}

RstElidedLabel::RstElidedLabel(QWidget *parent) : QLabel(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
    // The start of the line is the screen's, whatever the script of the text.
    setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
}

void RstElidedLabel::setFullText(const QString &text) {
    _full = text;
    setToolTip(text);
    _elide();
}

QSize RstElidedLabel::minimumSizeHint() const { return QSize(0, QLabel::minimumSizeHint().height()); }

void RstElidedLabel::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    _elide();
}

void RstElidedLabel::_elide() { setText(fontMetrics().elidedText(_full, Qt::ElideRight, std::max(0, width()))); }

}  // namespace kelu
