// The receipt preview and the printing dialog, driven as a user would.
#include "presentation/kit/print_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace kelu {

using namespace kelu;

namespace {

// A blank white page, taller than it is wide, encoded to PNG in memory so that the preview gets
// real image bytes without a file.
QByteArray receiptPng() {
    QImage image(384, 900, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Returns the first visible top-level widget of type T, or null when there is none. A dialog that
// is hidden but not yet deleted does not count as open.
template <typename T> T *openDialog() {
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<T *>(widget); dialog && dialog->isVisible()) return dialog;
    return nullptr;
}

// Runs `step` on the open dialog of type T once it is shown.
template <typename T> void whenShown(std::function<void(T *)> step) {
    // The zero timer fires only once an event loop runs, so this can be called before the dialog
    // exists. Until the dialog is visible, each firing queues another try.
    QTimer::singleShot(0, [step] {
        if (T *dialog = openDialog<T>()) step(dialog);
        else whenShown<T>(step);
    });
}

}  // namespace

TEST(PrintPreviewDialog, printCancelAndOtherCloses) {
    QWidget window;
    window.show();
    // Each step is queued before its waitFor, which blocks until the dialog has been answered.
    whenShown<PrintPreviewDialog>([](PrintPreviewDialog *d) {
        EXPECT_LE(d->width(), 460);
        d->printButton()->click();
    });
    EXPECT_TRUE(QCoro::waitFor(showPrintPreviewDialog(&window, receiptPng())));
    whenShown<PrintPreviewDialog>([](PrintPreviewDialog *d) { d->cancelButton()->click(); });
    EXPECT_FALSE(QCoro::waitFor(showPrintPreviewDialog(&window, receiptPng())));
    whenShown<PrintPreviewDialog>([](PrintPreviewDialog *d) {
        // A zoom of 9 is above the limit, so it is held at 5.0.
        d->setZoom(9);
        EXPECT_EQ(d->zoom(), 5.0);
        // Closing the window without pressing either button counts as a refusal.
        d->close();
    });
    EXPECT_FALSE(QCoro::waitFor(showPrintPreviewDialog(&window, receiptPng())));
}

TEST(PrintPreviewDialog, withoutAScreenTheAnswerIsYes) {
    auto callback = makePrintPreviewCallback([] { return static_cast<QWidget *>(nullptr); });
    EXPECT_TRUE(QCoro::waitFor(callback(receiptPng())));
}

TEST(PrintingDialog, staysThroughEscapeAndClosesBeforeAFailureArrives) {
    QWidget window;
    window.show();
    bool openDuringAction = false;
    bool escapeKeptIt = false;
    auto failing = [&]() -> QCoro::Task<int> {
        // The pause hands control back to the event loop, so the dialog can be on screen before it
        // is looked up.
        QTimer pause;
        pause.setSingleShot(true);
        pause.start(30);
        co_await pause;
        PrintingDialog *dialog = openDialog<PrintingDialog>();
        openDuringAction = dialog != nullptr;
        if (dialog) {
            // Escape and a direct reject() would each close an ordinary QDialog; this one must
            // still be visible after both.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(dialog, &escape);
            dialog->reject();
            escapeKeptIt = dialog->isVisible();
        }
        throw std::runtime_error("printer on fire");
        co_return 0;
    };
    auto run = [&]() -> QCoro::Task<std::string> {
        try {
            QCoro::Task<int> wrapped = withPrintingDialog<int>(&window, failing);
            co_await wrapped;
        } catch (const std::runtime_error &error) {
            // Looked up while the failure is being handled: a dialog still visible here changes
            // the returned text and fails the comparison below.
            co_return openDialog<PrintingDialog>() ? std::string("still open") : std::string(error.what());
        }
        co_return std::string("no failure");
    };
    EXPECT_EQ(QCoro::waitFor(run()), "printer on fire");
    EXPECT_TRUE(openDuringAction);
    EXPECT_TRUE(escapeKeptIt);

    // An action that finishes without ever suspending must still pass its result through the
    // dialog wrapper.
    auto value = []() -> QCoro::Task<int> { co_return 7; };
    EXPECT_EQ(QCoro::waitFor(withPrintingDialog<int>(&window, value)), 7);
}

}  // namespace kelu
