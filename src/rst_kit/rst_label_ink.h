// Text colours and cut-off of the restaurant kit's labels, as marks of the generated style sheet:
// a colour is the mark of its fill when it is one (the same in both brightnesses), else the tone of
// the palette's role of that colour (`AppStyle::setTextColour`); RstElidedLabel keeps to one line
// and cuts its text with an ellipsis at its width.
#pragma once

#include "core/theme/app_tokens.h"

#include <QColor>
#include <QLabel>

namespace kelu {

void setRstInk(QWidget *label, const QColor &colour);
// A size and a weight of the tokens (with the theme's colour, or `colour` when it is valid).
void setRstType(QWidget *label, TextSize size, TextWeight weight, const QColor &colour = QColor());

class RstElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit RstElidedLabel(QWidget *parent = nullptr);
    void setFullText(const QString &text);
    const QString &fullText() const { return _full; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _elide();
    QString _full;
};

}  // namespace kelu
