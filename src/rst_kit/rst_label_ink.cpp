#include "rst_kit/rst_label_ink.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_style.h"

namespace kelu {

void setRstInk(QWidget *label, const QColor &colour) {
    // A fill's colour is the same in both brightnesses (the ink on amber, white on teal): its mark
    // keeps it whatever the palette where the label shows.
    if (const std::optional<QString> fill = AppStyle::fillName(colour)) {
        AppStyle::mark(label, "fillText", *fill);
        return;
    }
    AppStyle::setTextColour(label, colour, AppColors::paletteOf(label));
}

void setRstType(QWidget *label, TextSize size, TextWeight weight, const QColor &colour) {
    AppStyle::setLook(label, {.size = size, .weight = weight});
    if (colour.isValid()) setRstInk(label, colour);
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
