#include "data/services/scan_sound_service.h"

#include "core/logging/app_logger.h"

#include <QSoundEffect>
#include <QUrl>

namespace kelu {

}  // namespace kelu
static void initScanSoundResources() { Q_INIT_RESOURCE(scan_sound); }
namespace kelu {

ScanSoundService::ScanSoundService(QString playerId, QString source)
    : _playerId(std::move(playerId)), _source(std::move(source)) {
    initScanSoundResources();
}

ScanSoundService::~ScanSoundService() = default;

QString ScanSoundService::beepSource() { return QStringLiteral("qrc:/sounds/beep.wav"); }

void ScanSoundService::warmUp() {
    if (_warmedUp) return;
    try {
        if (!_player) {
            _player = std::make_unique<QSoundEffect>();
            _player->setObjectName(_playerId);
        }
        // A sound effect keeps its source after playing and plays with low latency.
        _player->setLoopCount(1);
        _player->setSource(QUrl(_source));
        _warmedUp = true;
    } catch (const std::exception &error) {
        AppLogger::instance().warn(LogCategory::app, "scan sound not ready",
                                   LogDetails{.error = error.what()});
    } catch (...) {
        AppLogger::instance().warn(LogCategory::app, "scan sound not ready");
    }
}

void ScanSoundService::beep() {
    try {
        if (!_warmedUp) warmUp();
        if (!_player) return;
        _player->stop();
        _player->play();
    } catch (...) {
        // The beep is a courtesy: a failure is never the cashier's problem.
    }
}

void ScanSoundService::dispose() {
    _player.reset();
    _warmedUp = false;
}

}  // namespace kelu
