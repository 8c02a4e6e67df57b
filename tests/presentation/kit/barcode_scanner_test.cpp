// The camera scanner without pixels from a camera: barcodes drawn by a real encoder are read
// from pictures (one code, two codes side by side, none), the first non-empty code is the one
// taken, a later frame does not close the page twice, and a computer without a camera gets the
// page that says so. A PNG of that page under build/screens/kit.
#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include "presentation/kit/shoot_directions.h"
#include "support/pump_until.h"

#include "core/l10n/kit_texts.h"
#include "presentation/kit/barcode_decoder.h"
#include "presentation/kit/barcode_scanner.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kelu {

namespace {

// A barcode as a camera would see it: black bars on white with room around them.
QImage drawn(ZXing::BarcodeFormat format, const std::string &text, QSize size) {
    const ZXing::BitMatrix bits = ZXing::MultiFormatWriter(format).setMargin(10).encode(text, size.width(), size.height());
    QImage image(bits.width(), bits.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < bits.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < bits.width(); ++x) line[x] = bits.get(x, y) ? 0 : 255;
    }
    return image;
}

QImage sideBySide(const QImage &left, const QImage &right) {
    QImage frame(left.width() + right.width() + 80, std::max(left.height(), right.height()) + 40,
                 QImage::Format_RGB32);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    painter.drawImage(20, 20, left);
    painter.drawImage(left.width() + 60, 20, right);
    return frame;
}

}  // namespace

TEST(BarcodeDecoder, ReadsDrawnCodesAndNothingFromAnEmptyPicture) {
    const std::vector<QString> ean = decodeBarcodes(drawn(ZXing::BarcodeFormat::EAN13, "6291041500213", {400, 160}));
    ASSERT_EQ(ean.size(), 1U);
    EXPECT_EQ(ean.front(), QStringLiteral("6291041500213"));
    const std::vector<QString> code128 = decodeBarcodes(drawn(ZXing::BarcodeFormat::Code128, "INV-2024-17", {420, 140}));
    ASSERT_EQ(code128.size(), 1U);
    EXPECT_EQ(code128.front(), QStringLiteral("INV-2024-17"));

    QImage blank(300, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_TRUE(decodeBarcodes(blank).empty());
    EXPECT_TRUE(decodeBarcodes(QImage()).empty());
}

TEST(BarcodeDecoder, TheFirstNonEmptyValueIsTheScan) {
    EXPECT_EQ(firstScannedCode({QString(), QStringLiteral("A1"), QStringLiteral("B2")}), QStringLiteral("A1"));
    EXPECT_EQ(firstScannedCode({QStringLiteral("B2"), QStringLiteral("A1")}), QStringLiteral("B2"));
    EXPECT_EQ(firstScannedCode({QString(), QString()}), std::nullopt);
    EXPECT_EQ(firstScannedCode({}), std::nullopt);
}

TEST(BarcodeScannerPage, WithoutACameraItSaysSoAndTheAnswerIsNone) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    auto *screen = new BarcodeScannerPage(&window, {});
    screen->show();
    EXPECT_EQ(screen->message(), KitTexts::noCamera());
    EXPECT_FALSE(screen->torchButton()->isEnabled());
    EXPECT_EQ(screen->torchButton()->toolTip(), QStringLiteral("الفلاش"));
    EXPECT_EQ(screen->switchButton()->toolTip(), QStringLiteral("تبديل الكاميرا"));
    shootDirections(screen, QStringLiteral("scanner-no-camera"));
    screen->reject();
    EXPECT_EQ(screen->code(), std::nullopt);
    delete screen;
}

TEST(BarcodeScannerPage, TheFirstCodeOfAFrameClosesThePageOnce) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    BarcodeScannerPage screen(&window, {});
    screen.show();
    QSignalSpy scanned(&screen, &BarcodeScannerPage::scanned);
    // Codes without text keep it scanning.
    screen.detected({QString(), QString()});
    EXPECT_EQ(scanned.count(), 0);
    EXPECT_TRUE(screen.isVisible());

    const QImage frame = sideBySide(drawn(ZXing::BarcodeFormat::Code128, "LEFT-1", {300, 120}),
                                    drawn(ZXing::BarcodeFormat::Code128, "RIGHT-2", {300, 120}));
    const std::vector<QString> both = decodeBarcodes(frame);
    ASSERT_EQ(both.size(), 2U);
    screen.offerFrame(frame);
    ASSERT_TRUE(scanned.count() == 1 || scanned.wait(60000));
    EXPECT_EQ(screen.code(), both.front());
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    // A later frame before the page is gone changes nothing.
    screen.detected({QStringLiteral("LATER")});
    screen.offerFrame(drawn(ZXing::BarcodeFormat::Code128, "LATER", {300, 120}));
    EXPECT_EQ(scanned.count(), 1);
    EXPECT_EQ(screen.code(), both.front());
}

}  // namespace kelu
