// The line icons of the restaurant screens, painted on a 24-unit grid (no icon font is carried):
// the table states, the keypad's backspace, the keyboard switch, the shift strip, the incoming
// alert's kinds, the sheets' print and cloud marks, the dialogs' marks and the floor's and the
// session screen's actions.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace kelu {

enum class RstIcon {
    checkCircle, people, restaurantMenu, receiptLong, payments, cleaning, eventAvailable, block,
    backspace, keyboard, keyboardHide, lockClock, pointOfSale, schedule, bell, qrCode,
    print, printDisabled, cloudOff, cloudSync, replay, sync, cancel, managerShield, wifiOff, close,
    more, devices, cloudDone, arrowBack, home, plus, bag, delivery, percent, swap, logout, language
};

QPixmap rstIconPixmap(RstIcon icon, const QColor &colour, int side = 24);
QIcon rstIcon(RstIcon icon, const QColor &colour, int side = 24);

}  // namespace kelu
