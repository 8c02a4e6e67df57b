// The back control of a page the till opens over itself (the shift detail, the return screen):
// an arrow at the start of the page's coloured title bar that closes the page's window and so
// returns to the till. Escape does the same.
#pragma once

class QToolButton;

namespace kelu {

QToolButton *pageBackButton();

}  // namespace kelu
