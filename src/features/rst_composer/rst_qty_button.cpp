/*
 * Makes the quantity buttons and switches them between text and icon. The accessible name holds
 * the text while an icon is shown, and setRstQtyIcon takes it back from there.
 */
#include "features/rst_composer/rst_qty_button.h"

#include <QToolButton>

namespace kelu {

QToolButton *rstQtyButton(const QString &text, const QString &objectName) {
    // Made without a parent: the layout it is added to gives it one.
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setText(text);
    button->setAccessibleName(text);
    button->setMinimumSize(40, 40);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setProperty("role", QStringLiteral("rstQty"));
    return button;
}

void setRstQtyIcon(QToolButton *button, std::optional<RstIcon> icon, const QColor &colour) {
    if (icon) {
        // The mark alone: the words stay the button's accessible name.
        button->setText(QString());
        button->setIcon(rstIcon(*icon, colour, 22));
        button->setIconSize(QSize(22, 22));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        // Whoever changes the accessible name therefore also changes the text shown here.
        button->setText(button->accessibleName());
        button->setIcon(QIcon());
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
}

}  // namespace kelu
