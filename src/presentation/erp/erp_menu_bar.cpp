/*
 * Paints the menu bar itself so that a single title can have its own colour and weight.
 * setActive() records the state as a property on the menu's action, and paintEvent() reads it back
 * through isActive() for each title. The semi-bold font set in the constructor is the base for
 * inactive titles.
 */
#include "presentation/erp/erp_menu_bar.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"

#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace kelu {

namespace {
constexpr const char *kActive = "active";
}  // namespace

ErpMenuBar::ErpMenuBar(QWidget *parent) : QMenuBar(parent) {
    QFont semi = font();
    semi.setWeight(QFont::DemiBold);
    setFont(semi);
}

// Changing the action's font also tells the bar that the action changed, which brings a repaint;
// setting the property alone would not.
void ErpMenuBar::setActive(QMenu *menu, bool active) {
    menu->menuAction()->setProperty(kActive, active);
    QFont font = menu->menuAction()->font();
    font.setWeight(active ? QFont::ExtraBold : QFont::DemiBold);
    menu->menuAction()->setFont(font);
}

// An action that was never marked has no such property and reads as false.
bool ErpMenuBar::isActive(const QAction *menuAction) { return menuAction->property(kActive).toBool(); }

void ErpMenuBar::paintEvent(QPaintEvent *event) {
    // The bar's own look first, then each title over it in its own colour and weight.
    QPainter painter(this);
    QStyleOptionMenuItem bar;
    bar.initFrom(this);
    bar.menuItemType = QStyleOptionMenuItem::EmptyArea;
    bar.checkType = QStyleOptionMenuItem::NotCheckable;
    bar.rect = rect();
    bar.menuRect = rect();
    style()->drawControl(QStyle::CE_MenuBarEmptyArea, &bar, &painter, this);
    for (QAction *action : actions()) {
        if (!action->isVisible()) continue;
        const QRect area = actionGeometry(action);
        // Skips titles without a place in the bar and those outside the region being repainted.
        if (area.isEmpty() || !event->rect().intersects(area)) continue;
        QStyleOptionMenuItem option;
        initStyleOption(&option, action);
        option.rect = area;
        QFont font = this->font();
        if (isActive(action)) {
            font.setWeight(QFont::ExtraBold);
            const QColor accent = AppColors::paletteOf(this).accent;
            // Three text roles take the accent, so the title is tinted whichever of them the style
            // draws with.
            option.palette.setColor(QPalette::ButtonText, accent);
            option.palette.setColor(QPalette::WindowText, accent);
            option.palette.setColor(QPalette::Text, accent);
        }
        option.font = font;
        painter.setFont(font);
        style()->drawControl(QStyle::CE_MenuBarItem, &option, &painter, this);
    }
}

}  // namespace kelu
