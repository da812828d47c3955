#pragma once
// Sound: the one sound service of the game — the move sound and the looping background
// music — and the player's three sound settings, kept in the save store:
//   "sfx_enabled" (bool, default true), "bgm_enabled" (bool, default true),
//   "bgm_volume" (number 0..1, default 0.7, clamped when read).
//
// Setters are no-ops when nothing changes (no store write, no event), so a settings
// control that is refreshed from the stored value never echoes a change back.
// Listeners are plain callbacks; the settings panel subscribes and refreshes its controls.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/audio_backend.h"

namespace xq {

class Sound {
  public:
    static constexpr const char* KEY_SFX = "sfx_enabled";
    static constexpr const char* KEY_BGM = "bgm_enabled";
    static constexpr const char* KEY_VOLUME = "bgm_volume";
    static constexpr double DEFAULT_BGM_VOLUME = 0.7;
    // Volume changes smaller than this are treated as no change (slider jitter).
    static constexpr double VOLUME_EPSILON = 0.001;
    // Music level at volume 0; full volume is 0 dB.
    static constexpr double MIN_MUSIC_DB = -40.0;
    // Packaged files, relative to the assets folder.
    static constexpr const char* MOVE_SOUND_FILE = "audio/白象棋.wav";
    static constexpr const char* MUSIC_FILE = "music/中国风古筝弹奏优美宁静背景配乐.mp3";

    // Reads the settings from Storage, loads both sounds from `assets_dir`, applies the
    // volume and starts the music when it is enabled. The back end must outlive Sound.
    Sound(AudioBackend& backend, const std::string& assets_dir);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    bool sfx_enabled() const { return _sfx; }
    bool bgm_enabled() const { return _bgm; }
    double bgm_volume() const { return _volume; }

    // The move sound, restarted from its beginning (never layered); silent when effects
    // are off or the file did not load.
    void play_move();
    void set_sfx(bool on);
    void set_bgm(bool on);
    // Clamped to 0..1; ignored when within VOLUME_EPSILON of the current volume or NaN.
    void set_bgm_volume(double v);

    // -40 x (1 - volume) dB: 0 dB at 1.0, -12 dB at 0.7, -40 dB at 0.
    static double volume_to_db(double volume);
    // Clamps to 0..1; NaN becomes the default.
    static double clamp_volume(double volume);

    // Events. Each connect returns an id for disconnect(); callbacks run synchronously.
    using ListenerId = std::uint64_t;
    ListenerId connect_sfx_toggled(std::function<void(bool)> fn);
    ListenerId connect_bgm_toggled(std::function<void(bool)> fn);
    ListenerId connect_bgm_volume_changed(std::function<void(double)> fn);
    void disconnect(ListenerId id);

    // The process-wide instance, set by the application after constructing it (null
    // before that and in tests that do not set it). Sound does not own it.
    static Sound* global();
    static void set_global(Sound* sound);

  private:
    void _on_music_finished();
    void _apply_volume();

    AudioBackend& _backend;
    bool _sfx = true;
    bool _bgm = true;
    double _volume = DEFAULT_BGM_VOLUME;
    ListenerId _next_id = 1;
    std::map<ListenerId, std::function<void(bool)>> _sfx_listeners;
    std::map<ListenerId, std::function<void(bool)>> _bgm_listeners;
    std::map<ListenerId, std::function<void(double)>> _volume_listeners;
};

}  // namespace xq
