#include "data/services/scan_sound_service.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace kelu {

namespace {

TEST(ScanSoundService, TheBeepIsBundledAndNeverFailsItsCaller) {
    ScanSoundService sound;
    EXPECT_EQ(sound.playerId(), QStringLiteral("scan_beep"));
    QFile asset(QStringLiteral(":/sounds/beep.wav"));
    ASSERT_TRUE(asset.open(QIODevice::ReadOnly));
    EXPECT_TRUE(asset.read(4) == "RIFF");

    // Cold, warm, again and again (one beep cuts the last short), then released and used again:
    // on a machine without an audio device all of it stays silent and quiet.
    sound.beep();
    EXPECT_TRUE(sound.warmedUp());
    sound.warmUp();
    for (int i = 0; i < 3; ++i) sound.beep();
    QCoreApplication::processEvents();
    sound.dispose();
    EXPECT_FALSE(sound.warmedUp());
    sound.dispose();
    sound.beep();
    QCoreApplication::processEvents();
}

}  // namespace

}  // namespace kelu
