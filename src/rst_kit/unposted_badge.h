// UnpostedBadge: the rounded state pill of a bill (posted or not) and of a required option group:
// green when posted, else amber, on the colour at 15 %, a 1 px rim in it, the text extra bold.
#pragma once

#include <QWidget>

namespace kelu {

class UnpostedBadge : public QWidget {
    Q_OBJECT
public:
    UnpostedBadge(const QString &text, bool posted, QWidget *parent = nullptr);

    QColor colour() const;
    const QString &text() const { return _text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont _font() const;
    QString _text;
    bool _posted;
};

}  // namespace kelu
