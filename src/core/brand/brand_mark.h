// The logo as a screen component: a square of the given side showing the painted mark.
#pragma once

#include "core/brand/brand_mark_painter.h"

#include <QWidget>

namespace kelu {

class BrandMark : public QWidget {
    Q_OBJECT
public:
    explicit BrandMark(int size, BrandMarkVariant variant = BrandMarkVariant::smile,
                       BrandMarkStyle style = BrandMarkStyle::primary, QWidget *parent = nullptr);

    int side() const { return _side; }
    BrandMarkVariant variant() const { return _variant; }
    BrandMarkStyle markStyle() const { return _style; }
    // Repaints only when the style changes.
    void setMarkStyle(BrandMarkStyle style);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int _side;
    BrandMarkVariant _variant;
    BrandMarkStyle _style;
};

}  // namespace kelu
