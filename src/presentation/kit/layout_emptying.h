// Empties a layout that a screen fills again: its widgets are hidden and lose their names at once
// (nothing of the old content shows or is found by name), and are deleted once the event that
// emptied it is over, so a signal of one of them may be what caused it. A layout among the items
// goes with its item; the widgets it held stay with their parent.
#pragma once

class QLayout;

namespace kelu {

// Takes out every item but the last `keepLast` ones (a closing stretch).
void emptyLayout(QLayout *layout, int keepLast = 0);

}  // namespace kelu
