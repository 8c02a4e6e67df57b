// RstBarAction: a round action of the restaurant top bar: a 38 px square with a 20 px icon, the
// label as tooltip and accessible name, white at 14 % on the teal bar (amber behind a dark icon
// when highlighted), and a count badge over its top end corner when a count other than 0 is
// given: the count, or "99+" from 100, always left to right, amber (white on a highlighted
// action) with a teal rim. RstBarDivider separates groups of actions.
#pragma once

#include "rst_kit/rst_icons.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

namespace kelu {

// The badge's text: the count, or "99+" from 100.
QString countBadgeText(int count);

class RstBarAction : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSide = 38;
    static constexpr int kMargin = 3;
    static constexpr int kBadgeOut = 5;

    RstBarAction(RstIcon icon, const QString &label, std::function<void()> onTap, std::optional<int> count = {},
                 bool highlighted = false, QWidget *parent = nullptr);

    void setCount(std::optional<int> count);
    void setHighlighted(bool highlighted);
    bool highlighted() const { return _highlighted; }
    bool hasBadge() const { return _count && *_count != 0; }
    QString badgeText() const { return hasBadge() ? countBadgeText(*_count) : QString(); }
    QColor badgeFill() const;
    // Where the button and its badge are drawn in the widget.
    QRect buttonRect() const;
    QRectF badgeRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    RstIcon _icon;
    std::optional<int> _count;
    bool _highlighted;
    bool _hovered = false;
};

class RstBarDivider : public QWidget {
    Q_OBJECT
public:
    explicit RstBarDivider(QWidget *parent = nullptr);
    QSize sizeHint() const override { return QSize(17, 24); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

}  // namespace kelu
