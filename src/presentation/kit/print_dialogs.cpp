/*
 * Shows a receipt picture for confirmation before printing and a busy dialog during it. The
 * preview scales the picture to the scroll area's width and rescales it on Ctrl+wheel or resize,
 * through an event filter on the viewport. showPrintPreviewDialog turns the dialog's end into an
 * awaitable bool by way of a timer living in the coroutine's frame. makePrintPreviewCallback wraps
 * that for a caller that may have no window, in which case the answer is yes.
 */
#include "presentation/kit/print_dialogs.h"

#include "core/l10n/app_strings.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QTimer>
#include <QCoro/QCoroTimer>

namespace kelu {

namespace {
constexpr int kMaxWidth = 460;
constexpr double kMaxZoom = 5.0;
}  // namespace

PrintPreviewDialog::PrintPreviewDialog(const QByteArray &png, QWidget *parent) : QDialog(parent) {
    setModal(true);
    setWindowTitle(AppStrings::printPreviewTitle());
    // Bytes that are not a readable PNG leave the picture null; the height below and setZoom both
    // check for that.
    _picture.loadFromData(png, "PNG");

    auto *layout = new QVBoxLayout(this);
    auto *titleRow = new QHBoxLayout;
    auto *icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(20, 20));
    auto *title = new QLabel(AppStrings::printPreviewTitle());
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    titleRow->addWidget(icon);
    titleRow->addWidget(title, 1);
    layout->addLayout(titleRow);

    _image = new QLabel;
    _image->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // White paper whatever the theme.
    _image->setObjectName(QStringLiteral("previewPaper"));
    _scroll = new QScrollArea;
    _scroll->setWidget(_image);
    _scroll->setWidgetResizable(false);
    _scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    _scroll->setObjectName(QStringLiteral("previewScroll"));
    // Wheel and resize events of a scroll area arrive at its viewport, so the filter has to sit
    // there and not on the area.
    _scroll->viewport()->installEventFilter(this);
    layout->addWidget(_scroll, 1);

    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(AppStrings::cancel());
    cancel->setFont(bold);
    auto *print = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), AppStrings::printAction());
    buttons->addWidget(cancel, 1);
    buttons->addWidget(print, 1);
    layout->addLayout(buttons);
    _cancel = cancel;
    _print = print;
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(print, &QPushButton::clicked, this, &QDialog::accept);

    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int maxHeight = screen ? int(screen->availableGeometry().height() * 0.9) : 800;
    setMaximumSize(kMaxWidth, maxHeight);
    const int contentWidth = kMaxWidth - 40;
    // 140 is added to the picture's height at the content width of 420: an 840 by 1200 picture
    // gives 140 + 1200 * 420 / 840 = 740, then capped by the screen limit. The inner max avoids
    // dividing by zero.
    resize(kMaxWidth, std::min(maxHeight, _picture.isNull() ? 300
                                                            : 140 + _picture.height() * contentWidth /
                                                                        std::max(1, _picture.width())));
    setZoom(1.0);
}

// Scales from the untouched original each time, so repeated zooming does not add up blur. At a fit
// width of 420, zoom 5 gives a picture 2100 wide.
void PrintPreviewDialog::setZoom(double zoom) {
    _zoom = std::clamp(zoom, 1.0, kMaxZoom);
    if (_picture.isNull()) return;
    // Zoom 1 fits the picture to the width of the area.
    const int fitWidth = std::max(1, std::min(kMaxWidth - 40, _scroll->viewport()->width() > 50
                                                                  ? _scroll->viewport()->width()
                                                                  : kMaxWidth - 40));
    const int width = int(fitWidth * _zoom);
    _image->setPixmap(_picture.scaledToWidth(width, Qt::SmoothTransformation));
    _image->resize(_image->pixmap().size());
}

bool PrintPreviewDialog::eventFilter(QObject *watched, QEvent *event) {
    if (watched == _scroll->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // The two factors are reciprocals, so a step in and a step out cancel: 1.0 goes to
            // 1.25 and back to 1.0. Returning true keeps the area from scrolling on the same turn.
            setZoom(_zoom * (wheel->angleDelta().y() > 0 ? 1.25 : 0.8));
            return true;
        }
    }
    // The clamp in setZoom yields exactly 1.0 at the lower end, so the equality test holds there.
    // A picture zoomed in keeps its size when the window changes.
    if (watched == _scroll->viewport() && event->type() == QEvent::Resize && _zoom == 1.0) setZoom(1.0);
    return QDialog::eventFilter(watched, event);
}

PrintingDialog::PrintingDialog(QWidget *parent) : QDialog(parent) {
    setModal(true);
    // The dialog deletes itself after closing, hence the QPointer checks in withPrintingDialog.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    auto *layout = new QHBoxLayout(this);
    auto *spinner = new QProgressBar;
    spinner->setRange(0, 0);  // busy
    spinner->setTextVisible(false);
    spinner->setFixedWidth(48);
    layout->addWidget(spinner);
    layout->addWidget(new QLabel(AppStrings::printing()), 1);
}

void PrintingDialog::finish() {
    // Raised before done(), so that a reject() reached while closing is let through.
    _finishing = true;
    done(QDialog::Accepted);
}

void PrintingDialog::reject() {
    // Escape and the window's close leave the dialog up while the print runs.
    if (_finishing) QDialog::reject();
}

QCoro::Task<bool> showPrintPreviewDialog(QWidget *context, QByteArray png) {
    QPointer<PrintPreviewDialog> dialog = new PrintPreviewDialog(png, context);
    dialog->open();
    // Woken by the dialog's end, or by its destruction with its parent (counts as cancel).
    int result = QDialog::Rejected;
    QTimer wake;
    wake.setSingleShot(true);
    // Armed far ahead (an idle timer is not waited for); the dialog's end fires it at once.
    wake.start(std::chrono::hours(24 * 20));
    // The timer is the context object, so both connections end with the coroutine's frame and the
    // captured references cannot outlive it.
    QObject::connect(dialog.data(), &QDialog::finished, &wake, [&result, &wake](int code) {
        result = code;
        wake.start(0);
    });
    QObject::connect(dialog.data(), &QObject::destroyed, &wake, [&wake] {
        wake.start(0);
    });
    co_await wake;
    // A dialog that merely finished still exists, as it is not set to delete itself on close; one
    // destroyed with its parent has already cleared the pointer.
    if (dialog) dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

namespace {
QCoro::Task<bool> previewOrYes(QWidget *context, QByteArray png) {
    if (!context) co_return true;
    QCoro::Task<bool> dialog = showPrintPreviewDialog(context, std::move(png));
    const bool answer = co_await dialog;
    co_return answer;
}
}  // namespace

std::function<QCoro::Task<bool>(QByteArray)> makePrintPreviewCallback(std::function<QWidget *()> rootContext) {
    // The root is asked for on every call, so the preview opens over whatever window exists then.
    // The plain lambda leaves the awaiting to previewOrYes, whose frame owns the bytes.
    return [rootContext = std::move(rootContext)](QByteArray png) {
        return previewOrYes(rootContext ? rootContext() : nullptr, std::move(png));
    };
}

}  // namespace kelu
