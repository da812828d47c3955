#pragma once
// FakeAudioBackend: records what the sound service asked for, for tests. It models one
// effect voice and one music voice, so "layering" would show up as voices > 1.
#include <string>
#include <utility>

#include "platform/audio_backend.h"

namespace xq {

class FakeAudioBackend : public AudioBackend {
  public:
    // Set before the service loads to simulate missing or damaged files.
    bool effect_loads = true;
    bool music_loads = true;

    bool load_effect(const std::string& path) override {
        effect_path = path;
        _effect_ok = effect_loads;
        return _effect_ok;
    }
    bool effect_available() const override { return _effect_ok; }
    void restart_effect() override {
        if (!_effect_ok) return;
        if (effect_sounding) ++effect_stops;
        effect_sounding = true;  // one voice, restarted from the beginning
        ++effect_starts;
    }

    bool load_music(const std::string& path) override {
        music_path = path;
        _music_ok = music_loads;
        return _music_ok;
    }
    bool music_available() const override { return _music_ok; }
    // Always from the beginning: a start counts as a fresh play-through.
    void start_music() override {
        if (!_music_ok) return;
        _music_playing = true;
        ++music_starts;
    }
    void stop_music() override {
        if (_music_playing) ++music_stops;
        _music_playing = false;
    }
    bool music_playing() const override { return _music_playing; }
    void set_music_volume_db(double db) override {
        last_db = db;
        ++volume_sets;
    }
    void set_music_finished_handler(std::function<void()> fn) override {
        _finished = std::move(fn);
    }

    // Test drivers: the effect stops sounding; the track reaches its end.
    void finish_effect() { effect_sounding = false; }
    void finish_music() {
        if (!_music_playing) return;
        _music_playing = false;
        if (_finished) _finished();
    }

    std::string effect_path, music_path;
    bool effect_sounding = false;
    int effect_starts = 0, effect_stops = 0;
    int music_starts = 0, music_stops = 0;
    int volume_sets = 0;
    double last_db = 1.0;  // a value no real call produces

  private:
    bool _effect_ok = false, _music_ok = false, _music_playing = false;
    std::function<void()> _finished;
};

}  // namespace xq
