/*
 * Plays one sound effect and one music track through QtMultimedia, each loaded by a call that
 * first drops the previous object. A load checks the file, creates the Qt objects, connects their
 * signals and only then sets the source. Failures during a load or later end in _effect_failed()
 * or _music_failed(), which clear the availability flag and log once per load. The end of a track
 * reaches the owner's handler through the event loop, and looping is left to that handler.
 */
#include "platform/qt/qt_audio_backend.h"

#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>
#include <cstdio>
#include <utility>

namespace xq {

namespace {

// A cheap look at the file before handing it to QSoundEffect, which waits forever on a
// truncated file instead of reporting an error: RIFF/WAVE with a "fmt " chunk, and long
// enough for the canonical 44-byte header.
bool looks_like_wav(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 44) return false;
    const QByteArray head = f.read(64);
    // Bytes 0-3 hold RIFF, 4-7 a size and 8-11 WAVE, so "fmt " can start at byte 12 at the
    // earliest; a missing chunk gives -1 and fails the same test.
    return head.startsWith("RIFF") && head.mid(8, 4) == "WAVE" && head.indexOf("fmt ") >= 12;
}

}  // namespace

void prepare_media_backend() {
    const QByteArray current = qgetenv("QT_MEDIA_BACKEND");
    if (current.isEmpty() || current.trimmed().toLower() == "ffmpeg") {
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    }
}

QtAudioBackend::QtAudioBackend(QObject* parent) : QObject(parent) {}

QtAudioBackend::~QtAudioBackend() {
    // Cleared before the player is stopped, so no end-of-track call reaches the owner during
    // teardown.
    _finished = nullptr;
    _drop_effect();
    _drop_music();
}

void QtAudioBackend::set_log_sink(std::function<void(const std::string&)> sink) {
    _sink = std::move(sink);
}

void QtAudioBackend::_log(const std::string& line) {
    if (_sink) {
        _sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

// --- the move sound ---

void QtAudioBackend::_drop_effect() {
    if (!_effect) return;
    // Disconnected before stop(), so stopping cannot report a status change back into this object.
    // deleteLater() keeps the old effect alive until the event loop takes over, which matters when
    // a drop happens inside one of its own signals.
    _effect->disconnect(this);
    _effect->stop();
    _effect->deleteLater();
    _effect = nullptr;
}

void QtAudioBackend::_effect_failed(const std::string& why) {
    _effect_ok = false;
    // Repeated errors for the same file stay at one line; load_effect() resets the flag for the
    // next file.
    if (_effect_logged) return;
    _effect_logged = true;
    _log("[SOUND] move sound " + _effect_path + ": " + why + "; moves stay silent");
}

bool QtAudioBackend::load_effect(const std::string& path) {
    _drop_effect();
    _effect_path = path;
    _effect_logged = false;
    const QString file = QString::fromStdString(path);
    if (path.empty() || !QFileInfo(file).isFile()) {
        _effect_failed("file not found");
        return false;
    }
    if (!looks_like_wav(file)) {
        _effect_failed("not a playable WAV file");
        return false;
    }
    _effect = new QSoundEffect(this);
    connect(_effect, &QSoundEffect::statusChanged, this, [this] {
        if (_effect && _effect->status() == QSoundEffect::Error) {
            _effect_failed("cannot be played (damaged file or no audio device)");
        }
    });
    // Set before setSource(), because a status change during that call may run _effect_failed()
    // and clear it again. The return value covers only failures known by then; later ones show in
    // effect_available().
    _effect_ok = true;
    _effect->setSource(QUrl::fromLocalFile(file));
    return _effect_ok;
}

void QtAudioBackend::restart_effect() {
    if (!_effect_ok || !_effect) return;
    // One voice: a sound still playing is cut and started again from its beginning.
    _effect->stop();
    _effect->play();
}

// --- the music ---

void QtAudioBackend::_drop_music() {
    if (!_player) return;
    _player->disconnect(this);
    _player->stop();
    _player->deleteLater();
    _output->deleteLater();
    _player = nullptr;
    _output = nullptr;
}

void QtAudioBackend::_music_failed(const std::string& why) {
    const bool was_ok = _music_ok;
    // Cleared before stop(), so any signal that stopping raises already finds the music marked as
    // failed.
    _music_ok = false;
    // A player that failed may still claim to be playing; make it quiet for good.
    if (was_ok && _player) _player->stop();
    if (_music_logged) return;
    _music_logged = true;
    _log("[SOUND] music " + _music_path + ": " + why + "; the game stays silent");
}

bool QtAudioBackend::load_music(const std::string& path) {
    _drop_music();
    _music_path = path;
    _music_logged = false;
    const QString file = QString::fromStdString(path);
    if (path.empty() || !QFileInfo(file).isFile()) {
        _music_failed("file not found");
        return false;
    }
    _player = new QMediaPlayer(this);
    _output = new QAudioOutput(this);
    // A new output starts from the remembered level, so a volume set before loading, or for an
    // earlier track, carries over.
    _output->setVolume(static_cast<float>(db_to_linear(_music_db)));
    _player->setAudioOutput(_output);
    connect(_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) {
                _music_failed("cannot be played (" + text.toStdString() + ")");
            });
    connect(_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::InvalidMedia) {
                    _music_failed("cannot be decoded");
                } else if (status == QMediaPlayer::EndOfMedia && _music_ok) {
                    // Tell the owner after the player has finished its own bookkeeping;
                    // it may start the track again straight away.
                    QMetaObject::invokeMethod(
                        this,
                        [this] {
                            // Checked again because the queued call runs later: the handler may
                            // have been removed or the music may have failed in between.
                            if (_finished && _music_ok) _finished();
                        },
                        Qt::QueuedConnection);
                }
            });
    _music_ok = true;
    _player->setSource(QUrl::fromLocalFile(file));
    return _music_ok;
}

void QtAudioBackend::start_music() {
    if (!_music_ok || !_player) return;
    // Stopping and rewinding first makes the track start from its beginning, whether it was
    // playing, stopped or at its end.
    _player->stop();
    _player->setPosition(0);
    _player->play();
}

void QtAudioBackend::stop_music() {
    if (_player) _player->stop();
}

bool QtAudioBackend::music_playing() const {
    return _music_ok && _player && _player->playbackState() == QMediaPlayer::PlayingState;
}

void QtAudioBackend::set_music_volume_db(double db) {
    _music_db = db;
    if (_output) _output->setVolume(static_cast<float>(db_to_linear(db)));
}

void QtAudioBackend::set_music_finished_handler(std::function<void()> fn) {
    _finished = std::move(fn);
}

}  // namespace xq
