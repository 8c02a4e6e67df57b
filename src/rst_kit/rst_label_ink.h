// Text colours and cut-off of the restaurant kit's labels. A colour is set through the label's own
// style sheet, so that the theme's style sheet (which colours every label) does not override it;
// RstElidedLabel keeps to one line and cuts its text with an ellipsis at its width.
#pragma once

#include <QColor>
#include <QLabel>

namespace kelu {

void setRstInk(QWidget *label, const QColor &colour);
// A size and weight the theme's style sheet does not override (with the theme's colour, or
// `colour` when it is valid).
void setRstType(QWidget *label, int pixels, int weight, const QColor &colour = QColor());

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
