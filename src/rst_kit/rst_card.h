// RstCard: a panel of the restaurant screens, a rounded rectangle with a thin border in the
// palette's border colour on its surface colour.
#pragma once

#include <QWidget>

namespace kelu {

class RstCard : public QWidget {
    Q_OBJECT
public:
    explicit RstCard(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

}  // namespace kelu
