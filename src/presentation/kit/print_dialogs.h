// The two modal dialogs around printing: the receipt preview (print or cancel) and the busy
// dialog shown while a print runs.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QCoro/QCoroTask>

#include <exception>
#include <functional>

class QAbstractButton;
class QLabel;
class QScrollArea;

namespace kelu {

// The receipt picture on white inside a scrollable area that the wheel zooms (up to five
// times), with cancel and print. At most 460 wide and 90 % of the screen high; a click outside
// does not close it. Print accepts; cancel and every other way of closing reject.
class PrintPreviewDialog : public QDialog {
    Q_OBJECT
public:
    PrintPreviewDialog(const QByteArray &png, QWidget *parent);

    double zoom() const { return _zoom; }
    void setZoom(double zoom);
    QAbstractButton *printButton() const { return _print; }
    QAbstractButton *cancelButton() const { return _cancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPixmap _picture;
    QLabel *_image = nullptr;
    QScrollArea *_scroll = nullptr;
    QAbstractButton *_print = nullptr;
    QAbstractButton *_cancel = nullptr;
    double _zoom = 1.0;
};

// A spinning indicator and "جارٍ الطباعة…"; Escape and the window's close do not remove it.
class PrintingDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrintingDialog(QWidget *parent);
    // Closes it for good (the only way out).
    void finish();

public slots:
    void reject() override;

private:
    bool _finishing = false;
};

// True to print, false otherwise (cancel or any other close).
QCoro::Task<bool> showPrintPreviewDialog(QWidget *context, QByteArray png);

// The preview step of the print service: with no screen to show it on (`rootContext` gives
// null) the answer is yes at once, else the preview dialog's answer.
std::function<QCoro::Task<bool>(QByteArray)> makePrintPreviewCallback(std::function<QWidget *()> rootContext);

// Opens the printing dialog, starts `action` at once, and closes the dialog when the action
// ends, before its value is returned or its failure passed on.
template <typename T>
QCoro::Task<T> withPrintingDialog(QWidget *context, std::function<QCoro::Task<T>()> action) {
    QPointer<PrintingDialog> dialog = new PrintingDialog(context);
    dialog->open();
    try {
        QCoro::Task<T> running = action();
        T value = co_await running;
        if (dialog) dialog->finish();
        co_return value;
    } catch (...) {
        if (dialog) dialog->finish();
        throw;
    }
}

}  // namespace kelu
