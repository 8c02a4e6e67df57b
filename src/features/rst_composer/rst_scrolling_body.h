// The scrolling part of the composer's sheets and dialogs: the body in a frameless scroll area
// that fills its width and lets the sheet's own background show through.
#pragma once

class QScrollArea;
class QWidget;

namespace kelu {

QScrollArea *rstScrollingBody(QWidget *body);

}  // namespace kelu
