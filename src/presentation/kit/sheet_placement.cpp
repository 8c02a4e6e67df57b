/*
 * Shapes a dialog as a centred window or a bottom sheet and keeps it there. shapeSheet sets the
 * window flags, then creates a SheetPlacer, which places the sheet at once and again from its
 * event filter on the sheet and its window. Both forms measure against the window's current size
 * and map their position to global coordinates.
 */
#include "presentation/kit/sheet_placement.h"

#include "core/theme/app_colors.h"

#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace kelu {

namespace {

constexpr double kNarrowShare = 0.92;
constexpr int kMinShareHeight = 240;

QWidget *windowOf(const QDialog *sheet) { return sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr; }

// Keeps a sheet in its place on the window: placed as it is shown and again when the window is
// resized. A dialog is centred again when its size changes; a bottom sheet takes a new height
// when its content asks for one.
class SheetPlacer : public QObject {
public:
    // The sheet is the parent, so the placer is deleted with it; when the sheet has no parent
    // widget, only the sheet is watched and place() assumes 1280 by 800.
    SheetPlacer(QDialog *sheet, bool wide, SheetShape shape) : QObject(sheet), _sheet(sheet), _wide(wide), _shape(shape) {
        sheet->installEventFilter(this);
        _window = windowOf(sheet);
        if (_window) _window->installEventFilter(this);
    }

    void place() {
        const QSize area = _window ? _window->size() : QSize(1280, 800);
        if (_wide) {
            if (_shape.wideSize) {
                // In a 1280 by 800 window a wanted 900 by 900 becomes 900 by 752.
                _sheet->resize(std::min(_shape.wideSize->width(), area.width() - 48), std::min(_shape.wideSize->height(), area.height() - 48));
            }
            // A move places the window's frame, so the frame is what is centred.
            const QSize frame = _sheet->frameGeometry().size();
            if (_window) _sheet->move(_window->mapToGlobal(QPoint((area.width() - frame.width()) / 2, (area.height() - frame.height()) / 2)));
            return;
        }
        const int limit = static_cast<int>(area.height() * kNarrowShare);
        const int width = std::min(area.width(), _shape.maxWidth.value_or(area.width()));
        _sheet->setMinimumWidth(0);
        _sheet->setMaximumWidth(QWIDGETSIZE_MAX);
        _sheet->setMaximumHeight(limit);
        int height = 0;
        if (_shape.heightShare) {
            // The 92 % limit beats the 240 px floor: a window 800 px tall at share 0.8 gives 640,
            // one 250 px tall gives 230.
            height = std::min(limit, std::max(kMinShareHeight, static_cast<int>(area.height() * *_shape.heightShare)));
        } else {
            const int wanted = _sheet->hasHeightForWidth() ? _sheet->heightForWidth(width) : _sheet->sizeHint().height();
            // The lower bound is capped at the limit too, because std::clamp needs its bounds in
            // order.
            height = std::clamp(wanted, std::min(_sheet->minimumHeight(), limit), limit);
        }
        _sheet->resize(width, height);
        if (_window) _sheet->move(_window->mapToGlobal(QPoint((area.width() - width) / 2, area.height() - height)));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const QEvent::Type type = event->type();
        if (watched == _window) {
            // A hidden sheet is left alone here, since its Show event places it anyway.
            if (type == QEvent::Resize && _sheet->isVisible()) place();
        } else if (watched == _sheet) {
            const QEvent::Type follow = _wide ? QEvent::Resize : QEvent::LayoutRequest;
            if (type == QEvent::Show || (type == follow && _sheet->isVisible())) place();
        }
        // Watching only: the events still go on to the sheet and the window.
        return false;
    }

private:
    QDialog *_sheet;
    QPointer<QWidget> _window;
    bool _wide;
    SheetShape _shape;
};

}  // namespace

// A square window counts as narrow: 800 by 800 gives the bottom sheet, 800 by 700 the dialog.
bool isWideSheetWindow(QSize window) { return window.width() >= kSheetWideMinWidth && window.width() > window.height(); }

bool opensWideSheet(const QWidget *context) {
    const QWidget *window = context ? context->window() : nullptr;
    return !window || isWideSheetWindow(window->size());
}

void shapeSheet(QDialog *sheet, bool wide, SheetShape shape) {
    sheet->setAttribute(Qt::WA_StyledBackground);
    if (!wide) sheet->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    (new SheetPlacer(sheet, wide, shape))->place();
}

void addSheetHandle(QBoxLayout *layout) {
    auto *handle = new QFrame;
    handle->setObjectName(QStringLiteral("sheetHandle"));
    handle->setFixedSize(44, 5);
    layout->addWidget(handle, 0, Qt::AlignHCenter);
}

}  // namespace kelu
