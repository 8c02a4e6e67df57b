// Lays out at once what a scroll area shows, as setting its widget does: a form whose widgets
// were made or replaced after it was set in its scroll area gives each its place now, not at the
// next turn of the event loop, so whatever reads a position (a click, a scroll kept across a
// rebuild) finds the new one. The scroll stays where it was, as far as the new content goes.
#pragma once

class QWidget;

namespace kelu {

// `inside`: the scroll area's widget or any widget in it; nothing when it stands in none.
void layOutScrollNow(QWidget *inside);

}  // namespace kelu
