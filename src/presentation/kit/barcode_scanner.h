// BarcodeScannerPage: a page that shows the camera's live picture with an aiming frame and
// closes with the first code it reads. Its bar offers the torch and a switch to the next camera.
// Frames are read one at a time, off the interface thread; once a code is taken, later frames
// are ignored. When there is no camera, or the camera cannot start, the page says so and the
// user leaves with the back action (the answer is then none). Leaving releases the camera.
#pragma once

#include <QCameraDevice>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QImage>
#include <QList>

#include <memory>
#include <optional>
#include <vector>

class QCamera;
class QLabel;
class QMediaCaptureSession;
class QStackedLayout;
class QToolButton;
class QVideoFrame;
class QVideoSink;

namespace kelu {

class ScannerPreview;

class BarcodeScannerPage : public QDialog {
    Q_OBJECT
public:
    // Over the computer's cameras.
    explicit BarcodeScannerPage(QWidget *parent);
    BarcodeScannerPage(QWidget *parent, QList<QCameraDevice> cameras);
    ~BarcodeScannerPage() override;

    std::optional<QString> code() const { return _code; }
    // The text shown instead of the picture; empty while the camera runs.
    QString message() const;
    QToolButton *torchButton() const { return _torch; }
    QToolButton *switchButton() const { return _switch; }
    // One camera picture: shown, and read when no other is being read.
    void offerFrame(const QImage &frame);
    // The codes read in one frame: the first non-empty one closes the page, once.
    void detected(const std::vector<QString> &values);

signals:
    void scanned(const QString &code);

private:
    void _startCamera(int index);
    void _fail(const QString &text);
    void _onFrame(const QVideoFrame &frame);

    QList<QCameraDevice> _cameras;
    int _cameraIndex = 0;
    std::unique_ptr<QMediaCaptureSession> _capture;
    QCamera *_camera = nullptr;
    QVideoSink *_sink = nullptr;
    ScannerPreview *_preview;
    QLabel *_message;
    QStackedLayout *_body;
    QToolButton *_torch;
    QToolButton *_switch;
    bool _handled = false;
    bool _reading = false;
    std::optional<QString> _code;
};

// Opens the scanner over the context's window; completes with the code read, or none when the
// user leaves without one.
QCoro::Task<std::optional<QString>> scanBarcode(QWidget *context);

}  // namespace kelu
