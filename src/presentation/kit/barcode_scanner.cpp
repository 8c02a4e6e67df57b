/*
 * Shows the camera's frames and ends the dialog with the first code read from them. Frames arrive
 * from the video sink in _onFrame, pass to offerFrame, which paints them and sends one at a time
 * to a worker thread, and the result returns to detected on the interface thread. The flag
 * _reading keeps reads from overlapping, and _handled stops everything after a code is taken.
 * scanBarcode wraps the page as a coroutine.
 */
#include "presentation/kit/barcode_scanner.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/font_scale.h"

#include "core/l10n/kit_texts.h"
#include "presentation/kit/barcode_decoder.h"
#include "presentation/kit/modal_result.h"

#include <QCamera>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtConcurrent/QtConcurrentRun>

namespace kelu {

// The live picture, filling the page (cropped to cover), with the aiming frame in its middle.
class ScannerPreview : public QWidget {
public:
    // A drawn guide with a fixed size; the whole frame is decoded, so a code outside it is read as
    // well.
    static constexpr QSize kAim{260, 160};

    explicit ScannerPreview(QWidget *parent = nullptr) : QWidget(parent) {
        // Qt skips clearing the background with this attribute, so paintEvent has to cover the
        // whole widget, which its black fill does.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setFrame(QImage frame) {
        _frame = std::move(frame);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (!_frame.isNull()) {
            QSizeF size = _frame.size();
            // Scales until both sides are covered, then centres the overflow. A 640x480 frame on a
            // 400x800 page becomes about 1067x800 and is drawn from x = -333, so the sides are
            // cut.
            size.scale(QSizeF(this->size()), Qt::KeepAspectRatioByExpanding);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), _frame);
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        const QRectF aim(QPointF((width() - kAim.width()) / 2.0, (height() - kAim.height()) / 2.0), QSizeF(kAim));
        painter.drawRoundedRect(aim, 12, 12);
    }

private:
    QImage _frame;
};

BarcodeScannerPage::BarcodeScannerPage(QWidget *parent)
    : BarcodeScannerPage(parent, QMediaDevices::videoInputs()) {}

BarcodeScannerPage::BarcodeScannerPage(QWidget *parent, QList<QCameraDevice> cameras)
    : QDialog(parent), _cameras(std::move(cameras)), _preview(new ScannerPreview), _message(new QLabel),
      _body(nullptr), _torch(new QToolButton), _switch(new QToolButton) {
    setObjectName(QStringLiteral("barcodeScanner"));
    setWindowTitle(KitTexts::scanTitle());
    setModal(true);
    if (parent) resize(parent->window()->size());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("scannerBar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(AppSpace::s, AppSpace::xs, AppSpace::s, AppSpace::xs);
    auto *back = new QToolButton;
    back->setObjectName(QStringLiteral("scannerBack"));
    back->setText(layoutDirection() == Qt::RightToLeft ? QStringLiteral("→") : QStringLiteral("←"));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, &QDialog::reject);
    barLayout->addWidget(back);
    auto *title = new QLabel(KitTexts::scanTitle());
    QFont bold = title->font();
    bold.setBold(true);
    scaleFont(bold, 1.15);
    title->setFont(bold);
    barLayout->addWidget(title, 1);
    _torch->setObjectName(QStringLiteral("scannerTorch"));
    _torch->setText(QStringLiteral("⚡"));
    _torch->setToolTip(KitTexts::scanFlash());
    _torch->setCheckable(true);
    _torch->setAutoRaise(true);
    connect(_torch, &QToolButton::toggled, this, [this](bool on) {
        if (_camera) _camera->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
    });
    barLayout->addWidget(_torch);
    _switch->setObjectName(QStringLiteral("scannerSwitch"));
    _switch->setText(QStringLiteral("⟲"));
    _switch->setToolTip(KitTexts::scanSwitchCamera());
    _switch->setAutoRaise(true);
    connect(_switch, &QToolButton::clicked, this, [this] {
        // Wraps around: with two cameras, index 1 leads to (1 + 1) % 2 = 0.
        if (_cameras.size() > 1) _startCamera((_cameraIndex + 1) % int(_cameras.size()));
    });
    barLayout->addWidget(_switch);
    layout->addWidget(bar);

    auto *bodyBox = new QWidget;
    _body = new QStackedLayout(bodyBox);
    _message->setObjectName(QStringLiteral("scannerMessage"));
    _message->setAlignment(Qt::AlignCenter);
    _message->setWordWrap(true);
    _message->setMargin(24);
    _body->addWidget(_preview);
    _body->addWidget(_message);
    layout->addWidget(bodyBox, 1);

    // Comes last because both branches use _body, which is null until the layout above is built.
    if (_cameras.isEmpty()) {
        _fail(KitTexts::noCamera());
    } else {
        _startCamera(0);
    }
}

BarcodeScannerPage::~BarcodeScannerPage() {
    // The camera is released before the page goes.
    if (_camera) _camera->stop();
}

QString BarcodeScannerPage::message() const {
    // The label keeps an old text after a camera starts, so the page shown decides, not the label.
    return _body->currentWidget() == _message ? _message->text() : QString();
}

void BarcodeScannerPage::_fail(const QString &text) {
    _message->setText(text);
    _body->setCurrentWidget(_message);
    _torch->setEnabled(false);
    // With another camera present the switch stays usable after a failure; _startCamera then
    // brings the picture back.
    _switch->setEnabled(_cameras.size() > 1);
}

void BarcodeScannerPage::_startCamera(int index) {
    _cameraIndex = index;
    if (_camera) {
        _camera->stop();
        // Deletion waits for the event loop, so signals still being delivered by the old camera do
        // not hit a destroyed object.
        _camera->deleteLater();
        _camera = nullptr;
    }
    // The session and sink are made once and kept across camera switches, so the frame signal is
    // connected a single time.
    if (!_capture) {
        _capture = std::make_unique<QMediaCaptureSession>();
        _sink = new QVideoSink(this);
        _capture->setVideoSink(_sink);
        connect(_sink, &QVideoSink::videoFrameChanged, this, &BarcodeScannerPage::_onFrame);
    }
    _camera = new QCamera(_cameras.at(index), this);
    connect(_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString &) {
        if (error != QCamera::NoError) _fail(KitTexts::cameraFailed());
    });
    _capture->setCamera(_camera);
    _body->setCurrentWidget(_preview);
    _torch->setEnabled(true);
    // Runs after _camera points to the new device: if the torch button was on, the toggled handler
    // sends TorchOff to that camera and the button matches it.
    _torch->setChecked(false);
    _switch->setEnabled(_cameras.size() > 1);
    _camera->start();
}

void BarcodeScannerPage::_onFrame(const QVideoFrame &frame) {
    // Checked here as well as in offerFrame to spare the conversion to an image once a code is
    // taken.
    if (_handled || !frame.isValid()) return;
    offerFrame(frame.toImage());
}

void BarcodeScannerPage::offerFrame(const QImage &frame) {
    if (_handled) return;
    _preview->setFrame(frame);
    // Frames that arrive during a read are shown but not queued, so the next read starts from a
    // fresh picture.
    if (_reading || frame.isNull()) return;
    _reading = true;
    auto *watcher = new QFutureWatcher<std::vector<QString>>(this);
    // Connected before setFuture, so a read that finishes quickly is not missed. The watcher
    // belongs to the page, so no result is delivered once the page is gone.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        _reading = false;
        watcher->deleteLater();
        detected(watcher->result());
    });
    // The task captures its own copy of the frame and not the page, so it can finish after the
    // page is destroyed.
    watcher->setFuture(QtConcurrent::run([frame] { return decodeBarcodes(frame); }));
}

void BarcodeScannerPage::detected(const std::vector<QString> &values) {
    if (_handled) return;
    const std::optional<QString> code = firstScannedCode(values);
    // No usable code: the page stays open and the next offered frame is read.
    if (!code) return;
    _handled = true;
    _code = code;
    if (_camera) _camera->stop();
    // Emitted before accept, so scanBarcode's handler has stored the code by the time the dialog
    // ends.
    emit scanned(*code);
    accept();
}

QCoro::Task<std::optional<QString>> scanBarcode(QWidget *context) {
    auto *screen = new BarcodeScannerPage(context);
    // Shared between the coroutine and the handler, so the handler's copy stays valid however long
    // the connection lasts. Without a scan it remains none, which is the answer for leaving.
    auto answer = std::make_shared<std::optional<QString>>();
    QObject::connect(screen, &BarcodeScannerPage::scanned, screen, [answer](const QString &code) { *answer = code; });
    co_await runModal(screen);
    co_return std::move(*answer);
}

}  // namespace kelu
