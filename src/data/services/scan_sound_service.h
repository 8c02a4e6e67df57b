// ScanSoundService: the short beep that confirms each product added to the cart. The sound is
// the program's asset "sounds/beep.wav" played by a low-latency sound player; nothing about the
// sound ever fails to its caller (a machine without an audio device stays silent). Another asset
// of the program ("qrc:/sounds/qr_alert.wav", the restaurant's incoming alert) plays the same way.
#pragma once

#include <QString>

#include <memory>

class QSoundEffect;

namespace kelu {

class ScanSoundService {
public:
    explicit ScanSoundService(QString playerId = QStringLiteral("scan_beep"), QString source = beepSource());
    ~ScanSoundService();
    ScanSoundService(const ScanSoundService &) = delete;
    ScanSoundService &operator=(const ScanSoundService &) = delete;

    // Loads the sound into the player once; a failure leaves the service cold, so the next
    // beep tries again.
    void warmUp();
    // Plays the beep from its start, cutting short one still playing.
    void beep();
    // Releases the player; a later beep makes a new one.
    void dispose();

    bool warmedUp() const { return _warmedUp; }
    const QString &playerId() const { return _playerId; }
    // The asset's address.
    const QString &source() const { return _source; }
    static QString beepSource();

private:
    QString _playerId;
    QString _source;
    std::unique_ptr<QSoundEffect> _player;
    bool _warmedUp = false;
};

}  // namespace kelu
