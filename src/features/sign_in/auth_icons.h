// The small line icons of the screens before a session, painted (no icon font is carried): the
// eye of the password field (open while the text is masked, crossed out while it shows), the
// kinds of device of the session-conflict rows, and the opened letter of the reset confirmation.
#pragma once

#include <QColor>
#include <QPixmap>

namespace kelu {

enum class AuthIcon { eye, eyeOff, computer, till, phone, letterChecked };

QPixmap authIcon(AuthIcon icon, int side, const QColor &colour, qreal ratio = 2.0);

}  // namespace kelu
