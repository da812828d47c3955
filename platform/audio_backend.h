#pragma once
// AudioBackend: the thin seam between the sound service and whatever actually makes noise.
// The game uses a QtMultimedia implementation; tests use FakeAudioBackend. Everything the
// service decides (what is enabled, when music loops, the volume curve) lives above this
// line, so it can be tested without an audio device.
//
// A back end never throws and never crashes on a missing or damaged file: it reports
// false from the load call (or later through *_available()), writes one diagnostic log
// line per file and stays silent.
#include <functional>
#include <string>

namespace xq {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // --- the short effect (the move sound) ---
    // Loads the effect from a file; false when it is missing or unreadable.
    virtual bool load_effect(const std::string& path) = 0;
    // False once the effect is known to be unusable (a decode error may arrive late).
    virtual bool effect_available() const = 0;
    // Starts the effect from its beginning; if it is still sounding it is stopped first,
    // so quick repeats never layer copies.
    virtual void restart_effect() = 0;

    // --- the music track ---
    virtual bool load_music(const std::string& path) = 0;
    virtual bool music_available() const = 0;
    // Starts the track from its beginning (stopping it first when it is playing).
    virtual void start_music() = 0;
    virtual void stop_music() = 0;
    virtual bool music_playing() const = 0;
    // Music level in decibels relative to full scale (0 = full, negative = quieter).
    virtual void set_music_volume_db(double db) = 0;
    // Called, on the main thread, each time the track plays through to its end. Looping
    // is the caller's decision, not the back end's.
    virtual void set_music_finished_handler(std::function<void()> fn) = 0;
};

// Linear amplitude factor for a level in decibels (0 dB -> 1.0, -20 dB -> 0.1).
double db_to_linear(double db);

}  // namespace xq
