// LineCheckBox: a check box that a press anywhere on its line flips, not only on the box or its
// text.
#pragma once

#include <QCheckBox>

namespace kelu {

class LineCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

}  // namespace kelu
