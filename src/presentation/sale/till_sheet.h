// The till's sheets take their form from the window they open over. On a wide window (at least
// 720 px and wider than tall) a sheet is a dialog centred on the window; on a narrow one it is a
// frameless sheet along the window's bottom edge, as wide as the window and at most 92 % of its
// height. Both keep their place when the window is resized or their content grows. Every sheet
// starts with the same short drag handle.
#pragma once

#include <QSize>

#include <optional>

class QBoxLayout;
class QDialog;
class QWidget;

namespace kelu {

inline constexpr int kSheetWideMinWidth = 720;

// Whether a sheet over a window of this size is the centred dialog.
bool isWideSheetWindow(QSize window);
// Whether a sheet opened over `context` is the centred dialog; a sheet with no window is.
bool opensWideSheet(const QWidget *context);

struct SheetShape {
    // The centred dialog's size, within the window less a 24 px margin on each side; none keeps the
    // dialog's own size.
    std::optional<QSize> wideSize;
    // The bottom sheet takes its whole share of the window (for a form longer than any window)
    // rather than the height its content asks for.
    bool fillNarrow = false;
};

// Gives `sheet` (whose parent is the widget it opens over) its form. Call it in the constructor,
// before the sheet is shown.
void shapeSheet(QDialog *sheet, bool wide, SheetShape shape = {});

void addSheetHandle(QBoxLayout *layout);

}  // namespace kelu
