// Where a sheet stands over the window it opens on. A sheet in its wide form is a dialog centred
// on the window (the till's sheets take it on a window at least 720 px wide and wider than
// tall); otherwise it is a frameless sheet along the window's bottom edge, as wide as the window
// (or at most `maxWidth`, centred) and as tall as its content asks, or a fixed share of the
// window's height, at most 92 %. Both keep their place when the window is resized or their
// content grows. Sheets start with the same short drag handle.
#pragma once

#include <QSize>

#include <optional>

class QBoxLayout;
class QDialog;
class QWidget;

namespace kelu {

inline constexpr int kSheetWideMinWidth = 720;

// Whether a till sheet over a window of this size is the centred dialog.
bool isWideSheetWindow(QSize window);
// Whether a till sheet opened over `context` is the centred dialog; a sheet with no window is.
bool opensWideSheet(const QWidget *context);

struct SheetShape {
    // The centred dialog's size, within the window less a 24 px margin on each side; none keeps the
    // dialog's own size.
    std::optional<QSize> wideSize = std::nullopt;
    // The bottom sheet's widest, centred on the bottom edge; none: the window's width.
    std::optional<int> maxWidth = std::nullopt;
    // The bottom sheet's share of the window's height (at least 240 px), rather than the height
    // its content asks for.
    std::optional<double> heightShare = std::nullopt;
};

// Gives `sheet` (whose parent is the widget it opens over) its form. Call it in the constructor,
// before the sheet is shown.
void shapeSheet(QDialog *sheet, bool wide, SheetShape shape = {});

void addSheetHandle(QBoxLayout *layout);

}  // namespace kelu
