// The small amber arch drawn under the product's word in the sign-in header.
#pragma once

#include <QWidget>

namespace kelu {

class BrandWordArc : public QWidget {
    Q_OBJECT
public:
    // Height is 4/45 of the width (4.98 for the usual 56); the arch may reach slightly beyond.
    explicit BrandWordArc(int width = 56, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int _width;
};

}  // namespace kelu
