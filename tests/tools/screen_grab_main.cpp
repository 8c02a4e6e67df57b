// Saves a picture of the whole X screen once it has settled: kelu_screen_grab <file.png>. The
// screen counts as settled when three pictures in a row, a fifth of a second apart, differ in
// fewer pixels than a blinking caret makes; after 30 s the last picture is saved as it is. It
// serves the scripts that drive the real program under a virtual display.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>

namespace kelu {}  // namespace kelu
using namespace kelu;

namespace {

constexpr int kStillPixels = 400;
constexpr int kStillFrames = 3;
constexpr int kFrameMs = 200;
constexpr int kLimitMs = 30000;

QImage grab(QScreen *screen) { return screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32); }

int differingPixels(const QImage &a, const QImage &b) {
    if (a.size() != b.size()) return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) count += ra[x] != rb[x];
    }
    return count;
}

}  // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: kelu_screen_grab <file.png>\n");
        return 2;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "kelu_screen_grab: no screen\n");
        return 1;
    }
    QImage last = grab(screen);
    int still = 0;
    for (int waited = 0; still < kStillFrames && waited < kLimitMs; waited += kFrameMs) {
        QThread::msleep(kFrameMs);
        QImage next = grab(screen);
        still = differingPixels(last, next) < kStillPixels ? still + 1 : 0;
        last = std::move(next);
    }
    return last.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
