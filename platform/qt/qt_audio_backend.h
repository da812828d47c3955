#pragma once
// QtAudioBackend: AudioBackend over QtMultimedia — QSoundEffect for the move sound,
// QMediaPlayer + QAudioOutput for the music. Errors (missing file, undecodable data, no
// audio device) leave it silent and write one "[SOUND] " line per file to the log sink.
//
// Call prepare_media_backend() in main() BEFORE constructing the QApplication: it pins
// QtMultimedia to the GStreamer back end (the FFmpeg one crashes without an audio device).
#include <QObject>
#include <functional>
#include <string>

#include "platform/audio_backend.h"

class QSoundEffect;
class QMediaPlayer;
class QAudioOutput;

namespace xq {

// Sets QT_MEDIA_BACKEND=gstreamer unless the environment already names another back end;
// a request for ffmpeg is replaced too.
void prepare_media_backend();

class QtAudioBackend : public QObject, public AudioBackend {
    Q_OBJECT
  public:
    explicit QtAudioBackend(QObject* parent = nullptr);
    ~QtAudioBackend() override;

    bool load_effect(const std::string& path) override;
    bool effect_available() const override { return _effect_ok; }
    void restart_effect() override;

    bool load_music(const std::string& path) override;
    bool music_available() const override { return _music_ok; }
    void start_music() override;
    void stop_music() override;
    bool music_playing() const override;
    void set_music_volume_db(double db) override;
    void set_music_finished_handler(std::function<void()> fn) override;

    // Where diagnostic lines go (stderr by default; null restores that).
    void set_log_sink(std::function<void(const std::string&)> sink);

  private:
    void _log(const std::string& line);
    void _effect_failed(const std::string& why);
    void _music_failed(const std::string& why);
    void _drop_effect();
    void _drop_music();

    QSoundEffect* _effect = nullptr;
    QMediaPlayer* _player = nullptr;
    QAudioOutput* _output = nullptr;
    std::string _effect_path, _music_path;
    bool _effect_ok = false;
    bool _music_ok = false;
    bool _effect_logged = false;
    bool _music_logged = false;
    double _music_db = 0.0;
    std::function<void()> _finished;
    std::function<void(const std::string&)> _sink;
};

}  // namespace xq
