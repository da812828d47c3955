#pragma once
// SilentAudioBackend: the sound back end of a screenshot run — it loads nothing and
// plays nothing, so rendering a picture never starts the music or touches a device.
#include "platform/audio_backend.h"

namespace xq {

class SilentAudioBackend : public AudioBackend {
  public:
    bool load_effect(const std::string&) override { return false; }
    bool effect_available() const override { return false; }
    void restart_effect() override {}
    bool load_music(const std::string&) override { return false; }
    bool music_available() const override { return false; }
    void start_music() override {}
    void stop_music() override {}
    bool music_playing() const override { return false; }
    void set_music_volume_db(double) override {}
    void set_music_finished_handler(std::function<void()>) override {}
};

}  // namespace xq
