/*
 * Ties the player's sound settings to an audio back end. The constructor reads the stored
 * settings, loads both files and starts the music if wanted. After that, a setter that sees a real
 * change updates its field, the music where concerned and the store, and calls the listeners last,
 * so they find the new state in place. The music loops because the end-of-track callback starts it
 * again while _bgm is set.
 */
#include "platform/sound.h"

#include <algorithm>
#include <cmath>

#include "persistence/storage.h"

namespace xq {

namespace {
Sound* g_sound = nullptr;

template <typename Map, typename Arg>
void notify(const Map& listeners, Arg value) {
    // Copy first: a listener may disconnect itself or others while being called.
    auto copy = listeners;
    for (auto& [id, fn] : copy) {
        // The live map is consulted for each id, so a listener removed during this round is
        // skipped, while one added now waits for the next change.
        if (fn && listeners.count(id)) fn(value);
    }
}
}  // namespace

Sound::Sound(AudioBackend& backend, const std::string& assets_dir) : _backend(backend) {
    _sfx = store::get_bool(KEY_SFX, true);
    _bgm = store::get_bool(KEY_BGM, true);
    _volume = clamp_volume(store::get_double(KEY_VOLUME, DEFAULT_BGM_VOLUME));

    std::string base = assets_dir;
    if (!base.empty() && base.back() != '/') base += '/';
    _backend.load_effect(base + MOVE_SOUND_FILE);
    _backend.load_music(base + MUSIC_FILE);
    _backend.set_music_finished_handler([this] { _on_music_finished(); });
    // Applied before the start, so the music does not begin at another level.
    _apply_volume();
    if (_bgm) _backend.start_music();
}

Sound::~Sound() {
    // The handler captures this object and the back end lives longer, so it must be removed here.
    _backend.set_music_finished_handler(nullptr);
    if (g_sound == this) g_sound = nullptr;
}

double Sound::clamp_volume(double volume) {
    if (std::isnan(volume)) return DEFAULT_BGM_VOLUME;
    return std::clamp(volume, 0.0, 1.0);
}

double Sound::volume_to_db(double volume) {
    // Linear in decibels: volume 0.25 gives -40 x 0.75 = -30 dB.
    return MIN_MUSIC_DB * (1.0 - clamp_volume(volume));
}

void Sound::play_move() {
    if (!_sfx || !_backend.effect_available()) return;
    _backend.restart_effect();
}

void Sound::set_sfx(bool on) {
    if (on == _sfx) return;
    _sfx = on;
    Storage::set_value(KEY_SFX, on);
    notify(_sfx_listeners, on);
}

void Sound::set_bgm(bool on) {
    if (on == _bgm) return;
    _bgm = on;
    Storage::set_value(KEY_BGM, on);
    if (on) {
        _backend.start_music();
    } else {
        _backend.stop_music();
    }
    notify(_bgm_listeners, on);
}

void Sound::set_bgm_volume(double v) {
    if (std::isnan(v)) return;  // not a volume at all: keep the current one
    v = clamp_volume(v);
    // Compared with the last accepted volume, so small steps add up: from 0.7, 0.7005 is ignored
    // but 0.7012 is taken.
    if (std::fabs(v - _volume) < VOLUME_EPSILON) return;
    _volume = v;
    _apply_volume();
    Storage::set_value(KEY_VOLUME, v);
    notify(_volume_listeners, v);
}

void Sound::_apply_volume() {
    _backend.set_music_volume_db(volume_to_db(_volume));
}

void Sound::_on_music_finished() {
    // The track loops only while music is wanted; switching it off stopped it already.
    if (_bgm) _backend.start_music();
}

Sound::ListenerId Sound::connect_sfx_toggled(std::function<void(bool)> fn) {
    _sfx_listeners.emplace(_next_id, std::move(fn));
    return _next_id++;
}

Sound::ListenerId Sound::connect_bgm_toggled(std::function<void(bool)> fn) {
    _bgm_listeners.emplace(_next_id, std::move(fn));
    return _next_id++;
}

Sound::ListenerId Sound::connect_bgm_volume_changed(std::function<void(double)> fn) {
    _volume_listeners.emplace(_next_id, std::move(fn));
    return _next_id++;
}

void Sound::disconnect(ListenerId id) {
    // The three maps draw ids from one counter, so an id matches in at most one of them.
    _sfx_listeners.erase(id);
    _bgm_listeners.erase(id);
    _volume_listeners.erase(id);
}

Sound* Sound::global() {
    return g_sound;
}
void Sound::set_global(Sound* sound) {
    g_sound = sound;
}

}  // namespace xq
