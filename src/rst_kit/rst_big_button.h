// RstBigButton: the large touch action of the restaurant screens: an optional 22 px icon and a
// bold 17 px label on one line (cut with an ellipsis), at least 64 x 56 px, corner radius 14.
// Filled with its colour (teal without one) or outlined in it, the label then in the palette's text
// colour of it; without a press action it is
// disabled and a filled one loses its colour.
#pragma once

#include "rst_kit/rst_icons.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

namespace kelu {

class RstBigButton : public QAbstractButton {
    Q_OBJECT
public:
    RstBigButton(const QString &label, std::function<void()> onPress, std::optional<RstIcon> icon = {},
                 std::optional<QColor> colour = {}, bool outlined = false, QWidget *parent = nullptr);

    bool outlined() const { return _outlined; }
    bool hasIcon() const { return _icon.has_value(); }
    // The fill as drawn now (none when outlined); the palette's border colour when disabled.
    std::optional<QColor> fill() const;
    // The colour of the label as drawn now (an outlined one: the palette's text colour of its
    // colour, which its outline and icon keep).
    QColor ink() const;
    // The label as drawn at the button's width: whole, or cut with an ellipsis when wider.
    QString shownLabel() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont _labelFont() const;

    std::optional<RstIcon> _icon;
    std::optional<QColor> _colour;
    bool _outlined;
};

}  // namespace kelu
